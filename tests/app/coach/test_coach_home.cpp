// The coach tab's home, its history drawer and memories, and the
// onboarding's coach pages, over the local cloud and the backend.

#include "ChatFixture.h"

#include "backend/ChatRoute.h"
#include "facility/Navigator.h"
#include "screens/coach/ChatHistoryState.h"
#include "screens/coach/CoachHomeScreenState.h"
#include "screens/coach/widgets/CoachPickerState.h"
#include "screens/coach/widgets/cards/PlanCardState.h"
#include "screens/onboarding/CoachPickState.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"
#include "support/TestGround.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>

// Tests the coach tab's screen states, namely starters, recent chats, the history drawer,
// memories, the plan card and the persona pickers, against the chat fixture's local cloud and a
// chat backend whose replies stream without delay. init resets the navigator, opens the fixture,
// adds the chat routes and registers the chat and onboarding routes before each test; cleanup
// closes the fixture and restores the en_US locale that some tests change. The thread and persona
// helpers write stored documents that controllers pick up asynchronously, so checks after them
// wait with QTRY. Models are watched by QAbstractItemModelTester and signal spies to show that
// rows change in place instead of being reset.
class CoachHomeTest : public QObject {
    Q_OBJECT
    ChatFixture f;

    // Writes a thread owned by the signed-in user with its id as title; updatedAt in milliseconds
    // sets the order, and a higher value is newer.
    void thread(const QString &id, qint64 updatedAt)
    {
        f.put("threads/" + id, {{"uid", f.uid}, {"title", id}, {"is_deleted", false},
                                {"updatedAt", QVariant::fromValue(cloud::Timestamp::fromMillis(updatedAt))}});
    }
    // The document id is the persona's number, so calling again with the same id overwrites that
    // persona, which the picker test uses as an edit.
    void persona(int id, const QString &descEn = {}, const QString &descAr = {})
    {
        f.put("assistants/" + QString::number(id), {{"id", id}, {"name_en", "Coach " + QString::number(id)},
                                                    {"name_ar", "مدرب"}, {"desc_en", descEn}, {"desc_ar", descAr}});
    }
    // The navigator lists its stack as rows, so the last row is the route on top.
    static QString topName()
    {
        Navigator *nav = Navigator::instance();
        return nav->data(nav->index(nav->rowCount() - 1), Navigator::NameRole).toString();
    }
    // Answers the confirmation dialog on top.
    static void answer(bool yes)
    {
        // Waits until a route is on the stack, then closes the top one with the given answer.
        QTRY_VERIFY(Navigator::instance()->depth() > 0);
        Navigator::instance()->close(Navigator::instance()->topRouteId(), yes);
    }

private slots:
    void init()
    {
        // A fresh navigator keeps routes and stack left by an earlier test from reaching this one.
        Navigator::resetForTests();
        f.open();
        addChatRoutes(*f.server);
        // A zero gap between streamed pieces keeps QTRY waits on replies short.
        ChatResponder::of(*f.server)->deltaGapMs = 0;
        Navigator::instance()->registerRoute("chat", QUrl("qrc:/chat.qml"));
        OnboardingFlow::registerRoutes(Navigator::instance());
    }
    void cleanup()
    {
        f.close();
        // starters and relativeAge change the locale; restoring it here keeps later tests in
        // English.
        AppTranslations::setCurrentLocale(QLocale("en_US"));
    }

    void starters_data()
    {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<int>("goal");
        QTest::addColumn<double>("eaten");
        QTest::addColumn<QString>("fuel");
        QTest::addColumn<QString>("progress");
        // Before 11:00 with nothing eaten the fuel starter is about breakfast; from 11:00 it
        // offers a meal under the full 2000 goal.
        QTest::newRow("10:59, nothing eaten") << QTime(10, 59) << 2000 << 0.0 << "Help me plan breakfast" << "Review my week";
        QTest::newRow("11:00, nothing eaten") << QTime(11, 0) << 2000 << 0.0 << "A meal idea under 2000 kcal?" << "Review my week";
        // With 300 of 2000 eaten, 2000 − 300 = 1700 is offered even at 9:00, and the progress
        // starter turns to protein.
        QTest::newRow("09:00, 300 of 2000") << QTime(9, 0) << 2000 << 300.0 << "A meal idea under 1700 kcal?"
                                            << "Did I hit my protein today?";
        // Past the goal there is nothing left to offer, so the fuel starter becomes a general
        // question.
        QTest::newRow("2100 of 2000") << QTime(13, 0) << 2000 << 2100.0 << "What should I eat today?"
                                      << "Did I hit my protein today?";
        // A goal of 0 counts as no goal and gives the general question too.
        QTest::newRow("no goal") << QTime(13, 0) << 0 << 500.0 << "What should I eat today?" << "Did I hit my protein today?";
        // 0.4 kcal counts as nothing eaten, so the result matches the nothing-eaten case before
        // 11:00.
        QTest::newRow("0.4 kcal is nothing") << QTime(10, 0) << 2000 << 0.4 << "Help me plan breakfast" << "Review my week";
    }
    void starters()
    {
        QFETCH(QTime, time);
        QFETCH(int, goal);
        QFETCH(double, eaten);
        AppTranslations::setCurrentLocale(QLocale("en_US"));
        // The middle starter is the same in every case; only the first and third depend on time,
        // goal and intake.
        const auto list = buildCoachStarters(QDateTime(QDate(2026, 3, 1), time), goal, eaten);
        QCOMPARE(list.size(), 3);
        QTEST(list[0].toVariant().value("text").toString(), "fuel");
        QCOMPARE(list[1].toVariant().value("text").toString(), QString("Plan my workout"));
        QTEST(list[2].toVariant().value("text").toString(), "progress");
    }

    void relativeAge_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("age");
        // 59 seconds is still "now"; 61 minutes shows as "1h" and 25 hours as "1d", whole units
        // cut down.
        QTest::newRow("59 s") << qint64(59) << "now";
        QTest::newRow("61 min") << qint64(61 * 60) << "1h";
        QTest::newRow("25 h") << qint64(25 * 3600) << "1d";
        // Eight days back gives a month-and-day label instead of a count.
        QTest::newRow("8 days, Arabic UI") << qint64(8 * 86400) << "Feb 21";
        // A time after now also shows "now" instead of a negative age.
        QTest::newRow("in the future") << qint64(-3600) << "now";
    }
    void relativeAge()
    {
        QFETCH(qint64, secondsAgo);
        // The expected strings are those pinned under the Arabic locale; cleanup puts English
        // back.
        AppTranslations::setCurrentLocale(QLocale("ar_SA"));
        const QDateTime now(QDate(2026, 3, 1), QTime(12, 0));
        QTEST(ChatHistoryState::relative(now.addSecs(-secondsAgo), now), "age");
    }

    void drawerWidth()
    {
        // 375 gives 322.5, 86 percent of the screen; 430 gives 360 and not 369.8, so wider screens
        // do not keep that ratio.
        QCOMPARE(ChatHistoryState::panelWidth(375), 322.5);
        QCOMPARE(ChatHistoryState::panelWidth(430), 360.0);
    }

    void moreLink_data()
    {
        QTest::addColumn<int>("threads");
        QTest::addColumn<bool>("more");
        // Three threads fill the recent list exactly, so no more link shows; a fourth brings it.
        QTest::newRow("3 threads") << 3 << false;
        QTest::newRow("4 threads") << 4 << true;
    }
    void moreLink()
    {
        QFETCH(int, threads);
        f.signUp();
        // updatedAt is i times 1000, so the highest-numbered thread is the newest.
        for (int i = 1; i <= threads; ++i) thread(f.uid + "_" + QString::number(i), i * 1000);
        f.startSignedIn();
        CoachHomeScreenState home(f.chat, f.user, Registry::find<AssistantController>(), nullptr);
        KeyedMapModel *recent = home.recentChats();
        // Fatal mode aborts at once on any breach of the model contract.
        QAbstractItemModelTester tester(recent, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QTRY_COMPARE(int(f.chat->threads().size()), threads);
        QTEST(home.showMore(), "more");
        // The recent list holds three rows even when four threads exist.
        QCOMPARE(recent->count(), 3);
        const QString newest = f.uid + "_" + QString::number(threads);
        QCOMPARE(recent->rows().at(0).value("id").toString(), newest); // newest first

        // A newer chat slides the others down; the one that stays keeps its row.
        const QPersistentModelIndex kept = recent->index(0);
        // 100000 is newer than every earlier thread, so this one goes to row 0.
        thread(f.uid + "_new", 100000);
        QTRY_COMPARE(recent->rows().at(0).value("id").toString(), f.uid + "_new");
        QCOMPARE(recent->count(), 3);
        QVERIFY(kept.isValid());
        // The index kept from row 0 follows its thread to row 1; a reset would have made it
        // invalid.
        QCOMPARE(kept.row(), 1);
        // Four or five threads now exist, so the more link shows in both cases.
        QVERIFY(home.showMore());
    }

    // A coach the catalogue does not hold yet keeps the inline picker.
    void pickerUntilPersonaLoads()
    {
        // The profile chooses coach 5 while only persona 1 exists.
        f.start({{"coachId", 5}});
        persona(1);
        CoachHomeScreenState home(f.chat, f.user, Registry::find<AssistantController>(), nullptr);
        QTRY_COMPARE(Registry::find<AssistantController>()->assistantList().size(), 1);
        QVERIFY(!home.hasCoach());
        QSignalSpy changed(&home, &CoachHomeScreenState::coachChanged);
        persona(5);
        // Adding persona 5 turns hasCoach on and emits coachChanged.
        QTRY_VERIFY(home.hasCoach());
        QVERIFY(changed.count() > 0);
    }

    // Made in QML, read by bindings that run before its controllers are set
    // (as the coach tab's views may): at 9:00 with nothing eaten the starters
    // are those of no user, and the coach must show all the same.
    void coachShownWhenMadeByQml()
    {
        f.start({{"coachId", 1}});
        persona(1);
        QTRY_COMPARE(Registry::find<AssistantController>()->assistantList().size(), 1);
        QQmlEngine engine;
        // Registers the types and singletons that the QML below names.
        AppRuntime::prepareEngine(&engine);
        QQmlComponent component(&engine);
        // The state is built in QML with its controllers set as properties, while the two bindings
        // read it.
        component.setData("import QtQml\nimport Nalvo\nQtObject {\n"
                          "  readonly property bool hasCoach: home.hasCoach\n"
                          "  readonly property string coachName: home.coach ? home.coach.nameFor(false) : \"\"\n"
                          "  property CoachHomeScreenState home: CoachHomeScreenState {\n"
                          "    chat: ChatController; user: UserController; assistants: AssistantController; meals: null }\n"
                          "}",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        QVERIFY2(view, qPrintable(component.errorString()));
        // Read right after create, without QTRY: the catalogue was loaded beforehand, so hasCoach
        // must already hold.
        QVERIFY(view->property("hasCoach").toBool());
        QCOMPARE(view->property("coachName").toString(), QString("Coach 1"));
    }

    // The plan card's day rows change in place: a day that changes keeps its
    // row (and delegate), the other rows are not touched.
    void planCardDayRowsChangeInPlace()
    {
        f.start();
        // Writes one plan day with the given number of exercises; its key is "p1_" followed by the
        // date.
        const auto putDay = [this](const QString &date, const QString &title, int exercises) {
            QVariantList list;
            for (int i = 0; i < exercises; ++i)
                list.append(QVariantMap{{"order", i}, {"exercise_id", "ex" + QString::number(i)}, {"target_sets", 3},
                                        {"target_reps", "8"}});
            f.put("plan_days/p1_" + date, {{"uid", f.uid}, {"plan_id", "p1"}, {"date", date}, {"type", "workout"},
                                           {"title_en", title}, {"exercises", list}});
        };
        // The plan document the card loads for planId p1.
        f.put("user_plans/p1", {{"uid", f.uid}, {"schema_version", 2}, {"status", "active"}, {"title_en", "Strength"},
                                {"start_date", "2026-03-02"}, {"end_date", "2026-03-29"}});
        putDay("2026-03-02", "Push", 2);
        putDay("2026-03-03", "Pull", 5);
        PlanCardState card;
        // QtTest mode reports model contract breaches as test failures instead of aborting.
        QAbstractItemModelTester tester(card.dayRows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        card.setProperty("planId", "p1");
        // Called by hand because no QML engine creates the card; loading starts after planId is
        // set.
        card.componentComplete();
        QTRY_COMPARE(card.dayRows()->count(), 2);
        const QStringList keys{"p1_2026-03-02", "p1_2026-03-03"};
        QCOMPARE(card.dayRows()->rows().at(1).value("key").toString(), keys.at(1));
        const int more = card.dayRows()->rows().at(1).value("more").toInt();

        QSignalSpy inserted(card.dayRows(), &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(card.dayRows(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(card.dayRows(), &QAbstractItemModel::dataChanged);
        putDay("2026-03-03", "Pull", 6);
        // Going from five to six exercises raises the second row's more value by one.
        QTRY_COMPARE(card.dayRows()->rows().at(1).value("more").toInt(), more + 1);
        QCOMPARE(inserted.count() + removed.count(), 0);
        // Every dataChanged concerns row 1, so the first day's row is never signalled.
        for (const QList<QVariant> &signal : changed) QCOMPARE(signal.at(0).toModelIndex().row(), 1);

        putDay("2026-03-04", "Legs", 1);
        // A later day adds a row without removing any, and the first row keeps its key.
        QTRY_COMPARE(card.dayRows()->count(), 3);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(card.dayRows()->rows().at(0).value("key").toString(), keys.at(0));
    }

    // The open thread is marked; deleting it moves the mark to the one
    // the controller opens instead.
    void highlightFollowsOpenThread()
    {
        f.signUp();
        thread(f.uid + "_1", 1000);
        thread(f.uid + "_2", 2000);
        f.startSignedIn();
        ChatHistoryState history(f.chat);
        QAbstractItemModelTester tester(history.threads(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(history.threads()->rowCount(), 2);
        const auto marked = [&] {
            QStringList ids;
            for (const CoachListRow &r : history.threads()->rows())
                if (r.active) ids << r.id;
            return ids;
        };
        // The newest thread is the one open at start, so it alone is marked.
        QCOMPARE(marked(), QStringList{f.uid + "_2"});
        // A new thread has no row yet, so no row is marked.
        f.chat->newThread();
        QCOMPARE(marked(), QStringList());
        f.chat->selectThread(f.uid + "_2");
        // After the awaited deletion the controller has opened the other thread and the mark has
        // moved, with no QTRY needed.
        QCoro::waitFor(f.chat->deleteThread(f.uid + "_2"));
        QCOMPARE(marked(), QStringList{f.uid + "_1"});
    }

    void memoryText_data()
    {
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("shown");
        // An empty text in the UI's language falls back to the other language.
        QTest::newRow("only English, Arabic UI") << "Likes oats" << "" << true << "Likes oats";
        QTest::newRow("only Arabic, English UI") << "" << "يحب الشوفان" << false << "يحب الشوفان";
        // When both exist, the UI's language wins.
        QTest::newRow("both, Arabic UI") << "Likes oats" << "يحب الشوفان" << true << "يحب الشوفان";
    }
    void memoryText()
    {
        QFETCH(QString, en);
        QFETCH(QString, ar);
        QFETCH(bool, arabic);
        ChatMemory m;
        m.textEn = en;
        m.textAr = ar;
        QTEST(MemoriesScreenState::memoryText(m, arabic), "shown");
    }

    // A failed write puts the entry back in its place.
    void failedDeletionRestored_data()
    {
        QTest::addColumn<bool>("memory");
        QTest::newRow("thread") << false;
        QTest::newRow("memory") << true;
    }
    void failedDeletionRestored()
    {
        QFETCH(bool, memory);
        f.signUp();
        // Three threads and three memories, ordered by timestamps of 1000, 2000 and 3000.
        for (int i = 1; i <= 3; ++i) {
            thread(f.uid + "_" + QString::number(i), i * 1000);
            f.put("memories/m" + QString::number(i), {{"uid", f.uid}, {"text_en", "note"},
                                                     {"createdAt", QVariant::fromValue(cloud::Timestamp::fromMillis(i * 1000))}});
        }
        f.startSignedIn();
        // The memories stream is started here, before waiting for memories.
        f.chat->ensureMemoriesStream();
        QTRY_COMPARE(f.chat->threads().size(), 3);
        QTRY_COMPARE(f.chat->memories().size(), 3);
        const auto ids = [&] {
            QStringList out;
            if (memory) for (const ChatMemory &m : f.chat->memories()) out << m.id;
            else for (const ChatThread &t : f.chat->threads()) out << t.id;
            return out;
        };
        const QStringList before = ids();
        // Makes the deletion's write fail.
        f.db->failNextCommit();
        // The middle entry is deleted, so putting it back at the end would fail the order check.
        auto deletion = memory ? f.chat->deleteMemory(before[1]) : f.chat->deleteThread(before[1]);
        QVERIFY(fails(std::move(deletion)));
        // The list equals the earlier one in order, so the entry is back at index 1.
        QCOMPARE(ids(), before);
    }

    // The typing dots jump and brighten in turn, 0.18 of a cycle apart.
    void typingDots_data()
    {
        QTest::addColumn<double>("t");
        QTest::addColumn<int>("dot");
        QTest::addColumn<double>("lift");
        // Each dot peaks at lift 1.0 on its turn and falls to 0.0 half a cycle later.
        QTest::newRow("first dot, start") << 0.0 << 0 << 1.0;
        // A quarter cycle after its peak the first dot is half raised.
        QTest::newRow("first dot, quarter") << 0.25 << 0 << 0.5;
        QTest::newRow("first dot, half") << 0.5 << 0 << 0.0;
        QTest::newRow("second dot, start") << 0.0 << 1 << 0.0;
        // The second dot's turn comes 0.18 later than the first's.
        QTest::newRow("second dot, its turn") << 0.18 << 1 << 1.0;
        // The third dot peaks at 0.36; 0.61 is a quarter cycle past that, giving 0.5.
        QTest::newRow("third dot, wraps") << 0.61 << 2 << 0.5;
    }
    void typingDots()
    {
        QFETCH(double, t);
        QFETCH(int, dot);
        QFETCH(double, lift);
        // Compared within 1e-9 because lift is computed in floating point.
        QVERIFY(qAbs(CoachPickState::dotLift(t, dot) - lift) < 1e-9);
        // Opacity runs from 0.4 at rest to 1.0 at full lift.
        QVERIFY(qAbs(CoachPickState::dotOpacity(t, dot) - (0.4 + 0.6 * lift)) < 1e-9);
    }

    // Before any touch the pick page shows the profile's coach, else the first.
    void pickPageBeforeTouch_data()
    {
        QTest::addColumn<QVariantMap>("profile");
        QTest::addColumn<int>("shown");
        // Without a coachId the first persona by id is shown, though persona 2 was written first.
        QTest::newRow("no coachId") << QVariantMap{} << 1;
        QTest::newRow("coachId 2") << QVariantMap{{"coachId", 2}} << 2;
    }
    void pickPageBeforeTouch()
    {
        QFETCH(QVariantMap, profile);
        f.signUp();
        persona(2);
        persona(1);
        f.startSignedIn(profile);
        CoachPickState pick(Registry::find<AssistantController>(), f.user);
        QTRY_COMPARE(pick.personas().size(), 2);
        QTEST(pick.shown()->id, "shown");
        QVERIFY(!pick.loading());
        QSignalSpy changed(&pick, &CoachPickState::changed);
        pick.pick(pick.shown()->id);
        // Picking the selected persona again emits nothing, so at most one change is counted.
        pick.pick(pick.shown()->id); // the selected one again: nothing
        QVERIFY(changed.count() <= 1);
        pick.pick(pick.shown()->id == 1 ? 2 : 1);
        // Picking the other persona makes it the shown one.
        QCOMPARE(pick.shown()->id, profile.isEmpty() ? 2 : 1);
    }

    // The picker's pages stay while the profile's choice changes; a persona
    // edited, added or removed changes only its own row.
    void pickerPersonasInPlace()
    {
        f.signUp();
        persona(1);
        persona(3);
        f.startSignedIn();
        CoachPickerState picker;
        picker.setAssistants(Registry::find<AssistantController>());
        picker.setUser(f.user);
        PersonaListModel *pages = picker.personas();
        QAbstractItemModelTester tester(pages, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(pages->count(), 2);
        // The identity is the listed ids joined by commas in page order.
        QCOMPARE(picker.identity(), QString("1,3"));
        // With no choice in the profile there is no current id, only -1.
        QCOMPARE(picker.currentId(), -1);
        QSignalSpy reset(pages, &QAbstractItemModel::modelReset);
        QSignalSpy inserted(pages, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(pages, &QAbstractItemModel::rowsRemoved);
        QSignalSpy edited(pages, &QAbstractItemModel::dataChanged);

        // Choosing a coach moves only currentId and startIndex; the pages model is not touched.
        picker.choose(3);
        QTRY_COMPARE(picker.currentId(), 3);
        // startIndex is the row of the chosen persona, 1 for coach 3 here.
        QCOMPARE(picker.startIndex(), 1);
        QCOMPARE(edited.count() + inserted.count() + removed.count(), 0);

        // Rewriting persona 3 with a description sends one dataChanged, on its own row 1.
        persona(3, "Lifts heavy");
        QTRY_COMPARE(edited.count(), 1);
        QCOMPARE(edited.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(pages->data(pages->index(1), PersonaListModel::PersonaRole).value<Assistant>().descEn, QString("Lifts heavy"));

        // Persona 2 is inserted at row 1 by id order, pushing coach 3 to row 2, and startIndex
        // follows it.
        persona(2);
        QTRY_COMPARE(pages->count(), 3);
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.at(0).at(1).toInt(), 1);
        QCOMPARE(pages->idAt(2), 3);
        QCOMPARE(picker.startIndex(), 2);

        // Removing persona 1 removes row 0, so persona 2 becomes row 0.
        QCoro::waitFor(f.db->doc("assistants/1").remove());
        QTRY_COMPARE(pages->count(), 2);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(pages->idAt(0), 2);
        // idAt past the last row gives -1.
        QCOMPARE(pages->idAt(2), -1);
        QCOMPARE(reset.count(), 0);
        // Still one dataChanged: inserts and removals did not also signal row edits.
        QCOMPARE(edited.count(), 1);
    }

    // With no persona at all the built-in coach goes on without a choice.
    void pickPageWithoutPersonas()
    {
        f.start();
        CoachPickState pick(Registry::find<AssistantController>(), f.user);
        QTRY_VERIFY(Registry::find<AssistantController>()->isLoaded());
        // A loaded but empty catalogue makes the page use the built-in coach.
        QVERIFY(pick.usesDefault());
        QVERIFY(!pick.loading());
        // Continuing goes on to the coach intro page with no persona chosen.
        pick.continueWithShown();
        QCOMPARE(topName(), onb::routeName("CoachIntroScreen"));
        // A write is done at once, before its task returns.
        QVERIFY(f.read("users/" + f.uid).value("coachId").isNull());
    }

    void descriptionFallbacks_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("en");
        QTest::addColumn<QString>("ar");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("shown");
        // An empty description for coach 3 gives a built-in text for that id and language, the
        // Arabic one in feminine form.
        QTest::newRow("coach 3, English") << 3 << "" << "" << false
                                          << "Tough and direct. I push you hard and hold you to every rep.";
        QTest::newRow("coach 3, Arabic feminine") << 3 << "" << "" << true << "حازمة ومباشرة. بدفعك بقوة وما بسامح بالتقصير.";
        // An id with no built-in text gets a general line.
        QTest::newRow("coach 7") << 7 << "" << "" << false << "Your personal Nelvo coach, here to guide you every step.";
        // An empty Arabic description falls back to the English one.
        QTest::newRow("Arabic empty") << 2 << "Calm and kind." << "" << true << "Calm and kind.";
    }
    void descriptionFallbacks()
    {
        QFETCH(int, id);
        QFETCH(QString, en);
        QFETCH(QString, ar);
        QFETCH(bool, arabic);
        Assistant a;
        a.id = id;
        a.descEn = en;
        a.descAr = ar;
        QTEST(CoachPickState::coachDesc(a, arabic), "shown");
    }

    // A starter opens a new chat whose stored reply lands in its thread;
    // a confirmed deletion marks the thread; forgetting deletes the memory.
    void endToEnd()
    {
        f.start();
        // Opens the chat route and sends the starter as the first message of a new thread.
        openNewCoachChat(f.chat, "Help me plan breakfast");
        QCOMPARE(topName(), QString("chat"));
        QTRY_COMPARE(f.chat->threads().size(), 1);
        const QString id = f.chat->threads()[0].id;
        QCOMPARE(f.chat->activeThreadId(), id);
        // Two messages: the user's starter and the stored reply, both in the new thread.
        QTRY_COMPARE(f.chat->messages().size(), 2);
        QCOMPARE(f.chat->messages()[1].role, ChatRole::Model);
        QCOMPARE(f.chat->messages()[1].threadId, id);

        ChatHistoryState history(f.chat);
        QAbstractItemModelTester historyTester(history.threads(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(history.threads()->rowCount(), 1);
        QSignalSpy settled(&history, &ChatHistoryState::settled);
        // Opens the confirmation dialog; answer(true) confirms it.
        history.askDelete(id);
        answer(true);
        QTRY_COMPARE(settled.count(), 1);
        // settled's second argument is true when the deletion went through.
        QCOMPARE(settled[0][1].toBool(), true);
        // A deleted thread keeps its document with is_deleted set to true.
        QTRY_COMPARE(f.read("threads/" + id).value("is_deleted"), QVariant(true));
        QTRY_COMPARE(history.threads()->rowCount(), 0);
        QTRY_COMPARE(ChatFixture::toastMessage(), QString("Chat deleted"));

        // The memory is written after the chat started, and the memories screen still picks it up.
        f.put("memories/m1", {{"uid", f.uid}, {"text_en", "Likes oats"},
                              {"createdAt", QVariant::fromValue(cloud::Timestamp::fromMillis(1000))}});
        MemoriesScreenState memories(f.chat);
        QAbstractItemModelTester memoriesTester(memories.memories(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(memories.memories()->rowCount(), 1);
        memories.askDelete("m1");
        answer(true);
        // Unlike a thread, a forgotten memory's document is removed entirely.
        QTRY_VERIFY(f.read("memories/m1").isEmpty());
        QCOMPARE(memories.memories()->rowCount(), 0);
    }
};

QTEST_GUILESS_MAIN(CoachHomeTest)
#include "test_coach_home.moc"

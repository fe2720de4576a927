/*
 * Tests the timeline screen state, its nested section and card models, and the reaction service.
 * The static helpers are called directly, and the helper results they check are these: grouping by
 * day, day calorie sums, labels, date text, meal-type names and health bands. For live behaviour,
 * a test registers a MealsController, commits meal documents to the fixture's database in one
 * batch, and waits until the controller holds them all. It then wires a TimelineScreenState to the
 * registered controllers and reads its models. Model updates are checked with
 * QAbstractItemModelTester for contract errors and with QSignalSpy for how fine-grained each
 * change is. Reaction requests go through a scripted or routed backend on the fixture, which lets
 * the request body and the reply handling be checked.
 */
#include "FriendsFixture.h"

#include "controllers/MealsController.h"
#include "device/ShareSheet.h"
#include "screens/timeline/TimelineScreenState.h"
#include "facility/Registry.h"
#include "controllers/SettingsController.h"
#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "services/ReactionService.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

// The timeline's grouping and labels, and the reactions service.
namespace {

// The timeline with the controllers the fixture registered.
void wireTimeline(TimelineScreenState &timeline)
{
    // Each setter takes whatever controller is registered at call time, so a test that puts its
    // own MealsController must do so before wiring.
    timeline.setMeals(Registry::find<MealsController>());
    timeline.setUser(Registry::find<UserController>());
    timeline.setFriends(Registry::find<FriendsController>());
    timeline.setSettings(Registry::find<SettingsController>());
}
} // namespace

// One fixture serves every slot; init reopens it for each test with a signed-in user document
// holding only a username, and cleanup closes it.
class TimelineTest : public QObject {
    Q_OBJECT
    FriendsFixture f;

    // Builds a meal logged for `date` at the ISO time `at`, from a camera source, with defaults of
    // 100 kcal and a quantity of 1. The date and the time stamp are set independently, so a meal
    // can be logged for a day other than its time stamp's day.
    static MealModel meal(const QString &id, const QString &date, const QString &at, double calories = 100,
                          double quantity = 1.0)
    {
        MealModel m;
        m.id = id;
        m.date = date;
        // With no offset in the text, Qt parses the time stamp as local time.
        m.timestamp = QDateTime::fromString(at, Qt::ISODate);
        m.calories = records::Num::real(calories);
        m.quantity = records::Num::real(quantity);
        m.source = "camera";
        return m;
    }
    // Flattens meals to their ids in order, so that a group can be compared as one string list.
    static QStringList ids(const QList<MealModel> &meals)
    {
        QStringList out;
        for (const MealModel &m : meals) out << m.id;
        return out;
    }

private slots:
    void init() { f.open({{"username", "sara"}}); }
    void cleanup() { f.close(); }

    // The input is newest first by time stamp, yet "d" comes last and "late" first. The result
    // shows that days are keyed by the date field and ordered newest date first, not by first
    // appearance.
    void mealsAreGroupedByTheirDate()
    {
        // Newest first by time stamp, as the view sorts them; "late" was logged
        // on 1 March for 27 February.
        const QList<MealModel> sorted{meal("late", "2026-02-27", "2026-03-01T09:00:00"),
                                      meal("b", "2026-02-28", "2026-02-28T20:00:00"),
                                      meal("a", "2026-02-28", "2026-02-28T08:00:00"),
                                      meal("c", "2026-02-27", "2026-02-27T12:00:00"),
                                      meal("d", "2026-03-01", "2026-03-01T07:00:00")};
        const auto days = TimelineScreenState::groupByDay(sorted);
        // Five meals fall on three distinct dates.
        QCOMPARE(days.size(), 3);
        QCOMPARE(days[0].first, QString("2026-03-01"));
        QCOMPARE(days[1].first, QString("2026-02-28"));
        // Within a day the input order is kept: b at 20:00 stays ahead of a at 08:00.
        QCOMPARE(ids(days[1].second), QStringList({"b", "a"}));
        QCOMPARE(days[2].first, QString("2026-02-27"));
        // "late" joins 27 February through its date field, even though its time stamp is on 1
        // March.
        QCOMPARE(ids(days[2].second), QStringList({"late", "c"}));
    }

    // The sum is rounded, not each meal: 100.4 + 100.4 = 200.8 rounds to 201, while rounding each
    // meal first would give 200.
    void daySumIsRoundedOnce()
    {
        QCOMPARE(TimelineScreenState::dayCalories({meal("a", "2026-03-01", "2026-03-01T08:00:00", 100.4),
                                                   meal("b", "2026-03-01", "2026-03-01T09:00:00", 100.4)}),
                 qint64(201));
        // Each meal counts calories times quantity: 150 × 1.5 = 225.
        QCOMPARE(TimelineScreenState::dayCalories({meal("a", "2026-03-01", "2026-03-01T08:00:00", 150, 1.5)}), qint64(225));
    }

    // Labels are relative to the reference day passed in (1 March 2026). An earlier day has no
    // key, so the caller falls back to date text.
    void dayLabels_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("key");
        QTest::newRow("today") << "2026-03-01" << "timeline.today";
        QTest::newRow("yesterday") << "2026-02-28" << "timeline.yesterday";
        QTest::newRow("earlier") << "2026-02-27" << "";
        // February has no 30th, so the string does not parse as a date and gets no label.
        QTest::newRow("not a day") << "2026-02-30" << "";
    }
    void dayLabels()
    {
        QFETCH(QString, day);
        QFETCH(QString, key);
        QCOMPARE(TimelineScreenState::dayLabelKey(day, QDate(2026, 3, 1)), key);
    }

    // Older days read as day number, short month name and year in the Arabic locale. Times use the
    // "h:mm AP" pattern in that locale.
    void olderDaysAndTimesUseTheArabicLocale()
    {
        const QLocale arabic(QLocale::Arabic);
        QCOMPARE(TimelineScreenState::dateText("2026-02-27"),
                 arabic.toString(27) + " " + arabic.monthName(2, QLocale::ShortFormat) + " " + arabic.toString(2026).remove(arabic.groupSeparator()));
        const QString time = TimelineScreenState::timeText(QDateTime(QDate(2026, 3, 1), QTime(13, 5), QTimeZone("Asia/Riyadh")));
        QCOMPARE(time, QLocale(QLocale::Arabic).toString(QTime(13, 5), "h:mm AP"));
    }

    // Ramadan changes breakfast's emoji only and lunch's label only, and leaves dinner as it is.
    // An unknown type borrows the snack label but gets the plate emoji, not the snack's.
    void mealTypesInRamadan_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("ramadan");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("emoji");
        QTest::newRow("breakfast") << "breakfast" << false << "meals.breakfast" << "☀️";
        QTest::newRow("breakfast, Ramadan") << "breakfast" << true << "meals.breakfast" << "🌙";
        QTest::newRow("lunch") << "lunch" << false << "meals.lunch" << "🍽️";
        QTest::newRow("lunch, Ramadan") << "lunch" << true << "timeline.suhoor" << "🍽️";
        QTest::newRow("dinner") << "dinner" << true << "meals.dinner" << "🍱";
        QTest::newRow("snack") << "snack" << false << "meals.snack" << "🍪";
        QTest::newRow("unknown") << "brunch" << false << "meals.snack" << "🍽️";
    }
    void mealTypesInRamadan()
    {
        QFETCH(QString, type);
        QFETCH(bool, ramadan);
        QFETCH(QString, label);
        QFETCH(QString, emoji);
        QCOMPARE(TimelineScreenState::mealTypeLabelKey(type, ramadan), label);
        QCOMPARE(TimelineScreenState::mealTypeEmoji(type, ramadan), emoji);
    }

    // Bands on a score out of ten: 0 means no score and no pill; below 4 is danger; 4 up to but
    // not including 7 is warning; 7 and above is success. Each boundary is tested on both sides.
    void healthBandsOnTheScoreOutOfTen_data()
    {
        QTest::addColumn<double>("score");
        QTest::addColumn<QString>("tone");
        QTest::newRow("0: no pill") << 0.0 << "";
        QTest::newRow("3.9") << 3.9 << "danger";
        QTest::newRow("4") << 4.0 << "warning";
        QTest::newRow("6.9") << 6.9 << "warning";
        QTest::newRow("7") << 7.0 << "success";
        QTest::newRow("10") << 10.0 << "success";
    }
    void healthBandsOnTheScoreOutOfTen()
    {
        QFETCH(double, score);
        QFETCH(QString, tone);
        MealModel m = meal("a", "2026-03-01", "2026-03-01T08:00:00", 300);
        m.healthScore = records::Num::real(score);
        // Only the card's healthTone entry is checked here; the other arguments stay at fixed
        // values.
        QCOMPARE(TimelineScreenState::cardOf(m, false, nullptr, false).value("healthTone").toString(), tone);
    }

    // Each day's cards are rows of their own model: a reaction on one card
    // changes that card alone, a new meal of the day inserts one card, and
    // the section row is signalled only when its header changes.
    void sectionCardsChangeInPlace()
    {
        // A card map is an id plus a reactions list of `reactions` entries, each with a count of
        // 1.
        const auto card = [](const QString &id, int reactions) {
            QVariantList list;
            for (int i = 0; i < reactions; ++i) list.append(QVariantMap{{"emoji", "😋"}, {"count", 1}});
            return QVariantMap{{"id", id}, {"reactions", list}};
        };
        // Every section is the same day and label, with `count` taken from its card list, so
        // adding a card changes the header.
        const auto day = [](const QVariantList &cards) {
            TimelineSection s;
            s.day = "2026-03-01";
            s.labelKey = "timeline.today";
            s.count = int(cards.size());
            s.cards = cards;
            return s;
        };
        TimelineSectionsModel sections;
        // The tester checks the model's contract on every change and reports any breach as a
        // QtTest failure.
        QAbstractItemModelTester sectionsTester(&sections, QAbstractItemModelTester::FailureReportingMode::QtTest);
        sections.setSections({day({card("a", 0), card("b", 0)})});
        // The day's cards live in their own model, reached through CardsRole on the section row.
        auto *cards = sections.data(sections.index(0), TimelineSectionsModel::CardsRole).value<TimelineCardsModel *>();
        QVERIFY(cards);
        QAbstractItemModelTester cardsTester(cards, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Spies start after the first fill, so only the later updates are counted.
        QSignalSpy sectionChanged(&sections, &QAbstractItemModel::dataChanged);
        QSignalSpy cardChanged(cards, &QAbstractItemModel::dataChanged);
        QSignalSpy cardInserted(cards, &QAbstractItemModel::rowsInserted);

        // Only card b gains a reaction, so the cards model signals row 1 alone and the section's
        // header stays untouched.
        sections.setSections({day({card("a", 0), card("b", 1)})});
        QCOMPARE(sectionChanged.count(), 0);
        QCOMPARE(cardChanged.count(), 1);
        QCOMPARE(cardChanged.at(0).at(0).toModelIndex().row(), 1);
        QCOMPARE(cards->cardAt(1).value("reactions").toList().size(), 1);

        // A new card c at the front is one insertion. It raises the count from 2 to 3, which
        // changes the header once.
        sections.setSections({day({card("c", 0), card("a", 0), card("b", 1)})});
        QCOMPARE(cardInserted.count(), 1);
        QCOMPARE(cards->count(), 3);
        QCOMPARE(sectionChanged.count(), 1); // the count in the header
        // The section keeps the same cards model across updates, so a view bound to it is never
        // rebound.
        QCOMPARE(sections.data(sections.index(0), TimelineSectionsModel::CardsRole).value<TimelineCardsModel *>(), cards);
        // Asking for a row past the end (index 3 of 3 rows) gives an empty map.
        QCOMPARE(cards->cardAt(3), QVariantMap());
    }

    // My Meals is the log's photo meals, newest first by time stamp (the id
    // settling equal times), under the day they were logged for, as the
    // meals of allMeals sorted so give; it follows the log's changes.
    void ownMealsAreTheLogsPhotosInOrder()
    {
        auto *meals = Registry::put(new MealsController);
        // Writes a lunch for the fixture's user. The time stamp is moved into the app's clock
        // zone, which keeps the instant given by the "+03:00" text.
        const auto put = [&](cloud::WriteBatch &batch, const QString &id, const QString &date, const QString &at,
                             const QString &source) {
            MealModel m = meal(id, date, at);
            m.userId = f.uid;
            m.mealType = "lunch";
            m.source = source;
            // Overwrites the local-time stamp set by meal() with the offset-aware instant.
            m.timestamp = QDateTime::fromString(at, Qt::ISODate).toTimeZone(Clock::zone());
            batch.set(f.db->doc("meals/" + id), m.toFirestore());
        };
        cloud::WriteBatch batch = f.db->batch();
        put(batch, "p2", "2026-03-01", "2026-03-01T13:00:00+03:00", "camera");
        put(batch, "p1", "2026-03-01", "2026-03-01T13:00:00+03:00", "camera"); // the same instant
        // A manual entry is not a photo meal, so it must be absent from My Meals.
        put(batch, "typed", "2026-03-01", "2026-03-01T14:00:00+03:00", "manual_entry");
        put(batch, "late", "2026-02-27", "2026-03-01T09:00:00+03:00", "camera");
        put(batch, "p3", "2026-02-28", "2026-02-28T20:00:00+03:00", "camera");
        QCoro::waitFor(batch.commit());
        // The controller receives documents through its listener, so the test polls until all five
        // are held.
        QTRY_COMPARE(meals->heldMealCount(), 5);
        TimelineScreenState timeline;
        wireTimeline(timeline);

        // Flattens the sections into each day followed by its card ids, in display order.
        const auto shown = [&] {
            QStringList out;
            for (const TimelineSection &s : timeline.mySections()->rows()) {
                out << s.day;
                for (const QVariant &card : s.cards) out << card.toMap().value("id").toString();
            }
            return out;
        };
        // Builds the expected view independently: camera meals from allMeals, stable-sorted newest
        // first so that equal times keep allMeals' order, then grouped by day.
        const auto fromAllMeals = [&] {
            QList<MealModel> photos;
            for (const MealModel &m : meals->allMeals())
                if (m.source == "camera") photos << m;
            std::stable_sort(photos.begin(), photos.end(),
                             [](const MealModel &a, const MealModel &b) { return a.timestamp > b.timestamp; });
            QStringList out;
            for (const auto &[day, list] : TimelineScreenState::groupByDay(photos)) out << day << ids(list);
            return out;
        };
        // p1 comes before p2 although p2 was written first, "typed" is absent, and "late" sits
        // under 27 February below p3 although its time stamp is later.
        QCOMPARE(shown(), QStringList({"2026-03-01", "p1", "p2", "2026-02-28", "p3", "2026-02-27", "late"}));
        QCOMPARE(shown(), fromAllMeals());

        cloud::WriteBatch change = f.db->batch();
        change.remove(f.db->doc("meals/p1"));
        // p4 at 21:00 is newer than p3 at 20:00 on 28 February, so it leads that day. The removal
        // of p1 leaves p2 alone on 1 March.
        put(change, "p4", "2026-02-28", "2026-02-28T21:00:00+03:00", "camera");
        QCoro::waitFor(change.commit());
        // Polls because the change reaches the screen through the asynchronous listener.
        QTRY_COMPARE(shown(), QStringList({"2026-03-01", "p2", "2026-02-28", "p4", "p3", "2026-02-27", "late"}));
        QCOMPARE(shown(), fromAllMeals());
    }

    // A long log's days come newest first, a run at once and the rest on
    // later turns, each day whole; a change makes them again.
    void aLongLogArrivesNewestFirstInRuns()
    {
        auto *meals = Registry::put(new MealsController);
        const QDate first(2025, 6, 1);
        // There are 200 days of two meals each, 400 documents, enough that the screen does not
        // build them in one turn.
        const int days = 200;
        cloud::WriteBatch batch = f.db->batch();
        for (int i = 0; i < days; ++i) {
            const QDate day = first.addDays(i);
            for (int n = 0; n < 2; ++n) {
                // Ids take the form m<day index>_<meal index>. Meals sit at 09:00 and 10:00 in the
                // clock zone, and each is dated on its own day.
                MealModel m = meal(QStringLiteral("m%1_%2").arg(i).arg(n), day.toString(Qt::ISODate),
                                   day.startOfDay(Clock::zone()).addSecs(3600 * (9 + n)).toString(Qt::ISODate));
                m.userId = f.uid;
                m.mealType = "lunch";
                batch.set(f.db->doc("meals/" + m.id), m.toFirestore());
            }
        }
        QCoro::waitFor(batch.commit());
        QTRY_COMPARE(meals->heldMealCount(), 2 * days);
        TimelineScreenState timeline;
        wireTimeline(timeline);
        QAbstractItemModelTester tester(timeline.mySections(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        // Any day shown with other than two cards turns the whole result into a one-entry marker
        // naming that day. A split day therefore fails the comparison visibly.
        const auto shownDays = [&] {
            QStringList out;
            for (const TimelineSection &s : timeline.mySections()->rows()) {
                if (s.cards.size() != 2) return QStringList{QStringLiteral("a day in part: ") + s.day};
                out << s.day;
            }
            return out;
        };
        QStringList all;
        // The expected days run newest first: index 199 is 2025-06-01 plus 199 days, which is
        // 2025-12-17, down to 2025-06-01.
        for (int i = days - 1; i >= 0; --i) all << first.addDays(i).toString(Qt::ISODate);
        const QStringList atOnce = shownDays();
        // Right after wiring, part of the log is already shown but not all of it.
        QVERIFY2(!atOnce.isEmpty() && atOnce.size() < days, qPrintable(QString::number(atOnce.size())));
        // The part shown at once is a prefix of the newest-first list, so the newest days come
        // first.
        QCOMPARE(atOnce, all.mid(0, atOnce.size()));
        // Later turns add the remaining days until all 200 are shown.
        QTRY_COMPARE(shownDays(), all);

        // The newest day gone: the days end without it.
        cloud::WriteBatch change = f.db->batch();
        // Deleting both meals of index 199 empties the newest day, so the expected list drops its
        // first entry.
        change.remove(f.db->doc(QStringLiteral("meals/m%1_0").arg(days - 1)));
        change.remove(f.db->doc(QStringLiteral("meals/m%1_1").arg(days - 1)));
        QCoro::waitFor(change.commit());
        QTRY_COMPARE(shownDays(), all.mid(1));
    }

    // A friends map whose only entry is false still counts as no friends, so the screen offers an
    // invite. Once that entry is true the mode becomes "empty", and with no friend meals there are
    // no sections.
    void inviteUntilAFriendIsFlagged()
    {
        Registry::put(new MealsController);
        QCoro::waitFor(f.db->doc("users/" + f.uid).update({{"friends", QVariantMap{{"x", false}}}}));
        TimelineScreenState timeline;
        wireTimeline(timeline);
        QTRY_COMPARE(timeline.friendsMode(), QString("invite"));
        QCoro::waitFor(f.db->doc("users/" + f.uid).update({{"friends.x", true}}));
        QTRY_COMPARE(timeline.friendsMode(), QString("empty"));
        QCOMPARE(timeline.friendSections()->count(), 0);
    }

    // shareInvite hands its text to the share sheet, which records it. The test checks only the
    // fixed opening and closing of the last text shared.
    void theInviteGoesToTheShareSheet()
    {
        TimelineScreenState timeline;
        wireTimeline(timeline);
        timeline.shareInvite();
        QVERIFY(!ShareSheet::sharedTexts().isEmpty());
        const QString text = ShareSheet::sharedTexts().last();
        QVERIFY(text.startsWith("Add me on Nelvo!"));
        QVERIFY(text.endsWith("💪\nhttps://nalvo.app/download"));
    }

    // Reactions are keyed by user; emojis are counted in the map's key order, so an emoji appears
    // where its first user falls: u1's 😋 (twice) before u2's 🔥 (once).
    void reactionsAreCountedInMapOrder()
    {
        const QVariantList counts = ReactionService::countReactions({{"u1", "😋"}, {"u2", "🔥"}, {"u3", "😋"}});
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0].toMap().value("emoji").toString(), QString("😋"));
        QCOMPARE(counts[0].toMap().value("count").toInt(), 2);
        QCOMPARE(counts[1].toMap().value("emoji").toString(), QString("🔥"));
        QCOMPARE(counts[1].toMap().value("count").toInt(), 1);
    }

    // Rows follow the reaction map's key order a, b, z. A known user's avatar is the first letter
    // of their name, a known user without a name shows "?", and an unknown user keeps their emoji
    // but is marked not known.
    void reactionDetailsNameWhoIsKnown()
    {
        UserModel ali;
        ali.name = "Ali";
        UserModel noName;
        const QList<QVariantMap> rows = TimelineScreenState::reactionDetailRows(
            {{"a", "😋"}, {"b", "🔥"}, {"z", "❤️"}}, {{"a", ali}, {"b", noName}});
        QCOMPARE(rows[0].value("avatar").toString(), QString("A"));
        QCOMPARE(rows[1].value("avatar").toString(), QString("?"));
        QCOMPARE(rows[2].value("known").toBool(), false);
        QCOMPARE(rows[2].value("emoji").toString(), QString("❤️"));

        // Keyed by who reacted: a changed reaction changes its row in place.
        KeyedMapModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first fill happens before the spies start, so only the update is counted.
        model.setRows(rows);
        QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        // Only b's emoji changes, so the keyed model updates row 1 in place instead of removing
        // and inserting rows.
        model.setRows(TimelineScreenState::reactionDetailRows({{"a", "😋"}, {"b", "👏"}, {"z", "❤️"}},
                                                              {{"a", ali}, {"b", noName}}));
        QCOMPARE(inserted.count() + removed.count(), 0);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 1);
        QCOMPARE(model.rows().at(1).value("emoji").toString(), QString("👏"));
    }

    // Success is read from the reply's JSON status field, not the HTTP status. A 500 saying
    // success counts as recorded; a 200 with another status, or a body that is not JSON, does not.
    void aReactionIsJudgedByItsStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("500 with success") << 500 << QByteArray("{\"status\":\"success\"}") << true;
        QTest::newRow("200 with another status") << 200 << QByteArray("{\"status\":\"ok\"}") << false;
        QTest::newRow("not JSON") << 200 << QByteArray("success") << false;
    }
    void aReactionIsJudgedByItsStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, recorded);
        // The route is scripted before each of the two calls, one to the service directly and one
        // through the screen.
        f.script("/reactToaMeal", status, body);
        QCOMPARE(QCoro::waitFor(ReactionService::addReaction("😋", "m1", "owner")), recorded);
        TimelineScreenState timeline;
        wireTimeline(timeline);
        f.script("/reactToaMeal", status, body);
        // The screen's reaction turns the service's result into one of two toast texts.
        QCoro::waitFor(timeline._react("m1", "owner", "😋"));
        QCOMPARE(toastMessage(), recorded ? QString("Your reaction 😋 has been recorded")
                                          : QString("An error occurred while recording the reaction"));
    }

    // With no signed-in user the service returns false before any request is made, so the route is
    // never hit.
    void notSignedInSendsNothing()
    {
        f.signOut();
        QCOMPARE(QCoro::waitFor(ReactionService::addReaction("😋", "m1", "owner")), false);
        QCOMPARE(f.hits("/reactToaMeal"), 0);
    }

    // Characters beyond the BMP go out as one UTF-8 sequence each, not as
    // two broken halves.
    void theBodyKeepsItsOrderAndEmoji()
    {
        const QByteArray cook = "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x8D\xB3"; // U+1F468 U+200D U+1F373
        // The comparison is byte for byte, so the key order user_id, token, meal_owner_id,
        // meal_id, emoji, lang and the raw UTF-8 of the emoji are both fixed.
        const QByteArray expected = "{\"user_id\":\"u1\",\"token\":\"t\",\"meal_owner_id\":\"o1\",\"meal_id\":\"m1\","
                                    "\"emoji\":\"" + cook + "\",\"lang\":\"en\"}";
        QCOMPARE(ReactionService::requestBody("u1", "t", "o1", "m1", QString::fromUtf8(cook), "en"), expected);
    }

    // Picker entries are pinned by their exact code points, joiners and variation selectors
    // included. The lang field follows the current locale and falls back to "ar" when none is set.
    void theBodyCarriesLanguageAndExactEmoji_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("codePoints");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("lang");
        QTest::newRow("cook, English") << 21 << "1f468 200d 1f373" << "en_US" << "en";
        QTest::newRow("heart, Arabic") << 0 << "2764 fe0f" << "ar_SA" << "ar";
        QTest::newRow("plate, no locale") << 20 << "1f37d fe0f" << "" << "ar";
        QTest::newRow("lightning") << 23 << "26a1 fe0f" << "en_US" << "en";
    }
    void theBodyCarriesLanguageAndExactEmoji()
    {
        QFETCH(int, index);
        QFETCH(QString, codePoints);
        QFETCH(QString, locale);
        QFETCH(QString, lang);
        // The picker offers exactly 24 emojis, so the indexes above stay in range.
        QCOMPARE(ReactionService::emojis().size(), 24);
        const QString emoji = ReactionService::emojis().at(index);
        QStringList points;
        // Writes each code point in lowercase hex, so a missing selector or joiner changes the
        // joined text.
        for (const char32_t c : emoji.toUcs4()) points << QString::number(c, 16);
        QCOMPARE(points.join(' '), codePoints);

        // An empty locale column means no current locale at all, not a default one.
        AppTranslations::setCurrentLocale(locale.isEmpty() ? std::nullopt : std::optional<QLocale>(QLocale(locale)));
        QJsonObject sent;
        // The route records the request's JSON and answers success, so the checks that follow read
        // exactly what was sent.
        f.backend->addJsonRoute("/reactToaMeal", [&sent](BackendCall call) -> QCoro::Task<BackendReply> {
            sent = call.json;
            co_return BackendReply::json({{"status", "success"}});
        });
        QVERIFY(QCoro::waitFor(ReactionService::addReaction(emoji, "m1", "owner")));
        QCOMPARE(sent.value("emoji").toString(), emoji);
        QCOMPARE(sent.value("lang").toString(), lang);
        QCOMPARE(sent.value("meal_owner_id").toString(), QString("owner"));
        // The request carries exactly six keys, with nothing beyond the fields checked above and
        // the user and token.
        QCOMPARE(sent.keys().size(), 6);
    }
};

// QTEST_MAIN supplies main(), and the moc include is needed because the Q_OBJECT class is declared
// in this .cpp file.
QTEST_MAIN(TimelineTest)
#include "test_timeline.moc"

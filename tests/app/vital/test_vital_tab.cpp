// The vital-data tab against the local cloud and a health file: connecting,
// the steps goal, water and weights, and the steps history.

#include "controllers/WeightLogController.h"
#include "../health/HealthFixture.h"

#include "controllers/MealsController.h"
#include "facility/Navigator.h"
#include "screens/home/StepsHistoryScreenState.h"
#include "screens/home/StepsWidgetState.h"
#include "support/TestGround.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"
#include "widgets/WeightRecordBottomSheet.h"

#include <QAbstractItemModelTester>

#include <QAbstractItemModelTester>
#include <QCoroTask>

namespace {
// The shared Navigator singleton; every helper below reads the route stack through it.
Navigator *nav() { return Navigator::instance(); }
// The newest route is the last row, so each top* helper reads row rowCount() - 1.
QVariant topRole(int role) { return nav()->data(nav()->index(nav()->rowCount() - 1), role); }
QString topSource() { return topRole(Navigator::SourceRole).toUrl().toString(); }
QVariantMap topProps() { return topRole(Navigator::PropsRole).toMap(); }
// Closes the newest route and hands `result` to whoever opened it, so true or false answers a
// confirmation dialog; cleanup repeats it until the stack is empty.
void closeTop(const QVariant &result = {}) { nav()->close(nav()->topRouteId(), result); }
// Reads the currently shown toast; comparing with QString() checks that no toast text was shown.
QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }
QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
// Route sources compared with topSource() to tell which dialog or sheet is on top.
const QString kConfirm = QStringLiteral("qrc:/Nalvo/widgets/ConfirmDialog.qml");
const QString kRecalculate = QStringLiteral("qrc:/Nalvo/screens/user/RecalculateCaloriesSheet.qml");
} // namespace

// Every test row gets a fresh fixture, opened in init at the fixed `now` and closed in cleanup, so
// documents and routes from one row never reach the next.
class VitalTabTest : public QObject {
    Q_OBJECT
    HealthFixture f;
    // Set by startTab and put in the Registry for each row; tests read water totals and change the
    // selected day through it.
    MealsController *meals = nullptr;
    // The fixed clock passed to f.open; day keys, the step sample's time and the weight records
    // are all derived from it.
    const QDateTime now{QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")};

    // The services with a profile (or none), the tab's state over them.
    StepsWidgetState *startTab(const QJsonObject &healthFile, bool withProfile = true,
                               const QVariantMap &profile = {})
    {
        // The health file must exist before f.start so the services read it at startup; an empty
        // object writes nothing, which is how the "no store" row has no health data at all.
        if (!healthFile.isEmpty()) HealthFixture::writeHealth(healthFile);
        f.start(withProfile);
        // The profile update is followed by a wait until the user's cached profile shows the first
        // key's value, so the tab starts from the seeded figures and not from defaults; only that
        // first key is checked.
        if (withProfile && !profile.isEmpty()) {
            syncWait(f.db->doc("users/" + f.uid).update(profile));
            (void)QTest::qWaitFor([&] { return f.user->profile().value(profile.firstKey()) == profile.first(); });
        }
        meals = Registry::put(new MealsController);
        // The tab is parented to the test object and wired to the meals, user, weights, activities
        // and fitness objects before any test calls it.
        auto *tab = new StepsWidgetState(this);
        tab->setMeals(meals);
        tab->setUser(f.user);
        tab->setWeights(f.users.weights);
        tab->setActivities(f.users.activities);
        tab->setFitness(f.fitness);
        return tab;
    }
    // Reads a whole collection synchronously and returns the raw document maps in the store's
    // order, which callers must not rely on (the water test sorts).
    QList<QVariantMap> docs(const QString &collection)
    {
        QList<QVariantMap> out;
        for (const auto &d : QCoro::waitFor(f.db->collection(collection).get()).docs()) out.append(d.data());
        return out;
    }

private slots:
    // The toast reset keeps a previous row's toast from satisfying a comparison; the en_US locale
    // is what makes figures come out grouped with commas, such as "4,321".
    void init()
    {
        f.open(now);
        AppToast::resetForTests();
        AppToast::instance()->setHasOverlay(true);
        AppTranslations::setCurrentLocale(QLocale("en_US"));
    }
    void cleanup()
    {
        // Closes named routes first, then pops the rest from the top, so a dialog left open by a
        // failing row cannot be mistaken for the next row's dialog.
        nav()->closeNamedWithPrefix(QString());
        while (nav()->rowCount()) closeTop();
        f.close();
    }

    // Connecting from the card: granted shows today's steps; denied after an
    // answer opens the settings dialog; no health store ends in the orange toast.
    void connecting_data()
    {
        // `status` and `answer` go into the health file to simulate the permission answer; an
        // empty status means no health file is written.
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("granted") << "honest" << "granted" << "connected";
        QTest::newRow("denied") << "honest" << "denied" << "settings";
        QTest::newRow("no store") << "" << "" << "failed";
    }
    void connecting()
    {
        QFETCH(QString, status);
        QFETCH(QString, answer);
        QFETCH(QString, outcome);
        QJsonObject file;
        if (!status.isEmpty()) {
            // One step sample three hours before now with 4321 steps, which the tab must show as
            // "4,321" once connected.
            file = HealthFixture::healthFile({HealthFixture::stepSample(now.addSecs(-3 * 3600), 60, 4321)}, {},
                                             QString(), status);
            file.insert("answer", answer);
        }
        StepsWidgetState *tab = startTab(file);
        // Every row starts from an unauthorized tab, so each outcome comes from
        // performAuthorization.
        QVERIFY(!tab->authorized());

        // Authorization must not throw in any row; failures surface only as a toast or a dialog.
        QVERIFY_THROWS_NO_EXCEPTION(syncWait(tab->performAuthorization(false)));
        if (outcome == "connected") {
            QCOMPARE(toastTitle(), QString("Connected successfully! 🎉"));
            QTRY_VERIFY(tab->authorized());
            QTRY_COMPARE(tab->stepsText(), QString("4,321"));
            QVERIFY(!tab->showProblem());
        } else if (outcome == "settings") {
            // A denial after an answer opens a confirmation dialog instead of a toast, so the
            // toast title stays empty.
            QTRY_COMPARE(topSource(), kConfirm);
            QCOMPARE(topProps().value("titleKey").toString(), QString("steps.needsSettings"));
            QCOMPARE(toastTitle(), QString());
            closeTop(true); // Open Settings: the health file is handed to the opener
            QTRY_COMPARE(nav()->rowCount(), 0);
        } else {
            QCOMPARE(toastTitle(), QString("Connection failed"));
            QCOMPARE(toastMessage(), QString("Health is not available on this device"));
        }
        // The busy flag is cleared on every outcome, including the failed one.
        QVERIFY(!tab->busy());
        if (outcome != "settings") QCOMPARE(nav()->rowCount(), 0); // the spinner closed
    }

    // Save refuses what is no goal; a failed write or a missing profile says so.
    void goal_data()
    {
        // The goal rows seed dailyStepsGoal at 7000; `stored` is what the profile and the tab must
        // hold afterwards.
        QTest::addColumn<bool>("withProfile");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<int>("stored"); // 7000: the goal before, nothing written
        // "999" and the empty text are refused at once (accepted false) and nothing is written.
        QTest::newRow("999") << true << false << "999" << false << "Please enter a valid goal (more than 1000 steps)" << 7000;
        QTest::newRow("empty") << true << false << "" << false << "Please enter a valid goal (more than 1000 steps)" << 7000;
        // 1000 is accepted, so the lower bound is inclusive.
        QTest::newRow("1000") << true << false << "1000" << true << "Steps goal changed to 1,000 steps" << 1000;
        // Thousands separators in the typed text are parsed away: "12,000" becomes 12000.
        QTest::newRow("preset 12,000") << true << false << "12,000" << true << "Steps goal changed to 12,000 steps" << 12000;
        QTest::newRow("prefilled 10,000") << true << false << "10,000" << true << "Steps goal changed to 10,000 steps" << 10000;
        // saveGoal still returns true because the write fails later; the error arrives as a toast,
        // and 7000 remains stored.
        QTest::newRow("failed write") << true << true << "8000" << true << "An error occurred while updating" << 7000;
        // Without a profile the goal is accepted, but the update fails and reports the same error.
        QTest::newRow("no profile") << false << false << "8000" << true << "An error occurred while updating" << 7000;
    }
    void goal()
    {
        QFETCH(bool, withProfile);
        QFETCH(bool, failWrite);
        QFETCH(QString, text);
        QFETCH(int, stored);
        // The profile map is applied only when withProfile is true, so the "no profile" row has no
        // goal at all.
        StepsWidgetState *tab = startTab(HealthFixture::healthFile(), withProfile, {{"dailyStepsGoal", 7000}});
        // Makes the goal's own write the one that fails.
        if (failWrite) f.db->failNextCommit();
        QTEST(tab->saveGoal(text), "accepted");
        QFETCH(QString, toast);
        // QTRY because the toast for a write appears only after the asynchronous commit.
        QTRY_COMPARE(toastMessage(), toast);
        // The stored goal can only be read back when a profile exists; tab->goal() follows the
        // profile.
        if (withProfile) {
            QCOMPARE(f.read("users/" + f.uid).value("dailyStepsGoal").toInt(), stored);
            QTRY_COMPARE(tab->goal(), stored);
        }
    }

    // Water goes to the selected day in whole millilitres, within both limits.
    void water()
    {
        StepsWidgetState *tab = startTab(HealthFixture::healthFile());
        WaterEntriesModel *log = tab->waterEntries();
        // The tester checks the model's consistency on every change and reports breaks as QtTest
        // failures.
        QAbstractItemModelTester tester(log, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString today = dayKey(now.date());
        // "0.50" litres is stored as 500 millilitres.
        QVERIFY(tab->addWaterText("0.50"));
        QTRY_COMPARE(tab->waterText(), QString("0.50"));
        // A lone "." is no number and is refused.
        QVERIFY(!tab->addWaterText("."));
        QVERIFY(tab->addWaterLitres(5.0));
        QVERIFY(tab->addWaterText("3.1"));
        // 500 + 5000 + 3100 = 8600 ml logged today.
        QTRY_COMPARE(meals->getTotalDailyWater(today), 8600);
        // 8600 + 500 = 9100 ml would pass the 9000 ml daily limit, so this addition is refused
        // with a toast.
        QVERIFY(!tab->addWaterLitres(0.5));
        QCOMPARE(toastMessage(), QString("Cannot exceed 9 liters per day"));
        // A typed 6 is clamped to the 5-litre single-addition limit and shown as "5.00".
        QCOMPARE(tab->waterFieldText("6"), QString("5.00"));
        QCOMPARE(toastMessage(), QString("Cannot add more than 5 liters at once"));
        // 8600 + 400 = 9000 ml exactly is allowed, so the daily limit is inclusive.
        QVERIFY(tab->addWaterLitres(0.4));
        QTRY_COMPARE(tab->waterText(), QString("9.00"));
        QList<int> amounts;
        // Every document carries today's key; the amounts are sorted because the collection's
        // order is not relied on.
        for (const QVariantMap &w : docs("water")) {
            QCOMPARE(w.value("date").toString(), today);
            amounts.append(w.value("amount").toInt());
        }
        std::sort(amounts.begin(), amounts.end());
        QCOMPARE(amounts, (QList<int>{400, 500, 3100, 5000}));
        QCOMPARE(log->rowCount(), 4);

        // A failed addition is told although the sheet has closed.
        f.db->failNextCommit();
        // With the selected day moved to yesterday, the failing addition targets yesterday and
        // does not disturb today's four entries.
        meals->updateSelectedDate(dayKey(now.date().addDays(-1)));
        // The call returns true because the sheet closes before the write fails; only the later
        // error toast reports the failure.
        QVERIFY(tab->addWaterLitres(0.25));
        QTRY_COMPARE(toastTitle(), QString("Error"));
        QCOMPARE(docs("water").size(), 4);

        // Deleting asks first; Cancel keeps the entry.
        meals->updateSelectedDate(today);
        // Back on today, the model shows the same four entries again.
        QTRY_COMPARE(log->rowCount(), 4);
        // The first row is the one to delete; the second row's id should move up to row 0
        // afterwards.
        const QString id = log->data(log->index(0), WaterEntriesModel::EntryIdRole).toString();
        const QString kept = log->data(log->index(1), WaterEntriesModel::EntryIdRole).toString();
        tab->deleteWater(id);
        QTRY_COMPARE(topSource(), kConfirm);
        // false answers Cancel.
        closeTop(false);
        runQueuedCalls(); // the answer reaches the deletion
        QCOMPARE(docs("water").size(), 4);
        tab->deleteWater(id);
        QTRY_COMPARE(topSource(), kConfirm);
        // Only the deleted entry's row leaves; the others stay in place.
        QSignalSpy removed(log, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(log, &QAbstractItemModel::modelReset);
        closeTop(true);
        QTRY_COMPARE(docs("water").size(), 3);
        QTRY_COMPARE(log->rowCount(), 3);
        // Exactly one rowsRemoved and no reset: the model updates row by row instead of
        // rebuilding.
        QCOMPARE(removed.count(), 1);
        QCOMPARE(reset.count(), 0);
        QCOMPARE(log->data(log->index(0), WaterEntriesModel::EntryIdRole).toString(), kept);
    }

    // A tab not shown leaves its figures alone while water is logged and the
    // day changes back and forth; shown again, it has the figures at once.
    void hiddenTabWaits()
    {
        StepsWidgetState *tab = startTab(HealthFixture::healthFile());
        const QString today = dayKey(now.date());
        // A fresh tab shows no water.
        QCOMPARE(tab->waterText(), QString("0.00"));
        tab->setShown(false);
        QSignalSpy changed(tab, &StepsWidgetState::changed);
        QVERIFY(tab->addWaterLitres(0.5));
        // Waiting on the controller's total proves the write landed even though the hidden tab
        // shows nothing.
        QTRY_COMPARE(meals->getTotalDailyWater(today), 500);
        meals->updateSelectedDate(dayKey(now.date().addDays(-1)));
        meals->updateSelectedDate(today);
        // While hidden, neither the water write nor the day switching makes the tab emit or change
        // its text.
        QCOMPARE(changed.count(), 0);
        QCOMPARE(tab->waterText(), QString("0.00"));
        tab->setShown(true);
        // Showing the tab again emits changed once and brings both the text and the entry list up
        // to date.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(tab->waterText(), QString("0.50"));
        QCOMPARE(tab->waterEntries()->rowCount(), 1);
        tab->setShown(false);
        tab->setShown(true); // nothing changed meanwhile
        // A show with nothing changed meanwhile emits nothing.
        QCOMPARE(changed.count(), 1);
    }

    // Recording a weight: the newest day updates the current weight and asks
    // about the targets; an older day only adds the record; dismissing writes
    // nothing; 0 kg cannot be confirmed.
    void weight_data()
    {
        QTest::addColumn<int>("row");     // days before today
        QTest::addColumn<bool>("newest");
        // Row 0 is today, newer than yesterday's record.
        QTest::newRow("same day") << 0 << true;
        // Three days back is older than yesterday's record.
        QTest::newRow("older than the newest record") << 3 << false;
    }
    void weight()
    {
        QFETCH(int, row);
        QFETCH(bool, newest);
        // The profile goes from 75 toward 70 kg and currently stands at 72.
        StepsWidgetState *tab = startTab(HealthFixture::healthFile(), true,
                                         {{"currentWeight", 72.0}, {"startingWeight", 75.0}, {"targetWeight", 70.0}});
        // Yesterday's 72 kg record decides whether the chosen day is the newest.
        WeightRecordModel older;
        older.userId = f.uid;
        older.date = dayKey(now.date().addDays(-1));
        older.timestamp = now.addDays(-1);
        older.weight = 72;
        QVERIFY_THROWS_NO_EXCEPTION(syncWait(f.users.weights->addWeightRecord(older)));
        QTRY_COMPARE(f.users.weights->weightRecords().size(), 1);

        // The flow pushes the sheet onto the navigator at once, with its state object in the
        // route's props.
        auto flow = tab->showWeightInputSheet();
        auto *sheet = qobject_cast<WeightRecordBottomSheet *>(topProps().value("state").value<QObject *>());
        QVERIFY(sheet);
        // Digits 8 then 0 enter 80 kg.
        sheet->pressDigit(8);
        sheet->pressDigit(0);
        sheet->selectRow(row);
        sheet->done();
        // Only a newest record asks about recalculating calories; false declines it.
        if (newest) {
            QTRY_COMPARE(topSource(), kRecalculate);
            closeTop(false);
        }
        QCoro::waitFor(std::move(flow));
        QCOMPARE(nav()->rowCount(), 0);
        // The success toast is the same in both rows, even when the current weight keeps 72.
        QCOMPARE(toastMessage(), QString("Your weight has been updated to 80.0 kg"));
        // Two records: yesterday's plus the new one.
        QCOMPARE(docs("weight_records").size(), 2);
        QCOMPARE(f.read("users/" + f.uid).value("currentWeight").toDouble(), newest ? 80.0 : 72.0);
        QTRY_COMPARE(tab->currentWeightText(), newest ? QString("80.0") : QString("72.0"));
        // One spark point per record.
        QTRY_COMPARE(tab->sparkPoints().size(), 2);
        if (newest) {
            QCOMPARE(tab->trendTone(), QString("warning")); // 5 kg up on a way down
            QVERIFY(tab->badgeUp());
        }
    }

    // Covers dismissing the sheet, confirming zero, and a failing record write within one flow
    // each.
    void weightDismissedOrZeroOrFailing()
    {
        StepsWidgetState *tab = startTab(HealthFixture::healthFile(), true, {{"currentWeight", 72.0}});
        auto flow = tab->showWeightInputSheet();
        auto *sheet = qobject_cast<WeightRecordBottomSheet *>(topProps().value("state").value<QObject *>());
        QVERIFY(sheet);
        sheet->pressDigit(0); // the first key replaces the start weight: 0 kg
        sheet->done();
        // Confirming 0 kg is refused and leaves the sheet open.
        QCOMPARE(nav()->rowCount(), 1); // refused, still open
        sheet->cancel();
        // Cancel ends the flow without writing a record or showing a toast.
        QCoro::waitFor(std::move(flow));
        QVERIFY(docs("weight_records").isEmpty());
        QCOMPARE(toastMessage(), QString());

        // The current weight cannot be written: no success is claimed.
        auto failing = tab->showWeightInputSheet();
        sheet = qobject_cast<WeightRecordBottomSheet *>(topProps().value("state").value<QObject *>());
        QVERIFY(sheet);
        f.db->failNextCommit(); // the record's write
        sheet->done();
        QCoro::waitFor(std::move(failing));
        // A failed record write shows an error instead of the success toast.
        QCOMPARE(toastTitle(), QString("Error"));
        QCOMPARE(toastMessage(), QString("An error occurred while recording weight"));
    }

    // The history shows only the selector without access, and reads the goal
    // of the profile (10,000 without one).
    void history()
    {
        // The health file has no samples, and no profile is created, so the history falls back to
        // the default goal.
        StepsWidgetState *tab = startTab(HealthFixture::healthFile({}, {}, QString(), "honest"), false);
        // The tab itself is unused; startTab is called for the services and meals it sets up.
        Q_UNUSED(tab);
        StepsHistoryScreenState history;
        history.setFitness(f.fitness);
        history.setUser(f.user);
        QVERIFY(!history.authorized());
        QCOMPARE(history.goalText(), QString("10,000"));
        // Fatal mode aborts the test on the first model inconsistency.
        QAbstractItemModelTester tester(history.rows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        QCOMPARE(history.rows()->count(), 7);
        // A longer period keeps the week's rows and adds the older days after them.
        const QPersistentModelIndex yesterday = history.rows()->index(1);
        history.setPeriod(90);
        QCOMPARE(history.rows()->count(), 90);
        QVERIFY(yesterday.isValid());
        QCOMPARE(yesterday.row(), 1);
        QCOMPARE(history.xLabels().size(), 6);
        // The first row is always named "Today".
        QCOMPARE(history.rows()->rows().first().value("name").toString(), QString("Today"));
        // Weekday names in Arabic whatever the UI language: 28 Feb 2026 is a Saturday.
        QCOMPARE(history.rows()->rows().at(1).value("name").toString(), QString("السبت"));
        history.setPeriod(7);
        QCOMPARE(history.rows()->count(), 7);
        // Back to seven rows, row 1 still has yesterday's day key.
        QCOMPARE(history.rows()->rows().at(1).value("key").toString(), QString("2026-02-28"));
        QCOMPARE(StepsHistoryScreenState::localeNumber(7144, false), QString("7,144"));
    }
};

// Runs the tests under a core application without a GUI.
QTEST_GUILESS_MAIN(VitalTabTest)
#include "test_vital_tab.moc"

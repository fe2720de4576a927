/*
 * Feeds FitnessRecordsScreenState from activities written into the fixture's local cloud and
 * checks both its static helpers and its list models. The static helpers are called on in-memory
 * ActivityModel values. The stateful tests store documents under fitness_activities, build the
 * screen from the fixture's activities, and poll with QTRY_COMPARE until the models catch up. The
 * days model holds one row per date, newest first, each carrying that day's activities. The
 * distribution model keys its rows by activity type.
 */
#include "SettingsFixture.h"

#include "screens/settings/FitnessRecordsScreenState.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// The activity history page: emoji and type labels, this week, the shares,
// day cards and both deletions against the local cloud.
class FitnessRecordsTest : public QObject {
    Q_OBJECT
    SettingsFixture m_f;
    const QTimeZone m_zone{"Asia/Riyadh"};
    const QDateTime m_monday{QDate(2026, 4, 20), QTime(9, 0), m_zone};

    // Only date, type and name are set; every other field keeps the model's default.
    static ActivityModel activity(const QString &date, const QString &type = "cardio", const QString &name = "Run")
    {
        ActivityModel a;
        a.date = date;
        a.activityType = type;
        a.name = name;
        return a;
    }
    // Each stored activity lasts 30 minutes. Keys in extra are written over the serialized fields,
    // so a test can replace a field or add one the model lacks.
    void store(const QString &id, const QString &date, const QDateTime &at, int calories, const QVariantMap &extra = {})
    {
        ActivityModel a = activity(date);
        a.userId = m_f.uid;
        a.timestamp = at;
        a.caloriesBurned = calories;
        a.duration = 30;
        QVariantMap data = a.toFirestore();
        for (auto it = extra.cbegin(); it != extra.cend(); ++it) data.insert(it.key(), it.value());
        m_f.put("fitness_activities/" + id, data);
    }
    static QVariantMap dayRow(FitnessRecordsScreenState &s, int i)
    {
        // Returns the whole row as one map, read through the model's row role.
        return s.days()->data(s.days()->index(i), KeyedMapModel::RowRole).toMap();
    }

private slots:
    void cleanup() { m_f.close(); }

    void emojiByNameThenType_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("emoji");
        // The name is checked before the type, so a known name wins over the type other.
        QTest::newRow("arabic walk of type other") << "المشي" << "other" << "🚶\u200D♂️";
        // Name matching ignores case.
        QTest::newRow("name in capitals") << "Swimming" << "other" << "🏊\u200D♂️";
        // A name without a match plus the type other fall back to the default symbol.
        QTest::newRow("tennis") << "Tennis" << "other" << "⚡";
        // An unmatched name falls through to the type, whose matching also ignores case.
        QTest::newRow("type in capitals") << "Morning" << "Strength" << "💪";
        QTest::newRow("nothing") << "" << "" << "⚡";
    }
    void emojiByNameThenType()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QTEST(FitnessRecordsScreenState::activityEmoji(name, type), "emoji");
    }

    void weekStartsOnMonday_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QStringList>("inside");
        // From a Monday, the Sunday before and the unreadable date are left out. The following
        // Monday still counts.
        QTest::newRow("monday") << m_monday << QStringList{"2026-04-20", "2026-04-21", "2026-04-26", "2026-04-27"};
        // Sunday is the week's last day, so the window still starts at the Monday six days back.
        QTest::newRow("sunday") << m_monday.addDays(6) << QStringList{"2026-04-20", "2026-04-21", "2026-04-26", "2026-04-27"};
        // On the next Monday a new week begins, and only that day remains.
        QTest::newRow("next monday") << m_monday.addDays(7) << QStringList{"2026-04-27"};
    }
    void weekStartsOnMonday()
    {
        QFETCH(QDateTime, now);
        QList<ActivityModel> all;
        for (const QString &d : {"2026-04-19", "2026-04-20", "2026-04-21", "2026-04-26", "2026-04-27", "bad"})
            all.append(activity(d));
        QStringList inside;
        for (const auto &a : FitnessRecordsScreenState::thisWeek(all, now)) inside.append(a.date);
        QTEST(inside, "inside");
    }

    void sharesPerStoredType()
    {
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto shares = FitnessRecordsScreenState::distributionOf(
            {activity("d", "Cardio"), activity("d", "cardio"), activity("d", "yoga")});
        // Cardio and cardio stay separate rows even though both read as Cardio, and yoga is
        // labelled Other.
        QCOMPARE(shares.size(), 3);
        QCOMPARE(shares[0].label, QString("Cardio"));
        QCOMPARE(shares[1].label, QString("Cardio"));
        QCOMPARE(shares[2].label, QString("Other"));
        // Each row is 1 of 3, so 33.3 rounds to 33 and the rows sum to 99.
        for (const auto &s : shares) QCOMPARE(s.percent, 33); // whole numbers row by row
    }

    void subtitleWithoutMinutesIsTheIntensity()
    {
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        ActivityModel a = activity("d");
        a.intensity = "high";
        // With no duration set, the subtitle is the intensity alone; once minutes are set, they
        // are joined to it with a dash.
        QCOMPARE(FitnessRecordsScreenState::subtitle(a), QString("high"));
        a.duration = 45;
        QCOMPARE(FitnessRecordsScreenState::subtitle(a), QString("45 min - high"));
    }

    void dayCardsAndThisWeek()
    {
        m_f.open(m_monday);
        // Three activities on the Monday an hour apart, plus one two days earlier, which falls in
        // the previous week.
        store("early", "2026-04-20", m_monday.addSecs(-3600), 100);
        // A source field marks the row as imported.
        store("late", "2026-04-20", m_monday, 200, {{"source", "Apple Health"}});
        // Zero calories and zero minutes: the activity is listed but adds nothing to the totals.
        store("idle", "2026-04-20", m_monday.addSecs(-7200), 0, {{"duration", 0}});
        store("old", "2026-04-18", m_monday.addDays(-2), 300);
        FitnessRecordsScreenState state(m_f.users.activities);
        // Stored documents reach the screen asynchronously, so the count is polled.
        QTRY_COMPARE(state.days()->count(), 2);
        const QVariantMap today = dayRow(state, 0);
        QCOMPARE(today.value("key").toString(), QString("2026-04-20"));
        // 100 + 200 + 0 from the three Monday activities.
        QCOMPARE(today.value("caloriesText").toString(), QString("300 cal 🔥"));
        const QVariantList rows = today.value("activities").toList();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0].toMap().value("id").toString(), QString("late")); // later timestamp first
        QVERIFY(rows[0].toMap().value("imported").toBool());
        QVERIFY(!rows[1].toMap().value("imported").toBool());
        // The older activity falls before the Monday, so the week totals cover only today's: 300
        // calories and 30 + 30 + 0 = 60 minutes.
        QCOMPARE(state.weekCalories(), QString("300"));
        QCOMPARE(state.weekMinutes(), QString("60"));
    }

    // The statistics tab's shares: one row per type, updated where it stands.
    void distributionRowsStayInPlace()
    {
        m_f.open(m_monday);
        store("run1", "2026-04-20", m_monday, 100);
        store("run2", "2026-04-19", m_monday.addDays(-1), 100);
        FitnessRecordsScreenState state(m_f.users.activities);
        KeyedMapModel *shares = state.distribution();
        // Checks the model's signals and indexes for consistency throughout, and fails the test on
        // any breach.
        QAbstractItemModelTester tester(shares, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QTRY_COMPARE(shares->count(), 1);
        QCOMPARE(shares->rows().first().value("key").toString(), QString("cardio"));
        QCOMPARE(shares->rows().first().value("percent").toInt(), 100);

        QSignalSpy changed(shares, &QAbstractItemModel::dataChanged);
        QSignalSpy removed(shares, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(shares, &QAbstractItemModel::modelReset);
        // The newest activity's type comes first: the cardio row moves and changes, it is not rebuilt.
        store("lift", "2026-04-20", m_monday.addSecs(60), 100, {{"activityType", "strength"}});
        QTRY_COMPARE(shares->count(), 2);
        const auto percentOf = [shares](const QString &type) {
            return shares->rows().at(shares->indexOfKey(type)).value("percent").toInt();
        };
        QCOMPARE(shares->indexOfKey("strength"), 0);
        // Cardio is 2 of 3, or 66.7 rounded to 67, and strength is 1 of 3, or 33. The run from
        // before this week is therefore counted too.
        QCOMPARE(percentOf("cardio"), 67);
        QCOMPARE(percentOf("strength"), 33);
        // The update arrives as dataChanged, with no rows removed and no reset.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(removed.count(), 0);
        QCOMPARE(reset.count(), 0);

        // Deleting the only strength activity removes its row, and cardio goes back to 100.
        QCoro::waitFor(state.deleteActivity("lift"));
        QTRY_COMPARE(shares->count(), 1);
        QCOMPARE(shares->rows().first().value("percent").toInt(), 100);
    }

    void deletionsTellAFailureAndShowTheActivityAgain()
    {
        m_f.open(m_monday);
        store("a", "2026-04-20", m_monday, 100);
        store("b", "2026-04-20", m_monday.addSecs(-60), 100);
        store("c", "2026-04-19", m_monday.addDays(-1), 100);
        FitnessRecordsScreenState state(m_f.users.activities);
        QTRY_COMPARE(state.days()->count(), 2);

        // The next commit fails, so deleting c fails and c stays on its day card.
        m_f.db->failNextCommit();
        QCoro::waitFor(state.deleteActivity("c"));
        QCOMPARE(state.days()->count(), 2);
        QCOMPARE(toastMessage(),
                 QString("An error occurred while deleting the activity"));

        m_f.db->failNextCommit();
        // The failure hits the day's first commit. The day then shows both activities again, and b
        // is still in the store.
        QCoro::waitFor(state.deleteDay("2026-04-20"));
        QCOMPARE(toastMessage(),
                 QString("An error occurred while deleting the activity"));
        QCOMPARE(dayRow(state, 0).value("activities").toList().size(), 2); // stopped at the first, shown again
        QVERIFY(!m_f.read("fitness_activities/b").isEmpty());

        // Without a failure the whole day goes, leaving only the earlier day.
        QCoro::waitFor(state.deleteDay("2026-04-20"));
        QCOMPARE(state.days()->count(), 1);
        QVERIFY(m_f.read("fitness_activities/a").isEmpty());
        QVERIFY(m_f.read("fitness_activities/b").isEmpty());
    }
};

QTEST_MAIN(FitnessRecordsTest)
#include "test_fitness_records.moc"

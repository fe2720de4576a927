/*
 * Exercises the weight history screen state in two ways. Static helpers (period filter, figures,
 * BMI tone, label step, signed formatting) are called directly with records built in memory. The
 * remaining slots store records in the fixture's cloud and build a WeightRecordsScreenState from
 * the fixture's user and weights controllers. They wait with QTRY until the rows arrive, then read
 * tiles, chart series, axis bounds and labels. Adding and deleting go through the state's
 * coroutines and are checked against the stored documents, the toast and the navigator's opened
 * routes.
 */
#include "cloud/Value.h"
#include "controllers/WeightLogController.h"
#include "SettingsFixture.h"

#include "facility/Navigator.h"
#include "screens/settings/WeightRecordsScreenState.h"
#include "utils/KeyedMapModel.h"

#include <QtTest>

// The weight history page: the period, its figures, the chart's lines and the
// log, adding and deleting against the local cloud.
class WeightRecordsTest : public QObject {
    Q_OBJECT
    SettingsFixture m_f;
    // Fixed instant and zone: every period, day offset and axis label below counts from it.
    const QDateTime m_now{QDate(2026, 4, 20), QTime(9, 0), QTimeZone("Asia/Riyadh")};

    // Builds a record in memory only; its date string is taken from the timestamp's own calendar
    // date.
    static WeightRecordModel record(const QDateTime &at, double weight, const QString &id = {})
    {
        WeightRecordModel r;
        r.id = id;
        r.timestamp = at;
        r.date = at.date().toString("yyyy-MM-dd");
        r.weight = weight;
        return r;
    }
    // Stored as the weight sheet's caller stores them.
    void store(const QString &id, const QDateTime &at, double weight)
    {
        // Sets the owner to the fixture's user, then writes the record's cloud form under
        // weight_records with the given id.
        WeightRecordModel r = record(at, weight);
        r.userId = m_f.uid;
        m_f.put("weight_records/" + id, r.toFirestore());
    }
    // Reads one field of tile i as text. In the checks below, index 0 is the change tile and index
    // 2 the BMI tile.
    static QString tile(const WeightRecordsScreenState &s, int i, const char *field)
    {
        return s.tiles().at(i).toMap().value(field).toString();
    }

private slots:
    void cleanup() { m_f.close(); }

    // A 7-day period counted from the fixed now excludes a record exactly one week old and keeps
    // one a millisecond younger, so the period's start is exclusive.
    void periodStartsStrictlyAfterNowMinusItsDays_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("inside");
        // One week in milliseconds: 7 × 24 × 3600 × 1000 = 604,800,000.
        const qint64 week = 7LL * 24 * 3600 * 1000;
        QTest::newRow("exactly 7 days old") << week << false;
        QTest::newRow("a moment younger") << week - 1 << true;
        QTest::newRow("older") << week + 3600 * 1000 << false;
    }
    void periodStartsStrictlyAfterNowMinusItsDays()
    {
        QFETCH(qint64, ageMs);
        QFETCH(bool, inside);
        const auto period = WeightRecordsScreenState::periodRecords({record(m_now.addMSecs(-ageMs), 80)}, m_now, 7);
        QCOMPARE(period.size(), inside ? 1 : 0);
    }

    // Change is newest minus oldest. BMI is weight over height in metres squared, shown to one
    // decimal: 80 / 1.70² = 27.68 → 27.7, 72.5 / 1.80² = 22.38 → 22.4, 95 / 1.70² = 32.87 → 32.9,
    // and 50 / 1.70² = 17.30 → 17.3. With no profile 170 cm is assumed, while a height of 0 gives
    // no BMI and no tone.
    void figuresOfAPeriod_data()
    {
        QTest::addColumn<QList<double>>("weights"); // newest first
        QTest::addColumn<QVariant>("height");        // invalid: no profile
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("bmi");           // empty: none
        QTest::addColumn<QString>("tone");
        QTest::newRow("80 kg at 170 cm") << QList<double>{80} << QVariant(170.0) << "0.0" << "27.7" << "warning";
        QTest::newRow("no profile: 170 cm") << QList<double>{80} << QVariant() << "0.0" << "27.7" << "warning";
        QTest::newRow("height not set") << QList<double>{80} << QVariant(0.0) << "0.0" << "" << "";
        QTest::newRow("gain") << QList<double>{72.5, 70} << QVariant(180.0) << "+2.5" << "22.4" << "success";
        QTest::newRow("loss") << QList<double>{95, 96.2} << QVariant(170.0) << "-1.2" << "32.9" << "danger";
        QTest::newRow("under") << QList<double>{50} << QVariant(170.0) << "0.0" << "17.3" << "accent";
    }
    void figuresOfAPeriod()
    {
        QFETCH(QList<double>, weights);
        QFETCH(QVariant, height);
        QList<WeightRecordModel> period;
        // Record i is dated i days before now, so the list stays newest first as the table
        // expects.
        for (int i = 0; i < weights.size(); ++i) period.append(record(m_now.addDays(-i), weights[i]));
        const WeightStats s = WeightRecordsScreenState::stats(
            period, height.isValid() ? std::optional<double>(height.toDouble()) : std::nullopt);
        // The left-to-right mark U+200E is removed before comparing, so only the sign and digits
        // count.
        QTEST(WeightRecordsScreenState::signedOneDecimal(s.change).remove(QChar(0x200E)), "change");
        QFETCH(QString, bmi);
        // An empty expected BMI means stats must return no value, and the tone is checked only
        // when a value exists.
        QCOMPARE(s.bmi.has_value(), !bmi.isEmpty());
        if (s.bmi) {
            QCOMPARE(QString::number(*s.bmi, 'f', 1), bmi);
            QTEST(WeightRecordsScreenState::bmiTone(*s.bmi), "tone");
        }
    }

    // The step between labelled days grows with the span so the axis keeps few labels: spans of 8
    // to 14 days label every second day, and 31 to 90 every tenth.
    void bottomLabelsStepWithTheDaysShown_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<int>("step");
        QTest::newRow("7") << 7 << 1;
        QTest::newRow("8") << 8 << 2;
        QTest::newRow("14") << 14 << 2;
        QTest::newRow("30") << 30 << 5;
        QTest::newRow("31") << 31 << 10;
        QTest::newRow("90") << 90 << 10;
        QTest::newRow("180") << 180 << 20;
        QTest::newRow("365") << 365 << 50;
    }
    void bottomLabelsStepWithTheDaysShown()
    {
        QFETCH(int, days);
        QTEST(WeightRecordsScreenState::labelStep(days), "step");
    }

    // The chart's x is the day: readings of one day stand together in the
    // middle, readings weeks apart stand weeks apart.
    void chartRunsByDate_data()
    {
        QTest::addColumn<QList<int>>("hoursAgo"); // newest first
        QTest::addColumn<QList<double>>("xs");    // oldest first
        QTest::addColumn<double>("xMin");
        QTest::addColumn<double>("xMax");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("trend");
        // Readings on one calendar day all get x 0 and a range of −1 to 1 around them, with one
        // label and no trend line.
        QTest::newRow("all readings on one day") << QList<int>{1, 8} << QList<double>{0, 0} << -1.0 << 1.0
                                                 << QStringList{"20/4"} << false;
        // Readings a week apart sit 7 apart on x, counted in days from the oldest. Labels run from
        // the oldest day every five days, so the fifth label falls one day before the newest.
        QTest::newRow("across weeks") << QList<int>{0, 7 * 24, 14 * 24, 21 * 24} << QList<double>{0, 7, 14, 21}
                                      << 0.0 << 21.0 << QStringList{"30/3", "4/4", "9/4", "14/4", "19/4"} << true;
        // Hours 0, 48 and 53 ago: the two older readings fall on the same calendar day two days
        // back, at 09:00 and 04:00. Both get x 0, and today gets 2.
        QTest::newRow("two on the first of three days") << QList<int>{0, 2 * 24, 2 * 24 + 5}
                                                        << QList<double>{0, 0, 2} << 0.0 << 2.0
                                                        << QStringList{"18/4", "19/4", "20/4"} << true;
    }
    void chartRunsByDate()
    {
        QFETCH(QList<int>, hoursAgo);
        QFETCH(QList<double>, xs);
        QFETCH(double, xMin);
        QFETCH(double, xMax);
        QFETCH(QStringList, labels);
        QFETCH(bool, trend);
        // A target of 0 keeps any target line out of the series, so the series count depends only
        // on the trend.
        m_f.open(m_now, {{"targetWeight", 0.0}});
        for (int i = 0; i < hoursAgo.size(); ++i)
            store(QString("w%1").arg(i), m_now.addSecs(-3600LL * hoursAgo[i]), 58.6 + 0.3 * i);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        // Records reach the state through the weights controller asynchronously, so the count is
        // polled before the chart is read.
        QTRY_COMPARE(state.rows()->count(), hoursAgo.size());

        QList<double> pointXs;
        // The first series holds the weight points; when there is a trend, it follows as the
        // second series.
        for (const QVariant &p : state.chartSeries().first().toMap().value("points").toList())
            pointXs.append(p.toMap().value("x").toDouble());
        QCOMPARE(pointXs, xs);
        QCOMPARE(state.xMin(), xMin);
        QCOMPARE(state.xMax(), xMax);
        QStringList shown;
        for (const QVariant &l : state.xLabels()) shown.append(l.toMap().value("text").toString());
        QCOMPARE(shown, labels);
        QCOMPARE(state.chartSeries().size(), trend ? 2 : 1);
        // The trend line spans the same x range as the readings, from the first point to the last.
        if (trend) {
            const QVariantList line = state.chartSeries().at(1).toMap().value("points").toList();
            QCOMPARE(line.first().toMap().value("x").toDouble(), xs.first());
            QCOMPARE(line.last().toMap().value("x").toDouble(), xs.last());
        }
    }

    void aProfileWithoutHeightOrTargetDrawsNeitherBmiNorTargetLine()
    {
        // A height and target of 0 count as unset.
        m_f.open(m_now, {{"height", 0.0}, {"targetWeight", 0.0}});
        store("a", m_now.addDays(-2), 81);
        store("b", m_now.addDays(-1), 80);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QTRY_COMPARE(state.rows()->count(), 2);
        // Without a height, the BMI tile shows a dash.
        QCOMPARE(tile(state, 2, "value"), QString("—"));
        QVERIFY(!state.hasTarget());
        QCOMPARE(state.chartSeries().size(), 2); // weights and trend, no 0 kg line
        // With readings of 80 and 81, the test expects the y range to reach one kilogram beyond
        // each.
        QCOMPARE(state.yMin(), 79.0);
        QCOMPARE(state.yMax(), 82.0);
    }

    // The record made 30 days ago sits exactly at the period's excluded start, so only the 80 kg
    // record counts.
    void oneRecordInThePeriod()
    {
        m_f.open(m_now, {{"height", 170.0}, {"targetWeight", 70.0}});
        store("old", m_now.addDays(-30), 90); // exactly one period old
        store("new", m_now.addDays(-10), 80);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QTRY_VERIFY(state.hasRecords());
        QCOMPARE(state.rows()->count(), 1);
        // A single record gives no change, shown as 0.0 in the neutral tone; its BMI is 80 / 1.70²
        // = 27.7.
        QCOMPARE(tile(state, 0, "value"), QString("0.0"));
        QCOMPARE(tile(state, 0, "tone"), QString("textSecondary"));
        QCOMPARE(tile(state, 2, "value"), QString("27.7"));
        // A single point is centred between x −1 and 1, and one point yields no trend series.
        QCOMPARE(state.xMin(), -1.0);
        QCOMPARE(state.xMax(), 1.0);
        QCOMPARE(state.chartSeries().size(), 2); // weights and target, no trend
        QCOMPARE(state.targetText(), QString("Target: 70.0 kg"));
        // The only row has nothing earlier to compare with, so it shows no change.
        QCOMPARE(state.rows()->data(state.rows()->index(0), KeyedMapModel::RowRole).toMap().value("hasChange").toBool(), false);

        // Narrowing to 7 days drops the 10-day-old record: records still exist overall, but none
        // fall in the period and no rows remain.
        state.setPeriod(7);
        QVERIFY(state.hasRecords());
        QVERIFY(!state.periodHasRecords());
        QCOMPARE(state.rows()->count(), 0);
    }

    // The change tile's figure, colour and icon all follow the change as shown.
    void theChangeTileFollowsTheChange_data()
    {
        QTest::addColumn<double>("older");
        QTest::addColumn<double>("newer");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("emoji");
        // Unlike the BMI tone, a gain shows as danger and a loss as success.
        QTest::newRow("gain") << 70.0 << 72.5 << "+2.5" << "danger" << "📈";
        QTest::newRow("loss") << 96.2 << 95.0 << "-1.2" << "success" << "📉";
        QTest::newRow("none") << 80.0 << 80.0 << "0.0" << "textSecondary" << "➖";
        // 80.04 − 80 = 0.04 rounds to 0.0, so the tone and icon treat it as no change.
        QTest::newRow("below a tenth") << 80.0 << 80.04 << "0.0" << "textSecondary" << "➖";
        QTest::newRow("large gain") << 83.0 << 1000.0 << "+917.0" << "danger" << "📈";
    }
    void theChangeTileFollowsTheChange()
    {
        QFETCH(double, older);
        QFETCH(double, newer);
        m_f.open(m_now, {{"height", 170.0}});
        store("old", m_now.addDays(-2), older);
        store("new", m_now.addDays(-1), newer);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QTRY_COMPARE(state.rows()->count(), 2);
        QTEST(tile(state, 0, "value").remove(QChar(0x200E)), "value");
        QTEST(tile(state, 0, "tone"), "tone");
        QTEST(tile(state, 0, "emoji"), "emoji");
    }

    void aWeightDatedBeforeTheNewestLeavesTheCurrentWeight()
    {
        // The profile's current weight of 75 differs from the stored 74 record, so any change the
        // add makes to it is visible.
        m_f.open(m_now, {{"currentWeight", 75.0}, {"height", 170.0}});
        store("today", m_now, 74);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QTRY_COMPARE(state.rows()->count(), 1);
        QSignalSpy opened(Navigator::instance(), &Navigator::routeOpened);

        // An entry dated three days back is older than the newest record, so the profile weight
        // stays 75 and no route opens.
        QCoro::waitFor(state.addWeight({80, m_now.addDays(-3)}));
        QTRY_COMPARE(state.rows()->count(), 2);
        QCOMPARE(m_f.read("users/" + m_f.uid).value("currentWeight").toDouble(), 75.0);
        QCOMPARE(opened.count(), 0); // no recalculation offered
        QCOMPARE(toastMessage(), QString("Weight recorded successfully"));

        // The newest day: the current weight follows and the recalculation is offered.
        auto adding = state.addWeight({73.5, m_now});
        QTRY_COMPARE(opened.count(), 1);
        // false declines the recalculation; the current weight still follows the newest entry.
        Navigator::instance()->close(Navigator::instance()->topRouteId(), false);
        QCoro::waitFor(std::move(adding));
        QCOMPARE(m_f.read("users/" + m_f.uid).value("currentWeight").toDouble(), 73.5);
    }

    // Yes to new targets from 5 kg: none are made, and the toast saying so
    // is the one that stays, not the praise of the record.
    void anImplausibleWeightSaysTheTargetsStay()
    {
        // A 30-year-old female profile with height, target, activity and weekly change all set, so
        // a recalculation can be offered.
        const QVariant birth = QVariant::fromValue(cloud::Timestamp::fromDateTime(m_now.addYears(-30)));
        m_f.open(m_now, {{"currentWeight", 75.0}, {"height", 170.0}, {"gender", "female"}, {"birthDate", birth},
                         {"targetWeight", 68.0}, {"activityLevel", "1-2"}, {"weightChangePerWeek", -0.5}});
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QSignalSpy opened(Navigator::instance(), &Navigator::routeOpened);
        auto adding = state.addWeight({5, m_now});
        QTRY_COMPARE(opened.count(), 1);
        // The profile already shows 5 kg before the offer is answered.
        QTRY_COMPARE(m_f.user->userModel()->currentWeightValue(), 5.0);
        // true accepts the new targets.
        Navigator::instance()->close(Navigator::instance()->topRouteId(), true);
        QCoro::waitFor(std::move(adding));
        // Daily calories stay at 2000, and the last toast is the failure message.
        QCOMPARE(m_f.read("users/" + m_f.uid).value("dailyCalories").toLongLong(), 2000);
        QVERIFY2(toastMessage().startsWith("We couldn't update your targets"), qPrintable(toastMessage()));
    }

    void deletingShowsTheRowAgainWhenItFails()
    {
        m_f.open(m_now);
        store("a", m_now.addDays(-1), 80);
        store("b", m_now, 79);
        WeightRecordsScreenState state(m_f.user, m_f.users.weights);
        QTRY_COMPARE(state.rows()->count(), 2);

        // Only the next commit fails, so the first delete fails and its row returns, while the
        // second delete goes through.
        m_f.db->failNextCommit();
        QCoro::waitFor(state.removeRecord("a"));
        QCOMPARE(state.rows()->count(), 2);
        QCOMPARE(toastMessage(),
                 QString("An error occurred while deleting the record"));

        QCoro::waitFor(state.removeRecord("a"));
        QCOMPARE(state.rows()->count(), 1);
        QVERIFY(m_f.read("weight_records/a").isEmpty());
        QCOMPARE(toastMessage(), QString("Record deleted successfully"));
        // The controller's own list catches up asynchronously, hence QTRY.
        QTRY_COMPARE(m_f.users.weights->weightRecords().size(), 1);
    }
};

QTEST_MAIN(WeightRecordsTest)
#include "test_weight_records.moc"

/*
 * Drives FileHealthSource, a health store read from a JSON file, through its public operations:
 * time parsing, availability, per-type permissions and authorization requests, step totals over a
 * window, workout samples, injected latency and failure, and reactions to the file being written,
 * replaced or removed. Each test writes the file with QSaveFile into one temporary folder, builds
 * a fresh source over it and waits on its coroutine tasks with syncWait, or with QTRY macros where
 * an answer comes from the event loop. The clock is pinned to day 1 at 15:00 in a +03:00 zone, so
 * day offsets in the file and windows built with riyadh() line up.
 */
#include "facility/AppInstance.h"
#include "facility/Clock.h"
#include "facility/PendingWork.h"
#include "facility/SyncWait.h"
#include "health/FileHealthSource.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>

using health::DataType;
using health::HealthError;

namespace {
// Asia/Riyadh keeps UTC+03:00 with no daylight saving, so the hour arithmetic in the tests below
// never meets a shifted day.
const QTimeZone kRiyadh("Asia/Riyadh");
// Every fixture time is built on one month and year, so a test names only the day and wall time;
// riyadh(1, 15) is the fixed now that init() sets.
QDateTime riyadh(int day, int hour, int minute = 0) { return QDateTime(QDate(2026, 3, day), QTime(hour, minute), kRiyadh); }

// The error code a failed read reports; empty when it answered.
template <typename T>
QString failure(QCoro::Task<T> &&task)
{
    // syncWait runs the task to completion and rethrows what it threw; only HealthError becomes a
    // code, so any other exception still fails the test, and a successful result is dropped.
    try {
        syncWait(std::move(task));
    } catch (const HealthError &e) {
        return e.code();
    }
    return {};
}

// A walk of a minute at 100 steps every minute of the `minutes` before today's
// midnight, in days from today's midnight, as a phone writes them: the file
// of weeks of samples.
QByteArray minuteSamples(int minutes)
{
    QByteArray steps;
    // About 72 bytes per sample's text, so the buffer for the large files used below is allocated
    // once instead of grown sample by sample.
    steps.reserve(minutes * 72);
    // Counting m down writes the oldest minute first: sample m runs from m/1440 to (m-1)/1440 days
    // before midnight, so m = 1 is the last minute before today's midnight and minuteSamples(1440)
    // fills exactly yesterday with 144,000 steps.
    for (int m = minutes; m > 0; --m) {
        if (!steps.isEmpty()) steps += ',';
        // Seventeen significant digits let each day fraction read back as the same double, so a
        // minute's end and the next minute's start are the same value and neighbours share an
        // edge.
        steps += "{\"start\":" + QByteArray::number(-m / 1440.0, 'g', 17) + ",\"end\":"
                 + QByteArray::number((1 - m) / 1440.0, 'g', 17) + ",\"count\":100}";
    }
    // The steps are written as granted under the opaque status, so totals over this file read
    // without an authorization error.
    return R"({"status":"opaque","permissions":{"steps":"granted"},"steps":[)" + steps + "]}";
}
} // namespace

// One test object serves every slot, so dir and its health.json persist from test to test; init()
// is what resets them.
class HealthSourceTest : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString path() const { return dir.filePath("health.json"); }

    // QSaveFile writes beside the target and renames on commit, so a source watching the path sees
    // either the old file or the whole new one, never a partial write.
    void write(const QJsonObject &o)
    {
        QSaveFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(QJsonDocument(o).toJson());
        QVERIFY(f.commit());
    }
    // Same atomic replace as write(), for text not built as a QJsonObject, such as the large
    // minute-sample files.
    void writeRaw(const QByteArray &text)
    {
        QSaveFile f(path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        QVERIFY(f.commit());
    }
    // Builds the status, permissions and steps keys most fixtures need; callers insert extra keys
    // such as workouts or answer themselves.
    static QJsonObject file(const QString &status, const QJsonObject &permissions, const QJsonArray &steps = {})
    {
        return QJsonObject{{"status", status}, {"permissions", permissions}, {"steps", steps}};
    }

private slots:
    // Because the folder outlives each test, removing the health file and the kept access file
    // here stops a file or a settled authorization answer from one test from changing the next.
    void init()
    {
        // Day offsets in the file count from midnight of the clock's date in its zone, here
        // midnight of day 1 at +03:00, fifteen hours before the fixed now.
        Clock::setZone(kRiyadh);
        Clock::setFixed(riyadh(1, 15));
        QFile::remove(path());
        QFile::remove(dir.filePath("health-access.json"));
    }
    // Returns the clock to real time so a fixed or advanced clock does not carry into anything run
    // after the test.
    void cleanup() { Clock::reset(); }

    // Numbers are days from today's midnight: -0.75 is 18 hours before midnight of day 1, so 06:00
    // the day before, and 0.5 is 12:00. Strings must carry an offset; 05:00Z lands at 08:00 in the
    // +03:00 zone.
    void timesAreDayOffsetsOrInstants_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("today's midnight") << QJsonValue(0) << riyadh(1, 0);
        QTest::newRow("yesterday 06:00") << QJsonValue(-0.75) << QDateTime(QDate(2026, 2, 28), QTime(6, 0), kRiyadh);
        QTest::newRow("noon") << QJsonValue(0.5) << riyadh(1, 12);
        QTest::newRow("instant with offset") << QJsonValue("2026-03-01T05:00:00Z") << riyadh(1, 8);
        QTest::newRow("local time refused") << QJsonValue("2026-03-01T05:00:00") << QDateTime();
        QTest::newRow("not a time") << QJsonValue("soon") << QDateTime();
        QTest::newRow("a century ago") << QJsonValue(-36500)
                                       << QDateTime(QDate(2026, 3, 1).addDays(-36500), QTime(0, 0), kRiyadh);
        // Day counts no conversion holds: skipped, never converted.
        QTest::newRow("1e300 days") << QJsonValue(1e300) << QDateTime();
        QTest::newRow("-1e300 days") << QJsonValue(-1e300) << QDateTime();
        QTest::newRow("9.3e18 days") << QJsonValue(9.3e18) << QDateTime();
        QTest::newRow("ten million days") << QJsonValue(1e7) << QDateTime();
        QTest::newRow("infinite") << QJsonValue(std::numeric_limits<double>::infinity()) << QDateTime();
        QTest::newRow("not a number") << QJsonValue(std::numeric_limits<double>::quiet_NaN()) << QDateTime();
    }
    // Comparing milliseconds since the epoch checks the instant alone, whatever zone each
    // QDateTime carries; an invalid expectation only checks that readTime refused.
    void timesAreDayOffsetsOrInstants()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        // Clock::now() is passed as the reference, so readTime's midnight comes from the pinned
        // clock and its zone.
        const QDateTime t = FileHealthSource::readTime(value, Clock::now());
        QCOMPARE(t.isValid(), expected.isValid());
        if (expected.isValid()) QCOMPARE(t.toMSecsSinceEpoch(), expected.toMSecsSinceEpoch());
    }

    // Without the file, or with "available": false, there is no health store.
    void unavailableWithoutTheFile()
    {
        // Each source is built after the state it checks, so no wait for a change notice is
        // needed.
        FileHealthSource none(path());
        QCOMPARE(failure(none.configure()), QString("unavailable"));
        write({{"available", false}});
        FileHealthSource off(path());
        QCOMPARE(failure(off.configure()), QString("unavailable"));
        // The refusal is not limited to configure(): a permission query reports the same code.
        QCOMPARE(failure(off.hasPermission(DataType::Steps)), QString("unavailable"));
    }

    // The opaque store never tells read access; the honest one does. Reads of
    // a type not determined fail; a denied type reads empty.
    void permissionStatesAndReads_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QVariant>("told");      // invalid: not told
        QTest::addColumn<QString>("readError");
        QTest::addColumn<QVariant>("total");     // invalid: none
        const QVariant none;
        // The one sample runs 06:00 to 07:12 of day 1 (0.25 to 0.3 days) with 600 steps, all
        // inside the day-1 window, so a granted read totals 600. The opaque status leaves
        // hasPermission empty whatever the state, and an opaque denied read is empty rather than
        // an error.
        QTest::newRow("opaque granted") << "opaque" << "granted" << none << "" << QVariant(600);
        QTest::newRow("opaque denied") << "opaque" << "denied" << none << "" << none;
        QTest::newRow("opaque undetermined") << "opaque" << "notDetermined" << none << "authorization" << none;
        QTest::newRow("honest granted") << "honest" << "granted" << QVariant(true) << "" << QVariant(600);
        QTest::newRow("honest denied") << "honest" << "denied" << QVariant(false) << "" << none;
        // An empty state inserts no steps key at all (see the test body), which is how a type not
        // determined looks in an honest file.
        QTest::newRow("honest undetermined") << "honest" << "" << none << "authorization" << none;
    }
    void permissionStatesAndReads()
    {
        QFETCH(QString, status);
        QFETCH(QString, state);
        QFETCH(QVariant, told);
        QFETCH(QString, readError);
        QFETCH(QVariant, total);
        QJsonObject permissions;
        if (!state.isEmpty()) permissions.insert("steps", state);
        write(file(status, permissions, {QJsonObject{{"start", 0.25}, {"end", 0.3}, {"count", 600}}}));
        FileHealthSource source(path());
        syncWait(source.configure());
        const std::optional<bool> answer = syncWait(source.hasPermission(DataType::Steps));
        QCOMPARE(answer.has_value(), told.isValid());
        if (answer) QCOMPARE(*answer, told.toBool());
        const QDateTime from = riyadh(1, 0), to = riyadh(2, 0);
        // failure() takes one read only for its error code and drops the result, so a second read
        // is made below for the value.
        QCOMPARE(failure(source.totalSteps(from, to)), readError);
        if (readError.isEmpty()) {
            const std::optional<int> steps = syncWait(source.totalSteps(from, to));
            QCOMPARE(steps.has_value(), total.isValid());
            if (steps) QCOMPARE(*steps, total.toInt());
        }
    }

    // A request settles every type not determined with the file's answer and
    // keeps it for the next start; what the file states wins.
    void requestAppliesAndKeepsTheAnswer()
    {
        // Steps appears in neither permissions nor answer, workouts is denied by the file,
        // heartRate by the answer, and distance is never requested; the four checks below show one
        // outcome each.
        write(QJsonObject{{"status", "honest"},
                          {"permissions", QJsonObject{{"workouts", "denied"}}},
                          {"answer", QJsonObject{{"heartRate", "denied"}}}});
        {
            FileHealthSource source(path());
            QVERIFY(syncWait(source.requestAuthorization({DataType::Steps, DataType::Workouts, DataType::HeartRate})));
            QCOMPARE(source.access(DataType::Steps), FileHealthSource::Access::Granted);
            QCOMPARE(source.access(DataType::Workouts), FileHealthSource::Access::Denied);
            QCOMPARE(source.access(DataType::HeartRate), FileHealthSource::Access::Denied);
            QCOMPARE(source.access(DataType::Distance), FileHealthSource::Access::NotDetermined);
        }
        FileHealthSource again(path());
        // Granted with no new request: the settled answer is read back at construction, while the
        // file's own answer key names only heartRate.
        QCOMPARE(again.access(DataType::Steps), FileHealthSource::Access::Granted);
        QCOMPARE(syncWait(again.hasPermission(DataType::Steps)), std::optional<bool>(true));
        write(QJsonObject{{"status", "honest"}, {"permissions", QJsonObject{{"steps", "denied"}}}});
        // reload() takes effect before it returns, since access is checked right after with no
        // waiting; the file now states steps denied, which overrides the kept grant.
        again.reload();
        QCOMPARE(again.access(DataType::Steps), FileHealthSource::Access::Denied);
    }

    void dismissedRequestAnswersNo()
    {
        // With answer a plain string instead of per-type states, nothing is settled, so there is
        // nothing to keep and the access file is never created.
        write(QJsonObject{{"answer", "dismissed"}});
        FileHealthSource source(path());
        QVERIFY(!syncWait(source.requestAuthorization({DataType::Steps})));
        QCOMPARE(source.access(DataType::Steps), FileHealthSource::Access::NotDetermined);
        QVERIFY(!QFile::exists(dir.filePath("health-access.json")));
    }

    // A sample counts by the share of it inside the window; a window no sample
    // touches has no total, unlike samples that add up to 0. A count no person
    // could walk in its interval (over 5 steps a second) is left out, and time
    // that samples share counts once.
    void stepsSplitAtWindowEdges_data()
    {
        // Every row is totalled over day 1 from 00:00 to 24:00 in the +03:00 zone (see the test
        // body).
        QTest::addColumn<QJsonArray>("samples");
        QTest::addColumn<QVariant>("total");
        const auto s = [](QString start, QString end, double count) {
            return QJsonObject{{"start", start}, {"end", end}, {"count", count}};
        };
        const auto hour = [&](double count) { return s("2026-03-01T10:00:00+03:00", "2026-03-01T11:00:00+03:00", count); };
        QTest::newRow("inside") << QJsonArray{s("2026-03-01T10:00:00+03:00", "2026-03-01T11:00:00+03:00", 1000)}
                                << QVariant(1000);
        // 23:30 to 00:30 lies half inside the window, so 1000 × 30/60 = 500.
        QTest::newRow("half before the window")
            << QJsonArray{s("2026-02-28T23:30:00+03:00", "2026-03-01T00:30:00+03:00", 1000)} << QVariant(500);
        // Only 23:45 to 24:00 is inside: 1000 × 15/60 = 250.
        QTest::newRow("quarter after the window")
            << QJsonArray{s("2026-03-01T23:45:00+03:00", "2026-03-02T00:45:00+03:00", 1000)} << QVariant(250);
        // Touching the window's start gives no overlap, so there is no total at all, not 0.
        QTest::newRow("ends at the window's start")
            << QJsonArray{s("2026-02-28T23:00:00+03:00", "2026-03-01T00:00:00+03:00", 1000)} << QVariant();
        QTest::newRow("no samples") << QJsonArray{} << QVariant();
        QTest::newRow("samples of 0") << QJsonArray{s("2026-03-01T10:00:00+03:00", "2026-03-01T11:00:00+03:00", 0)}
                                      << QVariant(0);
        // 18,000 steps over 3,600 seconds is exactly 5 a second, the highest count kept; one step
        // more drops the whole sample.
        QTest::newRow("5 a second for an hour") << QJsonArray{hour(18000)} << QVariant(18000);
        QTest::newRow("more than 5 a second") << QJsonArray{hour(18001)} << QVariant();
        // The implausible sample is dropped alone; its neighbour over the same hour still counts.
        QTest::newRow("3e9 beside a walk") << QJsonArray{hour(3e9), hour(1000)} << QVariant(1000);
        QTest::newRow("negative") << QJsonArray{hour(-1000)} << QVariant();
        QTest::newRow("1e300") << QJsonArray{hour(1e300)} << QVariant();
        // A start of -1e300 days converts to no time, so that sample is skipped instead of
        // spanning the window.
        QTest::newRow("starts 1e300 days ago, beside a walk")
            << QJsonArray{QJsonObject{{"start", -1e300}, {"end", 0.5}, {"count", 1000}}, hour(1000)} << QVariant(1000);
        // A zero-length sample is allowed what one second at 5 a second holds: the 5 stays, the 6
        // is dropped, and the total is 5 rather than the larger of the two.
        QTest::newRow("a moment holds a second's") << QJsonArray{s("2026-03-01T10:00:00+03:00", "2026-03-01T10:00:00+03:00", 5),
                                                                 s("2026-03-01T10:00:00+03:00", "2026-03-01T10:00:00+03:00", 6)}
                                                   << QVariant(5);
        // Time told by several samples counts once, at the fastest pace told of it.
        QTest::newRow("two walks apart add up")
            << QJsonArray{hour(1000), s("2026-03-01T12:00:00+03:00", "2026-03-01T13:00:00+03:00", 2000)} << QVariant(3000);
        // 400,000 over 23 hours is about 4.83 a second, under the limit; its three copies cover
        // the same time and count once, and the separate 23:40 sample adds 1.
        const QJsonObject long400k = s("2026-03-01T00:30:00+03:00", "2026-03-01T23:30:00+03:00", 400000);
        QTest::newRow("three copies of one sample")
            << QJsonArray{long400k, long400k, long400k, s("2026-03-01T23:40:00+03:00", "2026-03-01T23:50:00+03:00", 1)}
            << QVariant(400001);
        // The first half hour gives 1,200 × 0.5 = 600 and the faster second sample its full 1,800,
        // so 2,400.
        QTest::newRow("partly overlapping") // 10:00-10:30 at 1,200 an hour, then 10:30-11:30 at 1,800
            << QJsonArray{hour(1200), s("2026-03-01T10:30:00+03:00", "2026-03-01T11:30:00+03:00", 1800)} << QVariant(2400);
        // The slow walk paces 30 a minute and the brisk one 120, so its ten minutes count 1,200 in
        // place of 300: 3,600 − 300 + 1,200 = 4,500.
        QTest::newRow("a brisk walk inside a slow one") // 1,200 in ten minutes replace 300 of the slow one's
            << QJsonArray{s("2026-03-01T10:00:00+03:00", "2026-03-01T12:00:00+03:00", 3600),
                          s("2026-03-01T10:30:00+03:00", "2026-03-01T10:40:00+03:00", 1200)}
            << QVariant(4500);
        // 23:00 to 01:00 with 2,000 steps gives 1,000 to day 1; the copy covers the same hour and
        // adds nothing.
        const QJsonObject overMidnight = s("2026-03-01T23:00:00+03:00", "2026-03-02T01:00:00+03:00", 2000);
        QTest::newRow("copies over midnight, this day's half once") << QJsonArray{overMidnight, overMidnight} << QVariant(1000);
        // However many copies, a day holds no more than 5 steps a second of it.
        QJsonArray days;
        // Each copy is 432,000 steps over one whole day, exactly 5 a second.
        for (int i = 0; i < 5000; ++i) days.append(s("2026-03-01T00:00:00+03:00", "2026-03-02T00:00:00+03:00", 5 * 86400));
        QTest::newRow("5,000 copies of a full day") << days << QVariant(5 * 86400);
        // Offsets 0 to 1 day span the whole window at 5 a second; 999 moments of 5 lie inside it,
        // and the total stays at the full-day count.
        QJsonArray moments{QJsonObject{{"start", 0}, {"end", 1}, {"count", 5 * 86400}}};
        for (int i = 1; i < 1000; ++i) moments.append(QJsonObject{{"start", i / 1000.0}, {"end", i / 1000.0}, {"count", 5}});
        QTest::newRow("moments over a full day's walk") << moments << QVariant(5 * 86400);
    }
    void stepsSplitAtWindowEdges()
    {
        QFETCH(QJsonArray, samples);
        QFETCH(QVariant, total);
        write(file("opaque", {{"steps", "granted"}}, samples));
        FileHealthSource source(path());
        const std::optional<int> steps = syncWait(source.totalSteps(riyadh(1, 0), riyadh(2, 0)));
        QCOMPARE(steps.has_value(), total.isValid());
        if (steps) QCOMPARE(*steps, total.toInt());
    }

    // Times counted from today's midnight move with the day and the zone;
    // instants stay where they are.
    void relativeTimesFollowTheDayAndTheZone()
    {
        // One sample is in day offsets (06:00 to 07:12 of today) and one in instants (10:00 to
        // 11:00 of day 1), so on day 1 the total is 600 + 1,000.
        QJsonObject o = file("opaque", {{"steps", "granted"}, {"workouts", "granted"}},
                             {QJsonObject{{"start", 0.25}, {"end", 0.3}, {"count", 600}},
                              QJsonObject{{"start", "2026-03-01T10:00:00+03:00"}, {"end", "2026-03-01T11:00:00+03:00"},
                                          {"count", 1000}}});
        // The workout starts 0.5 days before today's midnight, at noon of the day before.
        o.insert("workouts", QJsonArray{QJsonObject{{"id", "B"}, {"kind", "Yoga"}, {"start", -0.5}, {"end", -0.45}}});
        write(o);
        FileHealthSource source(path());
        const auto total = [&](const QDateTime &from, const QDateTime &to) { return syncWait(source.totalSteps(from, to)); };
        const auto workoutStart = [&] {
            // Looks back seven days from now and expects exactly one workout, so a moved or
            // dropped workout shows as an invalid time.
            const auto w = syncWait(source.samples(DataType::Workouts, Clock::now().addDays(-7), Clock::now()));
            return w.size() == 1 ? w[0].start : QDateTime();
        };
        QCOMPARE(total(riyadh(1, 0), riyadh(2, 0)), std::optional<int>(1600));
        QCOMPARE(workoutStart(), QDateTime(QDate(2026, 2, 28), QTime(12, 0), kRiyadh));

        // A day later, offsets count from day 2's midnight: the relative walk moves to day 2, the
        // instant stays on day 1, and the workout now starts at noon of day 1.
        Clock::advance(86400 * 1000);
        QCOMPARE(total(riyadh(1, 0), riyadh(2, 0)), std::optional<int>(1000));
        QCOMPARE(total(riyadh(2, 0), riyadh(3, 0)), std::optional<int>(600));
        QCOMPARE(workoutStart(), riyadh(1, 12));

        // Midnight in UTC is 03:00 in Riyadh.
        Clock::setZone(QTimeZone::utc());
        // The fixed now, day 2 at 15:00 +03:00, is 12:00 UTC of day 2, so 0.25 to 0.3 days becomes
        // 09:00 to 10:12 at +03:00 and the earlier 06:00 to 07:12 window holds nothing.
        QCOMPARE(total(riyadh(2, 9), riyadh(2, 10, 12)), std::optional<int>(600));
        QCOMPARE(total(riyadh(2, 6), riyadh(2, 7, 12)), std::nullopt);
    }

    // The file is read away from the event loop: a link that comes while a
    // long one is read is handled before the first total answers.
    void aLinkIsHandledWhileALongFileIsRead()
    {
        // 150,000 minutes, a little over 104 days of samples, make the file large enough that
        // reading it takes noticeable time.
        writeRaw(minuteSamples(150000));
        AppInstance instance;
        // handOver below delivers the link through the same folder the instance listens in.
        QVERIFY(instance.listen(dir.path()));
        QSignalSpy links(&instance, &AppInstance::linkReceived);
        FileHealthSource source(path());
        // The read is started but not awaited, so its parse is in flight while the link is
        // delivered.
        auto yesterday = source.totalSteps(riyadh(1, 0).addDays(-1), riyadh(1, 0));
        QVERIFY(AppInstance::handOver(dir.path(), "nalvo://water"));
        // wait() runs the event loop for up to 10 s; the link can arrive first only because
        // reading the file does not block that loop.
        QVERIFY(links.wait(10000));
        QCOMPARE(links.at(0).at(0).toString(), QString("nalvo://water"));
        QVERIFY(!yesterday.isReady());
        // Yesterday holds 1,440 minute samples of 100, so 144,000 once the parse finishes.
        QCOMPARE(syncWait(std::move(yesterday)), std::optional<int>(1440 * 100));
    }

    // A change while a long file is read is read too, and only it lands.
    void theLatestChangeWins()
    {
        // The source is built over this large file, and the small file replaces it before that
        // read is waited on.
        writeRaw(minuteSamples(150000));
        FileHealthSource source(path());
        QSignalSpy reloaded(&source, &FileHealthSource::reloaded);
        write(file("opaque", {{"steps", "granted"}}, {QJsonObject{{"start", -0.75}, {"end", -0.7}, {"count", 600}}}));
        // Asked now, it looks at the file itself, whenever the folder's notice comes.
        syncWait(source.configure());
        const QDateTime from = riyadh(1, 0).addDays(-1), to = riyadh(1, 0);
        // 600 comes from the small file, whose one sample runs 06:00 to 07:12 the day before; the
        // large file's 144,000 never answers.
        QCOMPARE(syncWait(source.totalSteps(from, to)), std::optional<int>(600));
        // Waits until no background work is left, so any read of the large file has finished; the
        // unchanged total and a single reloaded signal show its result was discarded.
        QTRY_VERIFY(PendingWork::idle());
        QCOMPARE(syncWait(source.totalSteps(from, to)), std::optional<int>(600));
        QCOMPARE(reloaded.count(), 1);
    }

    void workoutsInTheFilesOrder()
    {
        QJsonObject o = file("opaque", {{"workouts", "granted"}});
        o.insert("workouts", QJsonArray{
            QJsonObject{{"id", "B"}, {"kind", "Yoga"}, {"start", -0.5}, {"end", -0.45}, {"source", "watch"}},
            QJsonObject{{"id", "A"}, {"kind", "Running"}, {"start", "2026-03-01T07:00:00+03:00"},
                        {"end", "2026-03-01T07:30:00+03:00"}, {"kcal", 250.4}},
            QJsonObject{{"id", "old"}, {"kind", "Running"}, {"start", -9}, {"end", -8.9}},
        });
        write(o);
        FileHealthSource source(path());
        // The seven-day window ends at the fixed now; old starts nine days before today's midnight
        // and falls outside, leaving B and A.
        const QList<health::Sample> w = syncWait(source.samples(DataType::Workouts, riyadh(1, 15).addDays(-7), riyadh(1, 15)));
        QCOMPARE(w.size(), 2);
        QCOMPARE(w[0].id, QString("B"));
        QCOMPARE(w[0].start, QDateTime(QDate(2026, 2, 28), QTime(12, 0), kRiyadh));
        // B has no kcal key, so energyKcal stays empty rather than 0.
        QVERIFY(!w[0].energyKcal);
        QCOMPARE(w[0].sourceId, QString("watch"));
        QCOMPARE(w[1].workoutKind, QString("Running"));
        QCOMPARE(*w[1].energyKcal, 250.4);
    }

    // Each operation can be slowed down or made to fail; answers always come
    // from the event loop.
    void latencyAndFailurePerOperation()
    {
        write(file("honest", {{"steps", "granted"}}));
        FileHealthSource source(path());
        // The injected message is not the error code: the read fails with failed, and only
        // TotalSteps is affected.
        source.setFailure(FileHealthSource::TotalSteps, "disk on fire");
        QCOMPARE(failure(source.totalSteps(riyadh(1, 0), riyadh(2, 0))), QString("failed"));
        QCOMPARE(failure(source.hasPermission(DataType::Steps)), QString());
        // An empty message clears the injected failure.
        source.setFailure(FileHealthSource::TotalSteps, QString());
        // Even a delayed answer is not ready right after the call; QTRY_VERIFY spins the event
        // loop until the delay has passed.
        source.setLatency(FileHealthSource::HasPermission, 50);
        auto slow = source.hasPermission(DataType::Steps);
        QVERIFY(!slow.isReady());
        QTRY_VERIFY(slow.isReady());
    }

    // The file is followed from before it exists, through changes, and
    // after it was removed and made again; each change is told.
    void fileIsReadAgainWhenItChanges()
    {
        // Built before the file exists, the source must still notice its creation.
        FileHealthSource source(path());
        int told = 0;
        source.onChange([&] { ++told; });
        QVERIFY(!source.fileExists());
        QCOMPARE(failure(source.configure()), QString("unavailable"));
        QSignalSpy reloaded(&source, &FileHealthSource::reloaded);
        const QJsonArray walk{QJsonObject{{"start", 0.25}, {"end", 0.3}, {"count", 600}}};
        write(file("honest", {{"steps", "granted"}}, walk));
        QTRY_VERIFY(source.fileExists());
        // The onChange callback runs once per change noticed: creation here, then the rewrite, the
        // removal and the recreation bring it to 4 at the end.
        QCOMPARE(told, 1);
        QCOMPARE(failure(source.configure()), QString());
        QCOMPARE(syncWait(source.totalSteps(riyadh(1, 0), riyadh(2, 0))), std::optional<int>(600));
        write(file("honest", {{"steps", "denied"}, {"heartRate", "granted"}}));
        QTRY_COMPARE(source.access(DataType::Steps), FileHealthSource::Access::Denied);
        // At least the creation and the rewrite reload; the exact count depends on how many
        // notices the writes raise.
        QVERIFY(reloaded.count() >= 2);

        QVERIFY(QFile::remove(path()));
        QTRY_VERIFY(!source.fileExists());
        QCOMPARE(failure(source.configure()), QString("unavailable"));
        write(file("honest", {{"steps", "granted"}}, walk));
        QTRY_VERIFY(source.fileExists());
        QCOMPARE(syncWait(source.totalSteps(riyadh(1, 0), riyadh(2, 0))), std::optional<int>(600));
        // QTRY_COMPARE because the notice for the recreation may come after the total has already
        // been read.
        QTRY_COMPARE(told, 4);
    }
};

// Runs the tests under a QCoreApplication with no GUI, which the signal spies, timers and QTRY
// macros need for an event loop.
QTEST_GUILESS_MAIN(HealthSourceTest)
#include "test_health_source.moc"

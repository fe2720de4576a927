/*
 * Drives the health service through a file-backed health source, a counting wrapper that records
 * reads and step windows, and the local cloud, one scenario per private slot. Before each slot,
 * init opens a HealthFixture at the fixed clock kNow with English strings; cleanup closes it and
 * puts Arabic back. Many slots write the health file first, then call f.start, and then act
 * through the service's public calls, the app lifecycle or the fitness controller. They check the
 * reads the source counted, the archived step documents and the imported activities. The slots are
 * grouped into access, one day's steps, the backfill, workouts and the training log door.
 */
#include "AppRuntime.h"
#include "support/Registered.h"
#include "controllers/ActivityLogController.h"
#include "HealthFixture.h"

#include "device/UrlOpener.h"
#include "facility/AppLifecycle.h"
#include "translations/AppTranslations.h"

#include <QCoroTimer>

using health::DataType;

namespace {
// Zone of kNow, which init hands to the fixture as the starting clock.
const QTimeZone kRiyadh("Asia/Riyadh");
// Used only by the clock-change slot, which switches Clock's zone to it so the day window and the
// archive stamp follow its transitions.
const QTimeZone kBeirut("Asia/Beirut"); // 2026-03-29 starts at 01:00; 2026-10-24 lasts 25 hours
// Starting clock for every slot; slots move it with Clock::advance or Clock::setFixed, and
// importBuildsActivities places its workouts relative to it.
const QDateTime kNow(QDate(2026, 3, 10), QTime(15, 0), kRiyadh);

// Goes through Clock rather than the system date, so day arithmetic follows the zone and fixed
// time each slot sets.
QDate today() { return Clock::today(); }

// An archive that answers late for one day.
struct SlowArchiveHealth : HealthService {
    using HealthService::HealthService;
    // The one day key whose archive read is held back; backfillBounds sets it to its slow day's
    // key.
    QString slowKey;
    // Each archive read passes through here; only the matching key waits 400 ms first, and every
    // key then gets the base read's own answer.
    QCoro::Task<std::optional<StepsModel>> getStepsFromFirestore(QString userId, QString dayKey) override
    {
        if (dayKey == slowKey) {
            // The pause is awaited before the base read is even created, so the delay comes ahead
            // of the whole lookup.
            auto pause = QCoro::sleepFor(std::chrono::milliseconds(400));
            co_await pause;
        }
        // Whatever the base read finds, an empty optional included, is passed on unchanged.
        auto read = HealthService::getStepsFromFirestore(userId, dayKey);
        co_return co_await read;
    }
};
} // namespace

class HealthServiceTest : public QObject {
    Q_OBJECT
    HealthFixture f;

    // Blocks until the service's coroutine ends. A call counts as a source read unless a throttle
    // stamp or the archive answers it.
    int steps(const QDate &day) { return syncWait(f.health->getStepsForDate(day)); }
    // A running total that includes start-up reads, so slots take a before value and compare the
    // difference.
    int hkReads() const { return f.source->dayReads(); }
    // Gathers every document in the activities collection whatever its owner, so the counts
    // include documents of other accounts.
    QList<QVariantMap> activities()
    {
        QList<QVariantMap> out;
        for (const auto &d : syncWait(f.db->collection("fitness_activities").get()).docs()) out << d.data();
        return out;
    }

private slots:
    void init()
    {
        // Each slot starts from a fresh fixture at kNow.
        f.open(kNow);
        // English, so that the message comparisons in request and the English names in
        // workoutNames match.
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        // Closing before the locale change leaves the next slot's init to open a new fixture.
        f.close();
        // Undoes both init's English and any switch to Arabic that a slot made itself.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    }

    // ------------------------------------------------------------ access

    // What start-up finds: the quick probe, the six questions, and with the
    // opaque status the probe by data reads, which asks only the types the
    // platform did not answer.
    void accessAtStart_data()
    {
        QTest::addColumn<QString>("status");    // "" = no file
        QTest::addColumn<QString>("access");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("available");
        QTest::addColumn<bool>("authorized");
        QTest::addColumn<bool>("steps");
        // With no file nothing is available, and every flag stays false.
        QTest::newRow("no file") << "" << "" << false << false << false << false;
        // Opaque status with access: the data-read probe has to find access and steps on its own.
        QTest::newRow("opaque granted") << "opaque" << "granted" << false << true << true << true;
        // The store exists, but with no access entry nothing becomes authorized.
        QTest::newRow("opaque not asked") << "opaque" << "" << false << true << false << false;
        QTest::newRow("honest granted") << "honest" << "granted" << false << true << true << true;
        // An honest denial is believed at once: available, but neither authorized nor allowed
        // steps.
        QTest::newRow("honest denied") << "honest" << "denied" << false << true << false << false;
        // The store grants access, but the permission question fails, so availability holds while
        // authorization and steps end false.
        QTest::newRow("questions fail") << "honest" << "granted" << true << true << false << false;
    }
    void accessAtStart()
    {
        QFETCH(QString, status);
        QFETCH(QString, access);
        QFETCH(bool, failing);
        QFETCH(bool, available);
        QFETCH(bool, authorized);
        QFETCH(bool, steps);
        // The file then has no samples, only the row's access entry and status.
        if (!status.isEmpty()) HealthFixture::writeHealth(HealthFixture::healthFile({}, {}, access, status));
        // The slot calls init itself below, after the failure is armed.
        f.start(true, false);
        // Armed before init, so the permission question already fails at start-up.
        if (failing) f.source->setFailure(FileHealthSource::HasPermission, "store busy");
        syncWait(f.health->init());
        // A second check after init must reach the same result as start-up.
        syncWait(f.health->checkGranularPermissions());
        // Retried because the opaque rows settle only when the data-read probe has answered.
        QTRY_COMPARE(f.health->isAuthorized(), authorized);
        // Retry ends once the start checks are over.
        QTRY_VERIFY(HealthFixture::startChecksEnded()); // with the probes by data reads, when they run
        // The comparisons from here on are not retried, so a late probe may not flip them and the
        // fitness controller must already mirror the service.
        QCOMPARE(f.health->isAvailable(), available);
        QCOMPARE(f.health->isAuthorized(), authorized);
        QCOMPARE(f.health->hasStepsPermission(), steps);
        QCOMPARE(f.fitness->isHealthDataAvailable(), authorized);
        QCOMPARE(f.fitness->hasStepsPermission(), steps);
    }

    // The request's answers: granted, denied (settings next), dismissed
    // (denied message unless asked before), no store, and an error.
    void request_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("askedBefore");
        QTest::addColumn<bool>("failing");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("openSettings");
        QTest::addColumn<QString>("message");
        // Settings path message shared by the rows that send the user to settings.
        const QString settings = "Please enable permissions in Settings > Health > Data Access & Devices > Nelvo";
        // Honest status: the answer of the sheet is taken directly.
        QTest::newRow("honest granted") << "honest" << "granted" << false << false << true << false
                                        << "Authorization successful";
        // The opaque platform never tells: the request waits for the data-read probe.
        QTest::newRow("opaque granted") << "opaque" << "granted" << false << false << true << false
                                        << "Authorization successful";
        // A denial on the honest status points the user to settings.
        QTest::newRow("honest denied") << "honest" << "denied" << false << false << false << true << settings;
        // A first dismissal only reports the denial.
        QTest::newRow("dismissed") << "honest" << "dismissed" << false << false << false << false
                                   << "Health authorization was denied";
        // With an earlier attempt on record, a dismissal is handled like a denial and opens
        // settings.
        QTest::newRow("dismissed, asked before") << "honest" << "dismissed" << true << false << false << true
                                                 << settings;
        // With no file the request fails before any question is asked, and no attempt is recorded.
        QTest::newRow("no store") << "" << "" << false << false << false << false
                                  << "Health is not available on this device";
        // The text of the source's failure is appended to the error message.
        QTest::newRow("error") << "honest" << "granted" << false << true << false << false
                               << "Authorization error: the sheet crashed";
    }
    void request()
    {
        QFETCH(QString, status);
        QFETCH(QString, answer);
        QFETCH(bool, askedBefore);
        QFETCH(bool, failing);
        QFETCH(bool, success);
        QFETCH(bool, openSettings);
        QFETCH(QString, message);
        if (!status.isEmpty()) {
            QJsonObject file = HealthFixture::healthFile({}, {}, QString(), status);
            // The answer field tells the file source how the authorization sheet ends.
            file.insert("answer", answer);
            HealthFixture::writeHealth(file);
        }
        // Recorded before start, as if an earlier launch had asked.
        if (askedBefore) PreferencesStore::instance()->setValue("health_auth_attempted", true);
        f.start();
        // Every row starts unauthorized, since its file carries no access entry.
        QVERIFY(!f.health->isAuthorized());
        if (failing) f.source->setFailure(FileHealthSource::Request, "the sheet crashed");
        // The probe answers later than the request's own check.
        f.source->setLatency(FileHealthSource::TotalSteps, 100);
        // Blocks until the whole request ends, including the opaque row's wait for the slowed
        // probe.
        const QVariantMap result = syncWait(f.health->requestAuthorizationWithContext());
        QCOMPARE(result.value("success").toBool(), success);
        QCOMPARE(result.value("shouldOpenSettings").toBool(), openSettings);
        QCOMPARE(result.value("message").toString(), message);
        QCOMPARE(f.health->isAuthorized(), success);
        // Authorization is stored only on success.
        QCOMPARE(PreferencesStore::instance()->value("health_authorized").toBool(), success);
        // An attempt is recorded whenever a store existed, even when the request failed with an
        // error.
        QCOMPARE(PreferencesStore::instance()->value("health_auth_attempted").toBool(), !status.isEmpty());
    }

    // A return to the front checks again; with the opaque status the access
    // stays as it was until the probe answers, then follows it.
    void resumeKeepsAccessUntilTheProbeAnswers()
    {
        // The default file grants access, so start ends authorized.
        HealthFixture::writeHealth(HealthFixture::healthFile());
        f.start();
        QTRY_VERIFY(f.health->isAuthorized());
        // Slowing the probe's step read makes its answer come well after the resume.
        f.source->setLatency(FileHealthSource::TotalSteps, 100);
        // A resume with unchanged access must emit no change.
        QSignalSpy changes(f.health, &HealthService::permissionChanged);
        // Counted before the resume, so the resume's probe must add exactly one line.
        const int probes = HealthFixture::printed("✅ Workout permission: true"); // the probe's last read
        // Pausing and then resuming is what triggers the new check.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QTRY_COMPARE(HealthFixture::printed("✅ Workout permission: true"), probes + 1);
        QCOMPARE(changes.count(), 0);
        QVERIFY(f.health->isAuthorized());

        // Access withdrawn: the next check ends without it.
        HealthFixture::writeHealth(HealthFixture::healthFile({}, {}, QString()));
        // The source rereads the file, so the withdrawn access shows in the next check.
        f.source->reload();
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        // Checked right away: the slowed probe has not answered, so the earlier access still
        // holds.
        QVERIFY(f.health->isAuthorized());
        // Once the probe answers, access and the steps permission both drop.
        QTRY_VERIFY(!f.health->isAuthorized());
        QVERIFY(!f.health->hasStepsPermission());
    }

    void settingsOpenTheHealthFile()
    {
        QStringList handled;
        // Records every URL handed to the handler and reports each as opened.
        UrlOpener::setHandlerForTests([&](const QUrl &url) {
            handled << url.toString();
            return true;
        });
        f.start(true, false);
        // Without a health file opening settings fails.
        QVERIFY(!syncWait(f.health->openHealthSettings()));
        HealthFixture::writeHealth(HealthFixture::healthFile());
        QVERIFY(syncWait(f.health->openHealthSettings()));
        // Only the app-settings URL is recorded as opened, while the handler saw the local URL of
        // the health file.
        QCOMPARE(UrlOpener::opened(), QStringList{"app-settings:"});
        QCOMPARE(handled, QStringList{QUrl::fromLocalFile(HealthFixture::file()).toString()});
    }

    // ------------------------------------------------------------ steps of a day

    // Today is read again after 5 whole seconds, other days after 30.
    void throttle_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<int>("afterMs");
        QTest::addColumn<int>("reads");
        // Just under 5 s the stamp answers; at exactly 5000 ms a second read happens, so the bound
        // includes its end.
        QTest::newRow("today 4.9 s") << 0 << 4900 << 1;
        QTest::newRow("today 5 s") << 0 << 5000 << 2;
        // The same edge for a past day, at 30 seconds.
        QTest::newRow("yesterday 29.9 s") << 1 << 29900 << 1;
        QTest::newRow("yesterday 30 s") << 1 << 30000 << 2;
    }
    void throttle()
    {
        QFETCH(int, daysAgo);
        QFETCH(int, afterMs);
        QFETCH(int, reads);
        const QDate day = today().addDays(-daysAgo);
        HealthFixture::writeHealth(
            HealthFixture::healthFile({HealthFixture::stepSample(day.startOfDay(Clock::zone()).addSecs(3600), 10, 700)}));
        f.start();
        const int before = hkReads();
        QCOMPARE(steps(day), 700);
        Clock::advance(afterMs);
        QCOMPARE(steps(day), 700);
        // One read means the second call was served from the stamp; two mean the source was read
        // again.
        QCOMPARE(hkReads() - before, reads);
    }

    // Which days come from the archive and what the read leaves there.
    void archiveRules_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QVariant>("archived");   // invalid: no document
        QTest::addColumn<QVariant>("healthSteps"); // invalid: no samples
        QTest::addColumn<bool>("profile");
        QTest::addColumn<int>("result");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QVariant>("stored");     // invalid: no document
        // An invalid value marks no document or no samples in the rows below.
        const QVariant none;
        // Five days back with a nonzero archive: the archive answers and the store is not touched.
        QTest::newRow("archived 1,234 served") << 5 << QVariant(1234) << QVariant(2000) << true << 1234 << false
                                               << QVariant(1234);
        // An archived 0 counts as missing, so the store is read and its 2000 replaces the
        // document.
        QTest::newRow("archived 0 read again") << 5 << QVariant(0) << QVariant(2000) << true << 2000 << true
                                               << QVariant(2000);
        // Yesterday and today skip the archive even when it holds a count.
        QTest::newRow("yesterday always read") << 1 << QVariant(1234) << QVariant(2000) << true << 2000 << true
                                               << QVariant(2000);
        QTest::newRow("today always read") << 0 << QVariant(1234) << QVariant(2000) << true << 2000 << true
                                           << QVariant(2000);
        QTest::newRow("not archived") << 5 << none << QVariant(2000) << true << 2000 << true << QVariant(2000);
        // No samples give 0, and nothing is archived.
        QTest::newRow("no samples: 0, no document") << 5 << none << none << true << 0 << true << none;
        // A sample carrying 0 still yields a document that holds 0.
        QTest::newRow("samples of 0: document with 0") << 5 << none << QVariant(0) << true << 0 << true << QVariant(0);
        // Without a profile the store is still read, but nothing is archived.
        QTest::newRow("no profile: nothing archived") << 5 << none << QVariant(2000) << false << 2000 << true << none;
    }
    void archiveRules()
    {
        QFETCH(int, daysAgo);
        QFETCH(QVariant, archived);
        QFETCH(QVariant, healthSteps);
        QFETCH(bool, profile);
        QFETCH(int, result);
        QFETCH(bool, read);
        QFETCH(QVariant, stored);
        const QDate day = today().addDays(-daysAgo);
        QJsonArray samples;
        // A single sample two hours into the day carries the row's count.
        if (healthSteps.isValid())
            samples.append(HealthFixture::stepSample(day.startOfDay(Clock::zone()).addSecs(7200), 30, healthSteps.toInt()));
        HealthFixture::writeHealth(HealthFixture::healthFile(samples));
        // Whether a profile exists decides whether archiving may happen.
        f.start(profile);
        // Placed after start and before the read under test.
        if (archived.isValid()) f.putSteps(day, archived.toLongLong());
        const int before = hkReads();
        QCOMPARE(steps(day), result);
        QCOMPARE(hkReads() - before, read ? 1 : 0);
        // The in-memory cache must agree with the returned count.
        QCOMPARE(f.health->getStepsForDateFromCache(dayKey(day)), result);
        const QVariantMap doc = f.stepsDoc(day);
        // A document exists exactly when the row expects one; when it does, it carries the count
        // and the user id.
        QCOMPARE(doc.isEmpty(), !stored.isValid());
        if (stored.isValid()) {
            QCOMPARE(doc.value("steps").toLongLong(), stored.toLongLong());
            QCOMPARE(doc.value("userId").toString(), f.uid);
        }
    }

    // Without access a day still gets its stamp (no second read within the
    // throttle) and 0, while older days still come from the archive.
    void notAuthorized()
    {
        // Empty access string: start ends unauthorized.
        HealthFixture::writeHealth(HealthFixture::healthFile({}, {}, QString()));
        f.start();
        QVERIFY(!f.health->isAuthorized());
        // Today answers 0 without touching the store.
        QCOMPARE(steps(today()), 0);
        QCOMPARE(hkReads(), 0);
        // No count enters dailySteps, although the day is stamped.
        QVERIFY(f.health->property("dailySteps").toMap().isEmpty());
        f.putSteps(today().addDays(-4), 4321);
        // An older day still comes from the archive without access.
        QCOMPARE(steps(today().addDays(-4)), 4321);
        // The stamp holds: access granted now changes nothing for 5 seconds.
        HealthFixture::writeHealth(HealthFixture::healthFile());
        f.source->reload();
        // The permission check picks up the newly granted access.
        syncWait(f.health->checkGranularPermissions());
        QTRY_VERIFY(f.health->isAuthorized());
        // The stamp from the unauthorized call still holds, so 0 and still no read.
        QCOMPARE(steps(today()), 0);
        QCOMPARE(hkReads(), 0);
    }

    // A future day gives 0 without a read or a stamp.
    void futureDay()
    {
        HealthFixture::writeHealth(HealthFixture::healthFile());
        f.start();
        const QDate tomorrow = today().addDays(1);
        const int before = hkReads();
        QCOMPARE(steps(tomorrow), 0);
        QCOMPARE(hkReads(), before);
        // One minute into that day, tomorrow has become today.
        Clock::setFixed(tomorrow.startOfDay(Clock::zone()).addSecs(60));
        QCOMPARE(steps(tomorrow), 0);
        QCOMPARE(hkReads(), before + 1); // not throttled: the first call left no stamp
    }

    // The window is the whole calendar day: 23 hours from 01:00 on a day that
    // starts at 01:00, 25 hours on the day the clocks go back. The archive's
    // time stamp is the day's local midnight.
    void dayWindowAcrossClockChanges_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<int>("hours");
        QTest::addColumn<QTime>("start");
        QTest::newRow("day starting at 01:00") << QDate(2026, 3, 29) << 23 << QTime(1, 0);
        QTest::newRow("25-hour day") << QDate(2026, 10, 24) << 25 << QTime(0, 0);
    }
    void dayWindowAcrossClockChanges()
    {
        QFETCH(QDate, day);
        QFETCH(int, hours);
        QFETCH(QTime, start);
        // The fixed clock sits three days after the day, so the day counts as neither today nor
        // yesterday.
        Clock::setZone(kBeirut);
        Clock::setFixed(QDateTime(day.addDays(3), QTime(12, 0), kBeirut));
        // One sample in the day's last hour, one just after it.
        const QDateTime next = day.addDays(1).startOfDay(kBeirut);
        // 300 steps in the day's last hour and 9000 from the next midnight; only 300 may be
        // counted, which shows the window ends at the next day's start.
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {HealthFixture::stepSample(next.addSecs(-3600), 60, 300), HealthFixture::stepSample(next, 60, 9000)}));
        f.start();
        QCOMPARE(steps(day), 300);
        // The source's most recent window is this day's read.
        const auto window = f.source->stepWindows.last();
        QCOMPARE(window.first.toTimeZone(kBeirut).time(), start);
        // In seconds: 23 × 3600 = 82800 for the short day and 25 × 3600 = 90000 for the long one.
        QCOMPARE(window.first.secsTo(window.second), hours * 3600);
        const QDateTime stamp = f.stepsDoc(day).value("timestamp").value<cloud::Timestamp>().toDateTime();
        // The stamp is the day's local start, which on the short day is 01:00.
        QCOMPARE(stamp, day.startOfDay(kBeirut));
    }

    // ------------------------------------------------------------ backfill

    // An empty archive: 88 days (not today and yesterday) read from the store
    // at once, each archived at the clock time the backfill started.
    void backfillReadsMissingDaysAtOnce()
    {
        // 95 days of samples, 1000 + i steps on the day i days back, nine hours after that day's
        // start.
        QJsonArray samples;
        for (int i = 0; i < 95; ++i)
            samples.append(HealthFixture::stepSample(today().addDays(-i).startOfDay(Clock::zone()).addSecs(9 * 3600), 30,
                                                     1000 + i));
        HealthFixture::writeHealth(HealthFixture::healthFile(samples));
        f.start();
        f.putSteps(today().addDays(-3), 5555); // cached: left alone
        f.putSteps(today().addDays(-4), 0);    // a 0 counts as missing
        // Start-up windows are dropped, so only the backfill's windows are left.
        f.source->stepWindows.clear();
        // Each store read takes 100 ms, long enough for every request to go out before the first
        // answer.
        f.source->setLatency(FileHealthSource::TotalSteps, 100);
        // The backfill stamps each day it archives with this clock time.
        const QTime started = Clock::now().time();
        auto backfill = f.health->ensureHistoricalDataSynced();
        // Days 2 through 89 back make 88 days; day 3 is already cached, so 87 reads remain.
        QTRY_COMPARE(hkReads(), 87);
        // Only today's entry exists while every backfill read is still pending.
        QCOMPARE(f.health->property("dailySteps").toMap().keys(), QStringList{dayKey(today())}); // all asked before any answered
        QTRY_VERIFY(backfill.isReady());
        QCOMPARE(f.stepsDoc(today().addDays(-3)).value("steps").toLongLong(), 5555);
        // Day 4 held a 0, so it was read again: 1000 + 4 = 1004.
        QCOMPARE(f.stepsDoc(today().addDays(-4)).value("steps").toLongLong(), 1004);
        const QVariantMap last = f.stepsDoc(today().addDays(-89));
        // The oldest day, 89 back: 1000 + 89 = 1089, stamped on its own date at the start time.
        QCOMPARE(last.value("steps").toLongLong(), 1089);
        QCOMPARE(last.value("timestamp").value<cloud::Timestamp>().toDateTime(),
                 QDateTime(today().addDays(-89), started, Clock::zone()));
        // Yesterday and day 90 lie outside the backfill and stay unarchived.
        QVERIFY(f.stepsDoc(today().addDays(-1)).isEmpty());
        QVERIFY(f.stepsDoc(today().addDays(-90)).isEmpty());
    }

    // Started at 02:30 within 90 days of the night the clocks skip 02:00 to
    // 03:00: that day is archived at a time it has, reads back, and is not
    // read from the store again at the next start.
    void backfillOverTheSpringForwardGap()
    {
        const QTimeZone berlin("Europe/Berlin");
        const QDate gapDay(2026, 3, 29);
        // Proves that 02:30 does not exist on the gap day in this zone.
        QVERIFY(!QDateTime(gapDay, QTime(2, 30), berlin).isValid());
        Clock::setZone(berlin);
        // The backfill starts at 02:30, twelve days after the gap day, which puts the gap day well
        // within the backfilled range.
        Clock::setFixed(QDateTime(QDate(2026, 4, 10), QTime(2, 30), berlin));
        QJsonArray samples;
        for (int i = 0; i < 95; ++i)
            samples.append(HealthFixture::stepSample(today().addDays(-i).startOfDay(berlin).addSecs(9 * 3600), 30, 1000 + i));
        HealthFixture::writeHealth(HealthFixture::healthFile(samples));
        f.start();
        // Twelve here, so that day's expected count is 1000 + 12.
        const int daysBack = int(gapDay.daysTo(today()));
        const QTime started = Clock::now().time();
        auto first = f.health->ensureHistoricalDataSynced();
        QTRY_VERIFY(first.isReady());
        const QVariantMap doc = f.stepsDoc(gapDay);
        QCOMPARE(doc.value("steps").toLongLong(), 1000 + daysBack);
        const QDateTime stamp = doc.value("timestamp").value<cloud::Timestamp>().toDateTime().toTimeZone(berlin);
        QCOMPARE(stamp.date(), gapDay);
        QCOMPARE(stamp.time(), started.addSecs(3600)); // the clock time, past the hour skipped
        // Reading the day back through the service shows that the shifted stamp still belongs to
        // the gap day.
        const std::optional<StepsModel> archived = syncWait(f.health->getStepsFromFirestore(f.uid, dayKey(gapDay)));
        QVERIFY(archived);
        QCOMPARE(archived->steps, 1000 + daysBack);

        f.source->stepWindows.clear();
        // The second backfill finds every day archived, reads nothing from the store and prints
        // the already-synced line once.
        auto next = f.health->ensureHistoricalDataSynced();
        QTRY_VERIFY(next.isReady());
        QCOMPARE(hkReads(), 0);
        QCOMPARE(HealthFixture::printed("✅ All historical data already synced!"), 1);
    }

    // An archive read slower than its bound counts as missing; a store read
    // slower than its bound counts 0 but still archives its day when it ends.
    void backfillBounds()
    {
        // Ten days back, within the backfill and the key SlowArchiveHealth holds back.
        const QDate slowDay = today().addDays(-10);
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {HealthFixture::stepSample(slowDay.startOfDay(Clock::zone()).addSecs(3600), 30, 800)}));
        // Users and profile are set up by hand rather than through f.start, since the service has
        // to be the slow subclass.
        f.signUp();
        f.writeProfile(f.uid);
        f.users = AppRuntime::registerUserControllers();
        f.user = f.users.user;
        QTRY_VERIFY(f.user->hasProfile());
        // A fresh counting source over the same file, shared with the service.
        f.source = std::make_shared<CountingSource>(HealthFixture::file());
        auto *slow = new SlowArchiveHealth(f.source);
        slow->slowKey = dayKey(slowDay);
        // Registered under HealthService so that lookups through the registry find the subclass.
        f.health = Registry::put<HealthService>(slow);
        // Short waits keep the backfill's bounds small enough for the delays below.
        f.health->setWaits(HealthFixture::shortWaits());
        f.fitness = registered::fitness(f.health);
        syncWait(f.health->init());
        QTRY_VERIFY(f.health->isAuthorized());
        f.settle();
        // The slow day holds 700, but its archive answer arrives after the bound, so it counts as
        // missing.
        f.putSteps(slowDay, 700);
        // Every other backfill day is archived with 100, so the slow day is the only one left to
        // read.
        for (int i = 2; i < 90; ++i)
            if (i != 10) f.putSteps(today().addDays(-i), 100);
        f.source->stepWindows.clear();
        f.source->setLatency(FileHealthSource::TotalSteps, 300); // beyond the 150 ms bound
        auto backfill = f.health->ensureHistoricalDataSynced();
        QTRY_VERIFY(backfill.isReady());
        // Only the slow day reaches the store.
        QCOMPARE(hkReads(), 1);
        // Straight after the backfill the slowed store read has not finished, so the old 700
        // remains.
        QCOMPARE(f.stepsDoc(slowDay).value("steps").toLongLong(), 700);
        // Once the late read ends, its 800 is archived.
        QTRY_COMPARE(f.stepsDoc(slowDay).value("steps").toLongLong(), 800);
    }

    // Start-up starts the backfill once access and a profile are there, and
    // gives up when no profile comes in time.
    void backfillWaitsForAUser_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QString>("end"); // the line that ends the wait
        // With a profile all 88 older days are read.
        QTest::newRow("profile loaded") << true << 88 << "✅ Historical sync complete: ";
        // Without a profile the wait gives up after its polls and reads nothing.
        QTest::newRow("no user: skipped") << false << 0 << "⚠️ Historical sync skipped: Authorization or User ID";
    }
    void backfillWaitsForAUser()
    {
        QFETCH(bool, profile);
        QFETCH(int, reads);
        QFETCH(QString, end);
        HealthFixture::writeHealth(HealthFixture::healthFile());
        // Init is left to the slot, after the waits are shortened.
        f.start(profile, false);
        HealthService::Waits waits = HealthFixture::shortWaits();
        // Five polls bound the wait for a profile.
        waits.readyPolls = 5;
        f.health->setWaits(waits);
        syncWait(f.health->init());
        QTRY_COMPARE(HealthFixture::printed(end), 1);
        const QDate todayDate = today();
        int older = 0;
        // Counts only windows that start before yesterday and span more than 86000 seconds, the
        // shape of a whole backfilled day.
        for (const auto &w : f.source->stepWindows)
            if (w.first.date() < todayDate.addDays(-1) && w.first.secsTo(w.second) > 86000) ++older;
        QCOMPARE(older, reads);
    }

    // ------------------------------------------------------------ workouts

    void workoutNames_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        // Each row gives the kind's category and its name in both languages.
        QTest::newRow("strength") << "TraditionalStrengthTraining" << "strength" << "Traditional Strength Training"
                                  << "تمارين القوة التقليدية";
        // Functional strength counts as cardio, unlike traditional strength.
        QTest::newRow("functional") << "FunctionalStrengthTraining" << "cardio" << "Functional Strength Training"
                                    << "تمارين القوة الوظيفية";
        QTest::newRow("yoga") << "Yoga" << "flexibility" << "Yoga" << "اليوغا";
        // Other and unknown kinds share the generic name and cardio.
        QTest::newRow("other") << "Other" << "cardio" << "Workout" << "تمرين";
        QTest::newRow("unknown") << "Parkour" << "cardio" << "Workout" << "تمرين";
        // The kind Flexibility is cardio, while Yoga is flexibility.
        QTest::newRow("flexibility") << "Flexibility" << "cardio" << "Flexibility Exercises" << "تمارين المرونة";
        QTest::newRow("wheelchair") << "WheelchairRunPace" << "cardio" << "Wheelchair (Running Speed)"
                                    << "الكرسي المتحرك (سرعة الجري)";
    }
    void workoutNames()
    {
        QFETCH(QString, kind);
        QFETCH(QString, category);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        // The category does not depend on the locale.
        QCOMPARE(HealthService::workoutCategory(kind), category);
        QCOMPARE(HealthService::_mapWorkoutType(kind), english);
        // The same kind is named again after switching to Arabic; cleanup switches back.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        QCOMPARE(HealthService::_mapWorkoutType(kind), arabic);
    }

    // Every kind of the platform has its own name in both languages.
    void everyKindIsNamedInBothLanguages()
    {
        // The platform's kinds, 80 names in all.
        const QStringList kinds = {
            "Archery", "Bowling", "Fencing", "Gymnastics", "TrackAndField", "AmericanFootball",
            "AustralianFootball", "Baseball", "Basketball", "Cricket", "DiscSports", "Handball", "Hockey", "Lacrosse",
            "Rugby", "Soccer", "Softball", "Volleyball", "PreparationAndRecovery", "Flexibility", "Cooldown",
            "Walking", "Running", "WheelchairWalkPace", "WheelchairRunPace", "Cycling", "HandCycling", "CoreTraining",
            "Elliptical", "FunctionalStrengthTraining", "TraditionalStrengthTraining", "CrossTraining", "MixedCardio",
            "HighIntensityIntervalTraining", "JumpRope", "StairClimbing", "Stairs", "StepTraining", "FitnessGaming",
            "Barre", "CardioDance", "SocialDance", "Yoga", "MindAndBody", "Pilates", "Badminton", "Pickleball",
            "Racquetball", "Squash", "TableTennis", "Tennis", "Climbing", "EquestrianSports", "Fishing", "Golf",
            "Hiking", "Hunting", "Play", "CrossCountrySkiing", "Curling", "DownhillSkiing", "SnowSports",
            "Snowboarding", "SkatingSports", "PaddleSports", "Rowing", "Sailing", "SurfingSports", "Swimming",
            "WaterFitness", "WaterPolo", "WaterSports", "Boxing", "Kickboxing", "MartialArts", "TaiChi", "Wrestling",
            "SwimBikeRun", "Transition", "Other"};
        QSet<QString> keys;
        for (const QString &kind : kinds) {
            // Each kind's key must exist in both translation tables, and a failure prints that
            // key.
            const QString key = HealthService::sportKey(kind);
            keys.insert(key);
            QVERIFY2(AppTranslations::hasKey("en_US", key), qPrintable(key));
            QVERIFY2(AppTranslations::hasKey("ar_SA", key), qPrintable(key));
        }
        // 80 distinct keys show that no two kinds share one.
        QCOMPARE(keys.size(), 80);
        // Keys start with a lower-case letter.
        QCOMPARE(HealthService::sportKey("TrackAndField"), QString("health.sport.trackAndField"));
        // CardioDance's key is spelled cardDance, and the translation tables must use that exact
        // key.
        QCOMPARE(HealthService::sportKey("CardioDance"), QString("health.sport.cardDance"));
    }

    // The last week's workouts become activities, each once: duplicate and
    // empty ids skipped, minutes cut down, the day of the start.
    void importBuildsActivities()
    {
        // Arabic, so that names come from the Arabic table.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        // Half past eleven at night two days back; the activity must carry the day it started on.
        const QDateTime lateEvening(today().addDays(-2), QTime(23, 30), kRiyadh);
        // Builds one workout entry: ISO start and end, its length in seconds, and its kcal.
        const auto workout = [](QString id, QString kind, QDateTime start, int secs, QJsonValue kcal) {
            return QJsonObject{{"id", id}, {"kind", kind}, {"start", start.toString(Qt::ISODate)},
                               {"end", start.addSecs(secs).toString(Qt::ISODate)}, {"kcal", kcal},
                               {"source", "com.apple.health"}};
        };
        // W-short appears twice and is stored once; the empty id and the eight-day-old workout are
        // skipped.
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {}, {workout("W-short", "Running", kNow.addSecs(-7200), 59, 5.6),
                 workout("W-night", "TraditionalStrengthTraining", lateEvening, 90 * 60 + 59, 410),
                 workout("W-short", "Running", kNow.addSecs(-7200), 59, 5.6),
                 workout("", "Yoga", kNow.addSecs(-3600), 600, 40),
                 workout("W-old", "Yoga", kNow.addDays(-8), 600, 40)}));
        f.start();
        QTRY_COMPARE(HealthFixture::printed("Workout sync completed successfully"), 1); // the import ended
        // W-short and W-night, and nothing more.
        QCOMPARE(activities().size(), 2);
        const QVariantMap shortRun = f.read("fitness_activities/W-short");
        // 59 seconds come out as 0 minutes.
        QCOMPARE(shortRun.value("duration").toLongLong(), 0);
        // 5.6 kcal is stored as 6, so calories are rounded rather than cut down.
        QCOMPARE(shortRun.value("caloriesBurned").toLongLong(), 6);
        QCOMPARE(shortRun.value("name").toString(), QString("الجري"));
        QCOMPARE(shortRun.value("activityType").toString(), QString("cardio"));
        QCOMPARE(shortRun.value("source").toString(), QString("Apple Health"));
        QCOMPARE(shortRun.value("healthKitId").toString(), QString("W-short"));
        // Imported activities carry an empty intensity.
        QCOMPARE(shortRun.value("intensity").toString(), QString(""));
        QCOMPARE(shortRun.value("userId").toString(), f.uid);
        const QVariantMap night = f.read("fitness_activities/W-night");
        // 90 minutes and 59 seconds come out as 90.
        QCOMPARE(night.value("duration").toLongLong(), 90);
        // Dated by the start, two days back, though the workout ends after midnight.
        QCOMPARE(night.value("date").toString(), dayKey(today().addDays(-2)));
        QCOMPARE(night.value("activityType").toString(), QString("strength"));
        // The fitness controller adds that day's 410 burned.
        QTRY_COMPARE(f.fitness->getCaloriesBurnedForDate(dayKey(today().addDays(-2))), 410.0);
    }

    // The import never overwrites a document that has the workout's id,
    // whether the list of activities has not delivered it yet or it belongs
    // to another account; the activity sheet's replace stays.
    void importCreatesOnly()
    {
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {}, {QJsonObject{{"id", "W2"}, {"kind", "Walking"}, {"start", -0.4}, {"end", -0.39}, {"kcal", 60}}}));
        f.start(true, false);
        // A document under the workout's id, owned by another account, exists before init.
        f.put("fitness_activities/W2", {{"userId", "someone-else"}, {"name", "Walk"}, {"healthKitId", "W2"}});
        syncWait(f.health->init());
        QTRY_COMPARE(HealthFixture::printed("Workout sync completed successfully"), 1); // the import ended
        // The import leaves it as it is.
        QCOMPARE(f.read("fitness_activities/W2").value("userId").toString(), QString("someone-else"));
        // Nothing is added next to it.
        QCOMPARE(activities().size(), 1);

        // Edited by the user, not yet in the in-memory list.
        ActivityModel imported;
        imported.userId = f.uid;
        imported.name = "Running";
        imported.healthKitId = "W1";
        imported.date = today().toString(Qt::ISODate);
        imported.timestamp = Clock::now();
        // Stored in the cloud under W1, with the user's edited name, while the in-memory list does
        // not hold it.
        f.put("fitness_activities/W1", {{"userId", f.uid}, {"name", "Morning run with Huda"}, {"healthKitId", "W1"}});
        // Creating over an existing id reports false and keeps the edited name.
        QVERIFY(!syncWait(f.fitness->addImportedActivity(imported)));
        QCOMPARE(f.read("fitness_activities/W1").value("name").toString(), QString("Morning run with Huda"));
        imported.healthKitId = "W3";
        // A new id is created.
        QVERIFY(syncWait(f.fitness->addImportedActivity(imported)));
        imported.name = "Evening run";
        // The sheet's path, addActivity, replaces the document.
        syncWait(f.fitness->addActivity(imported));
        QCOMPARE(f.read("fitness_activities/W3").value("name").toString(), QString("Evening run"));
    }

    // A refresh before any profile is loaded imports nothing and does not
    // hold the next import off for a minute.
    void importWaitsForAProfile()
    {
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {}, {QJsonObject{{"id", "W1"}, {"kind", "Running"}, {"start", -0.5}, {"end", -0.49}, {"kcal", 120}}}));
        // Started without a profile: access exists, but neither an import nor a sync time happens.
        f.start(false);
        QVERIFY(f.health->isAuthorized());
        QCOMPARE(f.source->workoutImports, 0);
        QVERIFY(!f.health->lastWorkoutSync());
        f.signUp();
        f.writeProfile(f.uid);
        QTRY_VERIFY(f.user->hasProfile());
        // With the profile loaded, this refresh imports at once, since the skipped one left no
        // sync time.
        syncWait(f.health->updateHealthData());
        QTRY_COMPARE(activities().size(), 1);
        QCOMPARE(f.read("fitness_activities/W1").value("userId").toString(), f.uid);
    }

    // At most one import a minute, and refreshes run one at a time.
    void importOnceAMinuteUnderTheLock()
    {
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {}, {QJsonObject{{"id", "W1"}, {"kind", "Running"}, {"start", -0.5}, {"end", -0.49}, {"kcal", 120}}}));
        f.start();
        // Start-up imported once.
        QCOMPARE(f.source->workoutImports, 1);
        // Cleared, so the printed counts below cover only this slot's refreshes.
        printedLines().clear();
        // 28 seconds (59 − 31) pass, which keeps the last import too recent.
        Clock::advance(59 * 1000 - 31 * 1000);
        syncWait(f.health->updateHealthData());
        QTRY_COMPARE(HealthFixture::printed("Skipping workout sync - last sync was too recent"), 1);
        QCOMPARE(f.source->workoutImports, 1);
        // Two seconds more, after which the next refresh imports again.
        Clock::advance(2 * 1000);
        // Two refreshes queued at once: both import, one after the other
        // (each read well within its time limit).
        HealthService::Waits waits = HealthFixture::shortWaits();
        // A 5 s limit leaves the 400 ms reads comfortably within it.
        waits.workoutFetchMs = 5000;
        f.health->setWaits(waits);
        f.source->setLatency(FileHealthSource::Samples, 400);
        syncWait(f.health->updateHealthData());
        syncWait(f.health->updateHealthData());
        // Both queued refreshes complete, making three imports in all, never more than one at a
        // time.
        QTRY_COMPARE(HealthFixture::printed("Workout sync completed successfully"), 2);
        QCOMPARE(f.source->workoutImports, 3);
        QCOMPARE(f.source->mostImportsAtOnce, 1);
        // The repeated imports still leave one activity.
        QCOMPARE(activities().size(), 1);

        // A workout deleted in the app comes back while it is within the week.
        syncWait(f.users.activities->deleteFitnessActivity("W1"));
        // Deleted in the app, the document is gone.
        QCOMPARE(activities().size(), 0);
        // Past the minute, so the next refresh imports again.
        Clock::advance(61 * 1000);
        f.source->setLatency(FileHealthSource::Samples, 0);
        syncWait(f.health->updateHealthData());
        QTRY_COMPARE(activities().size(), 1);
    }

    // ------------------------------------------------------------ training log door

    void stepsThroughTheTrainingLog()
    {
        const QDate day = today().addDays(-3);
        HealthFixture::writeHealth(HealthFixture::healthFile(
            {HealthFixture::stepSample(day.startOfDay(Clock::zone()).addSecs(3600), 30, 2500)}, {}, "", "honest"));
        f.start();
        QVERIFY(!f.fitness->hasStepsPermission());
        // Without permission the controller answers 0 and starts no read.
        QCOMPARE(f.fitness->getStepsForDate(dayKey(day)), 0);
        QCOMPARE(hkReads(), 0);

        HealthFixture::writeHealth(HealthFixture::healthFile(
            {HealthFixture::stepSample(day.startOfDay(Clock::zone()).addSecs(3600), 30, 2500)}, {}, "granted", "honest"));
        f.source->reload();
        // The check picks up the granted access from the reloaded file.
        syncWait(f.health->checkGranularPermissions());
        QVERIFY(f.fitness->hasStepsPermission());
        // The late count should land with a stepsChanged signal.
        QSignalSpy landed(f.fitness, &FitnessController::stepsChanged);
        const int before = hkReads();
        QCOMPARE(f.fitness->getStepsForDate(dayKey(day)), 0); // a read starts
        // Retried until the read's count lands in the controller.
        QTRY_COMPARE(f.fitness->getStepsForDate(dayKey(day)), 2500);
        QVERIFY(landed.count() >= 1);
        QCOMPARE(hkReads() - before, 1); // the cached count starts no read
        // A malformed day key gives 0.
        QCOMPARE(f.fitness->getStepsForDate("2026-3"), 0);
    }

    // The 30-minute refresh runs even when access comes after the controller;
    // each tick refreshes only with access.
    void refreshTimerAlwaysRuns()
    {
        HealthFixture::writeHealth(HealthFixture::healthFile({}, {}, QString()));
        f.start();
        // Access is missing at start, yet the refresh timer must already run.
        QVERIFY(!f.health->isAuthorized());
        QVERIFY(f.fitness->healthRefreshRunning());
        // A refresh, once started, prints at once; without access none starts.
        const auto refreshes = [] {
            return HealthFixture::printed("Last workout sync") + HealthFixture::printed("Health data update skipped");
        };
        const int before = refreshes();
        // A tick without access starts nothing.
        f.fitness->healthRefreshTick();
        QCOMPARE(refreshes(), before);
        // Not a single import has run yet.
        QCOMPARE(f.source->workoutImports, 0);

        HealthFixture::writeHealth(HealthFixture::healthFile());
        f.source->reload();
        // The check picks up the granted access.
        syncWait(f.health->checkGranularPermissions());
        QTRY_VERIFY(f.health->isAuthorized());
        // With access, a tick refreshes, and the refresh imports.
        f.fitness->healthRefreshTick();
        QTRY_COMPARE(f.source->workoutImports, 1);
    }
};

// QtTest's main runs every private slot, with init and cleanup around each.
QTEST_MAIN(HealthServiceTest)
#include "test_health_service.moc"

// The host window's model: one entry per kind, rebuilt on the reload channel
// and after a water tap; taps reach the running app or start it.

#include "WidgetFormat.h"
#include "WidgetHost.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "facility/AppInstance.h"
#include "facility/Clock.h"
#include "store/WidgetReload.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Drives WidgetHost against a temporary data folder while Clock is pinned to a fixed Riyadh
// evening. The tests check the host's cards, the reload time of each kind, rebuilds on the reload
// channel and after water taps, and how a tapped link reaches the app or starts it. Each test gets
// a fresh QTemporaryDir in init, and cleanup undoes the fixed clock so no later test sees it.
const QTimeZone kZone("Asia/Riyadh");
const QDateTime kNow(QDate(2026, 12, 14), QTime(21, 30), kZone);
} // namespace

class TestWidgetHost : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;

    QString folder() const { return WidgetStore::folder(dir->path()); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        Clock::setZone(kZone);
        // The clock is fixed before each host is built, so the reloadAt times derive from kNow.
        Clock::setFixed(kNow);
    }
    void cleanup() { Clock::reset(); }

    void entriesAndReloadDates()
    {
        WidgetHost host({dir->path(), {}});
        // The expected total is twelve cards, counted in five groups.
        QCOMPARE(host.cards().size(), 5 + 2 + 2 + 1 + 2);
        // With an empty store, the calorie record still carries a goal of 2000.
        QCOMPARE(host.record("NalvoCalorieWidget").value<NalvoData>().goal, 2000);
        QCOMPARE(host.reloadAt("NalvoWaterWidget"), WidgetFormat::nextDailyRefresh(kNow, kZone));
        // QuickLog reloads one hour after now, not at the daily 00:05.
        QCOMPARE(host.reloadAt("NalvoQuickLogWidget"), kNow.addSecs(3600));
    }

    // Only the kind the channel names is rebuilt.
    void reloadsAKindOnTheChannel()
    {
        WidgetHost host({dir->path(), {}});
        QSignalSpy reloaded(&host, &WidgetHost::kindReloaded);
        QVERIFY(WidgetStore::open(dir->path())->set({{"caloriesConsumed", 900}, {"lang", "en"}}));
        QVERIFY(WidgetReload::reload(folder(), WidgetReload::kCalorie));
        // The rebuild happens after the channel fires rather than at once, hence QTRY; the record
        // must pick up the 900 just stored.
        QTRY_COMPARE(host.record("NalvoCalorieWidget").value<NalvoData>().consumed, 900);
        QCOMPARE(reloaded.size(), 1);
        // The store now says "en", yet QuickLog still reads as Arabic, which shows it was not
        // rebuilt.
        QVERIFY(host.record("NalvoQuickLogWidget").value<QuickLogData>().isArabic);
    }

    void aWaterTapRaisesTheTotalAtOnce()
    {
        WidgetHost host({dir->path(), {}});
        QSignalSpy logged(&host, &WidgetHost::waterLogged);
        host.logWater(250);
        host.logWater(500);
        QTRY_COMPARE(logged.size(), 2);
        // 250 + 500 = 750, visible without any reload on the channel.
        QTRY_COMPARE(host.record("NalvoWaterWidget").value<WaterData>().consumed, 750);
    }

    void tapsReachTheRunningApp()
    {
        AppInstance app;
        QVERIFY(app.listen(dir->path()));
        QSignalSpy received(&app, &AppInstance::linkReceived);
        // The app path given does not exist, so the links can only arrive through the listening
        // instance.
        WidgetHost host({dir->path(), QStringLiteral("/nonexistent/nalvo")});
        host.open(QStringLiteral("nalvo://open?go=timeline"));
        host.open(QString());
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received[0][0].toString(), QStringLiteral("nalvo://open?go=timeline"));
        // An empty link is forwarded too, as an empty string.
        QCOMPARE(received[1][0].toString(), QString()); // forward only
    }

    void aTapStartsTheAppWhenNoneRuns()
    {
        const QString runner = dir->filePath(QStringLiteral("runner.sh"));
        const QString started = dir->filePath(QStringLiteral("started"));
        QFile script(runner);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script writes its arguments to a file, so the test can see how the app was started.
        script.write("#!/bin/sh\necho \"$@\" > " + started.toUtf8() + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(WidgetHost::openInApp(dir->path(), runner, QStringLiteral("nalvo://log?method=describe")));
        const auto args = [&] {
            QFile out(started);
            return out.open(QIODevice::ReadOnly) ? out.readAll().trimmed() : QByteArray();
        };
        // The app must be started with --data-dir and the folder, then the link; the file is
        // polled because the script runs on its own.
        QTRY_COMPARE(args(), ("--data-dir " + dir->path() + " nalvo://log?method=describe").toUtf8());
    }
};

QTEST_GUILESS_MAIN(TestWidgetHost)
#include "test_widget_host.moc"

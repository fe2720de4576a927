// The widget program from the command line, where no display is set (a
// script, a shortcut, a session without a window system): what draws no
// window runs, and the host window, which needs one, says so and ends
// instead of aborting.

#include "WidgetFormat.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "facility/FileLock.h"
#include "store/WaterQueue.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

class TestWidgetProgram : public QObject {
    Q_OBJECT

private slots:
    void withoutADisplay_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("display");   // DISPLAY, where one is set
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");      // part of what it prints
        QTest::addColumn<qint64>("water");      // today's total in the shared store after it

        QTest::newRow("water logged") << QStringList{"--log-water", "250"} << "" << 0 << "" << qint64(250);
        QTest::newRow("water logged, amount after =") << QStringList{"--log-water=300"} << "" << 0 << "" << qint64(300);
        QTest::newRow("water out of range") << QStringList{"--log-water", "9000"} << "" << 2 << "9000 ml was not logged"
                                            << qint64(0);
        QTest::newRow("water not a number") << QStringList{"--log-water", "lots"} << "" << 2 << "a whole number"
                                            << qint64(0);
        QTest::newRow("help") << QStringList{"--help"} << "" << 0 << "--log-water <ML>" << qint64(0);
        QTest::newRow("a widget drawn") << QStringList{"--render", "water", "--family", "small", "--out", "{dir}/water.png"}
                                        << "" << 0 << "wrote" << qint64(0);
        QTest::newRow("the host window") << QStringList{} << "" << 1 << "needs a display" << qint64(0);
        QTest::newRow("the host window to its first frame")
            << QStringList{"--exit-on-first-frame"} << "" << 1 << "needs a display" << qint64(0);
        QTest::newRow("the host window, display gone") << QStringList{} << ":987" << 1
                                                       << "could not open the window system (DISPLAY=:987" << qint64(0);
    }
    void withoutADisplay()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, display);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(qint64, water);
        QTemporaryDir dir;
        for (QString &arg : args) arg.replace(QLatin1String("{dir}"), dir.path());

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(QString::fromLatin1(name));
        if (!display.isEmpty()) env.insert(QStringLiteral("DISPLAY"), display);
        QProcess program;
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(NALVO_WIDGET_PROGRAM), QStringList{"--data-dir", dir.path()} + args);
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(out)); // no abort, no crash
        QVERIFY2(program.exitCode() == exitCode, qPrintable(out));
        QVERIFY2(out.contains(said), qPrintable(out));

        const auto store = WidgetStore::open(dir.path());
        QVERIFY(store);
        QCOMPARE(store->integer(QStringLiteral("waterConsumedMl")).value_or(0), water);
        if (water) QCOMPARE(store->text(QStringLiteral("waterDate")).value_or(QString()), WidgetFormat::todayKey(Clock::now()));
        if (args.contains(QLatin1String("--render"))) QVERIFY(QFileInfo(dir.filePath("water.png")).size() > 0);
    }

    // The water action finds the shared store's lock file as a tap killed
    // while it held the lock left it, or held by a live process. Only a live
    // holder keeps the water out, and the refusal names it.
    void waterBesideALockFile_data()
    {
        QTest::addColumn<QByteArray>("left");   // what the lock file holds
        QTest::addColumn<bool>("held");         // by this process, alive
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("said");
        QTest::addColumn<qint64>("water");
        const QString holder = QStringLiteral("held by test_widget_program, pid %1").arg(QCoreApplication::applicationPid());
        QTest::newRow("empty, left by a killed tap") << QByteArray() << false << 0 << "" << qint64(250);
        QTest::newRow("naming a tap that has ended") << QByteArray("2147483646\nNalvoWidgetExtension\n\n") << false << 0
                                                     << "" << qint64(250);
        QTest::newRow("held by a live process") << QByteArray() << true << 1 << holder << qint64(0);
    }
    void waterBesideALockFile()
    {
        QFETCH(QByteArray, left);
        QFETCH(bool, held);
        QFETCH(int, exitCode);
        QFETCH(QString, said);
        QFETCH(qint64, water);
        QTemporaryDir dir;
        const auto store = WidgetStore::open(dir.path());
        QVERIFY(store);
        FileLock holder(store->filePath() + QStringLiteral(".lock"));
        if (held) {
            QVERIFY(holder.tryLock(0));
        } else {
            QFile lockFile(holder.path());
            QVERIFY(lockFile.open(QIODevice::WriteOnly));
            lockFile.write(left);
        }

        QProcess program;
        program.start(QStringLiteral(NALVO_WIDGET_PROGRAM), {"--data-dir", dir.path(), "--log-water", "250"});
        QVERIFY(program.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(program.readAllStandardOutput() + program.readAllStandardError());
        QVERIFY2(program.exitCode() == exitCode, qPrintable(out));
        QVERIFY2(out.contains(said), qPrintable(out));
        QCOMPARE(store->integer(QStringLiteral("waterConsumedMl")).value_or(0), water);
        QCOMPARE(WaterQueue::read(store->values()).value_or(QJsonArray()).size(), water ? 1 : 0);
        // A lock that was taken over is let go with its file.
        QCOMPARE(QFileInfo::exists(holder.path()), held);
    }

    // Taps in many processes at once while the app imports the queue: every
    // amount lands once, in the import or still queued.
    void tapsAtOnceAreNeitherLostNorTwice()
    {
        constexpr int kTaps = 12;
        QTemporaryDir dir;
        const auto store = WidgetStore::open(dir.path());
        QVERIFY(store);
        std::vector<std::unique_ptr<QProcess>> taps;
        for (int i = 0; i < kTaps; ++i) {
            taps.push_back(std::make_unique<QProcess>());
            taps.back()->start(QStringLiteral(NALVO_WIDGET_PROGRAM), {"--data-dir", dir.path(), "--log-water", "250"});
        }
        int imported = 0;
        const auto importQueue = [&] {
            const auto queue = WaterQueue::read(store->values());
            QVERIFY(queue);
            if (queue->isEmpty()) return;
            QCOMPARE(WaterQueue::remove(*store, *queue), WaterQueue::Removal::Done);
            imported += int(queue->size());
        };
        for (auto &tap : taps) {
            while (tap->state() != QProcess::NotRunning) {
                importQueue();
                tap->waitForFinished(5);
            }
            QCOMPARE(tap->exitCode(), 0);
        }
        importQueue();
        QCOMPARE(imported, kTaps);
    }
};

QTEST_GUILESS_MAIN(TestWidgetProgram)
#include "test_widget_program.moc"

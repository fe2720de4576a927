// The widget program from the command line, where no display is set (a
// script, a shortcut, a session without a window system): what draws no
// window runs, and the host window, which needs one, says so and ends
// instead of aborting.

#include "WidgetFormat.h"
#include "WidgetStore.h"
#include "facility/Clock.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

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
};

QTEST_GUILESS_MAIN(TestWidgetProgram)
#include "test_widget_program.moc"

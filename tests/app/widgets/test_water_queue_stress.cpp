/*
 * Runs a separate writer program that appends a given number of entries to the widget queue in the
 * fixture's folder, while the test imports in a loop until that program exits. One more import
 * then catches any entries appended after the last loop pass. The test checks four things: the
 * queue ends empty, exactly that many water documents exist, more than one import overlapped the
 * appends, and no error was logged.
 */
#include "WidgetFixture.h"

#include <QProcess>

// The widget's intent (another process) appends while the app imports again
// and again: every entry becomes exactly one water document.
class TestWaterQueueStress : public QObject, WidgetFixture {
    Q_OBJECT
private slots:
    void init() { open(); }
    void cleanup() { close(); }

    void everyEntryOnce()
    {
        const int count = 150;
        QProcess writer;
        writer.start(QStringLiteral(NALVO_QUEUE_WRITER), {folder(), QString::number(count)});
        QVERIFY(writer.waitForStarted());
        int imports = 0;
        while (writer.state() != QProcess::NotRunning) {
            QCoro::waitFor(WidgetSync::reconcileWater());
            ++imports;
            QTest::qWait(2);
        }
        QCOMPARE(writer.exitCode(), 0);
        QCoro::waitFor(WidgetSync::reconcileWater());
        QCOMPARE(queued(), "[]");
        const QStringList docs = waterDocuments();
        QCOMPARE(docs.size(), count);
        QVERIFY2(imports > 1, "the imports should overlap the appends");
        QCOMPARE(linesStartingWith("WidgetSync.reconcileWater error").size(), 0);
    }
};

QTEST_MAIN(TestWaterQueueStress)
#include "test_water_queue_stress.moc"

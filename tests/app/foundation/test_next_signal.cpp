#include "facility/NextSignal.h"

#include <QCoroTask>
#include <QtTest>

class Pinger : public QObject {
    Q_OBJECT
signals:
    void ping();
    void pong();
};

// Waiting for a signal that is emitted again before its first queued call
// arrives (the water import's "finished" is such a signal).
class TestNextSignal : public QObject {
    Q_OBJECT
private slots:
    // Two emissions queued before the loop turns wake the waiter once: the
    // second neither resumes the coroutine where it waits next nor reads the
    // frame its first wait left.
    void twoEmissionsWakeTheWaiterOnce()
    {
        Pinger pinger;
        int stage = 0;
        auto waiting = [](Pinger *p, int *stage) -> QCoro::Task<void> {
            NextSignal ping(p, &Pinger::ping);
            co_await ping;
            *stage = 1;
            NextSignal pong(p, &Pinger::pong);
            co_await pong;
            *stage = 2;
        }(&pinger, &stage);
        emit pinger.ping();
        emit pinger.ping();
        QTRY_COMPARE(stage, 1);
        QCoreApplication::processEvents();
        QCOMPARE(stage, 1); // still waiting for the pong
        emit pinger.pong();
        QTRY_COMPARE(stage, 2);
        QVERIFY(waiting.isReady());
    }

    // The time limit wakes the waiter when the signal does not come; the
    // emission queued after it finds nobody.
    void theLimitWakesOnceWithoutTheSignal()
    {
        Pinger pinger;
        int stage = 0;
        auto waiting = [](Pinger *p, int *stage) -> QCoro::Task<void> {
            {
                NextSignal ping(p, &Pinger::ping, std::chrono::milliseconds(10));
                co_await ping;
            }
            *stage = 1;
            NextSignal pong(p, &Pinger::pong);
            co_await pong;
            *stage = 2;
        }(&pinger, &stage);
        QTRY_COMPARE(stage, 1);
        emit pinger.ping();
        QCoreApplication::processEvents();
        QCOMPARE(stage, 1);
        emit pinger.pong();
        QTRY_COMPARE(stage, 2);
        QVERIFY(waiting.isReady());
    }
};

QTEST_MAIN(TestNextSignal)
#include "test_next_signal.moc"

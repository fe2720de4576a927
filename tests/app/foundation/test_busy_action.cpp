/*
 * Drives runBusy through success and failure, with the owner either kept or destroyed while the
 * work is in flight. It checks the returned result, the sequence of busy flags, and which of the
 * failed and done callbacks ran. The work coroutine suspends on a Gate signal, so the test can
 * drop the owner first and only then let the work finish through a zero-delay timer.
 */
#include "utils/BusyAction.h"

#include <QCoroSignal>
#include <QtTest>

#include <memory>
#include <stdexcept>

// A write that ends when the test says so.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

class TestBusyAction : public QObject {
    Q_OBJECT
private slots:
    void runBusy_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("ownerGone");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QList<bool>>("busySteps");
        QTest::addColumn<bool>("told");
        QTest::addColumn<bool>("done");
        QTest::newRow("success") << false << false << true << QList<bool>{true, false} << false << true;
        QTest::newRow("failure") << true << false << false << QList<bool>{true, false} << true << false;
        // Once the owner is gone, only the opening busy=true is reported and done never runs. The
        // result still follows the work, and failures still reach failed.
        QTest::newRow("success, page gone") << false << true << true << QList<bool>{true} << false << false;
        QTest::newRow("failure, page gone") << true << true << false << QList<bool>{true} << true << false;
    }
    void runBusy()
    {
        QFETCH(bool, fails);
        QFETCH(bool, ownerGone);
        auto owner = std::make_unique<QObject>();
        Gate gate;
        QList<bool> busySteps;
        bool told = false, done = false, busyWhileWorking = false;
        // Declares the warning that the failure path must log: the log prefix followed by the
        // exception text. QTest fails the row if this warning never appears.
        if (fails) QTest::ignoreMessage(QtWarningMsg, "Saving failed: disk full");
        auto task = ::runBusy(owner.get(), [&](bool busy) { busySteps.append(busy); },
            [&]() -> QCoro::Task<void> {
                busyWhileWorking = busySteps == QList<bool>{true};
                auto opened = qCoro(&gate, &Gate::opened);
                co_await opened;
                if (fails) throw std::runtime_error("disk full");
            },
            {.logPrefix = "Saving failed: ",
             .failed = [&](const std::exception &e) { told = QByteArray(e.what()) == "disk full"; },
             .done = [&] { done = true; }});
        // Passing here shows that the work body had already begun, with busy set, before runBusy
        // returned.
        QVERIFY(busyWhileWorking);
        if (ownerGone) owner.reset();
        QTimer::singleShot(0, &gate, &Gate::opened);
        QTEST(QCoro::waitFor(task), "result");
        QTEST(busySteps, "busySteps");
        QTEST(told, "told");
        QTEST(done, "done");
    }
};

QTEST_MAIN(TestBusyAction)
#include "test_busy_action.moc"

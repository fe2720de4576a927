#pragma once

// A timer on the event loop that tests can drive by hand: with the manual
// clock on, no time passes by itself and advanceManualClock() fires every
// timer that falls due, in order, as the event loop would.

#include <QObject>
#include <QTimer>

class LoopTimer : public QObject {
    Q_OBJECT
public:
    explicit LoopTimer(QObject *parent = nullptr);
    ~LoopTimer() override;

    void setInterval(int ms) { m_interval = ms; }
    int interval() const { return m_interval; }
    void setSingleShot(bool singleShot) { m_singleShot = singleShot; }
    // (Re)starts: it falls due one interval from now.
    void start();
    void start(int ms);
    void stop();
    bool isActive() const;

    // Tests: the manual clock on or off (off also forgets its time).
    static void useManualClock(bool on);
    static bool manualClock();
    // Moves the manual clock on by `ms`, firing what falls due on the way.
    static void advanceManualClock(qint64 ms);

signals:
    void timeout();

private:
    void fire();
    QTimer m_timer;
    int m_interval = 0;
    bool m_singleShot = false;
    bool m_manualActive = false;
    qint64 m_due = 0;
};

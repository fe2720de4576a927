#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A one-shot (or repeating) timer whose due instant is read on the app's
// Clock, so a test that fixes and advances the clock can fire it at once
// with fireIfDue() instead of waiting.
class ClockTimer : public QObject {
    Q_OBJECT
public:
    explicit ClockTimer(std::function<void()> onFire, QObject *parent = nullptr);

    void start(int ms, bool repeat = false);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    qint64 dueAtMs() const { return m_dueAtMs; } // 0 while stopped
    // Fires now when the clock has reached the due instant; true when it fired.
    bool fireIfDue();

private:
    void fire();
    std::function<void()> m_onFire;
    QTimer m_timer;
    qint64 m_dueAtMs = 0;
    int m_intervalMs = 0;
};

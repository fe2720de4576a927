#pragma once

#include <QObject>

// The app's life cycle as the app code sees it: resumed (in front) or paused.
class AppLifecycle : public QObject {
    Q_OBJECT
public:
    enum State { Resumed, Paused };
    Q_ENUM(State)
    static AppLifecycle *instance();
    State state() const { return m_state; }
    // Follows the application's state; tests and the runner can drive it too.
    void setState(State state);
signals:
    void stateChanged(AppLifecycle::State state);
    void resumed();
private:
    explicit AppLifecycle(QObject *parent = nullptr);
    State m_state = Resumed;
};

/*
 * Keeps one process-wide life-cycle object that follows the GUI application: active becomes
 * Resumed, any other state Paused. setState signals only on a real change, and emits resumed only
 * when entering Resumed.
 */
#include "facility/AppLifecycle.h"

#include <QGuiApplication>

AppLifecycle *AppLifecycle::instance()
{
    static AppLifecycle *s = new AppLifecycle();
    return s;
}

AppLifecycle::AppLifecycle(QObject *parent) : QObject(parent)
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
            setState(s == Qt::ApplicationActive ? Resumed : Paused);
        });
    }
}

void AppLifecycle::setState(State state)
{
    if (state == m_state) return;
    m_state = state;
    emit stateChanged(state);
    if (state == Resumed) emit resumed();
}

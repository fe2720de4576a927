/*
 * Keeps one process-wide ChromeAccess pointed at the ChromeController the registry currently
 * holds. The init hook makes a controller the followed one, and its close hook drops it. The
 * access forwards reads and writes to that controller and re-emits its changes as changed.
 */
#include "controllers/ChromeController.h"

void ChromeController::onInit() { ChromeAccess::instance()->follow(this); }

void ChromeController::onClose() { ChromeAccess::instance()->forget(this); }

void ChromeController::setNavHidden(bool hidden)
{
    // Emitting only on a real change keeps bindings from reevaluating for nothing.
    if (hidden == m_navHidden) return;
    m_navHidden = hidden;
    emit navHiddenChanged();
}

ChromeAccess *ChromeAccess::instance()
{
    // Created once and never deleted, so it lives for the whole process.
    static ChromeAccess *access = new ChromeAccess;
    return access;
}

void ChromeAccess::setNavHidden(bool hidden)
{
    if (m_current) m_current->setNavHidden(hidden);
}

void ChromeAccess::forget(ChromeController *chrome)
{
    if (chrome == m_current) follow(nullptr);
}

void ChromeAccess::follow(ChromeController *now)
{
    if (now == m_current) return;
    // Detach from the old controller so its signals and its destroyed lambda no longer reach this
    // object.
    if (m_current) disconnect(m_current, nullptr, this, nullptr);
    m_current = now;
    if (now) {
        connect(now, &ChromeController::navHiddenChanged, this, &ChromeAccess::changed);
        // Gone without a close hook (tests reset the registry): just forget it.
        connect(now, &QObject::destroyed, this, [this] {
            m_current = nullptr;
            emit changed();
        });
    }
    emit changed();
}

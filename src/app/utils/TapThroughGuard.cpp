/*
 * Event filter on the window that tracks the navigator's depth and drops the second press of a
 * quick double tap when a route closed after the first press. A fall in depth sets a flag. Each
 * press checks its time and place against the previous press, decides whether to drop, and clears
 * the flag. Moves and double clicks then follow that decision, and the release or cancel passes it
 * on and ends it.
 */
#include "utils/TapThroughGuard.h"

#include "facility/Navigator.h"

#include <QGuiApplication>
#include <QPointerEvent>
#include <QQuickWindow>
#include <QStyleHints>

void TapThroughGuard::install(QQuickWindow *window)
{
    if (window) new TapThroughGuard(window);
}

TapThroughGuard::TapThroughGuard(QQuickWindow *window) : QObject(window)
{
    Navigator *nav = Navigator::instance();
    m_depth = nav->depth();
    connect(nav, &Navigator::depthChanged, this, [this, nav] {
        // Only a decrease counts as a close; opening more routes leaves the flag as it is.
        if (nav->depth() < m_depth) m_closedSincePress = true;
        m_depth = nav->depth();
    });
    window->installEventFilter(this);
}

bool TapThroughGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        const auto *pointer = static_cast<QPointerEvent *>(event);
        const quint64 at = pointer->timestamp();
        const QPointF place = pointer->points().isEmpty() ? QPointF() : pointer->points().constFirst().scenePosition();
        const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        // A finger's second tap of a double tap lands within about its own width.
        const qreal near = 4.0 * QGuiApplication::styleHints()->startDragDistance();
        // The at >= last check keeps the unsigned subtraction from wrapping. Example: with a 400
        // ms interval and a drag distance of 10, a press 200 ms and 30 px (Manhattan) after the
        // last one is a follow-up, since 30 <= 40.
        const bool followUp = m_lastPress && at >= *m_lastPress && at - *m_lastPress < interval
                              && (place - m_lastPlace).manhattanLength() <= near;
        m_dropping = followUp && m_closedSincePress;
        m_lastPress = at;
        m_lastPlace = place;
        m_closedSincePress = false;
        return m_dropping;
    }
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::TouchUpdate:
        return m_dropping;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        const bool drop = m_dropping;
        m_dropping = false;
        return drop;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

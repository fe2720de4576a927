#include "utils/TapThroughGuard.h"

#include "facility/Navigator.h"

#include <QGuiApplication>
#include <QPointerEvent>
#include <QQuickWindow>
#include <QStyleHints>

TapThroughGuard *TapThroughGuard::install(QQuickWindow *window)
{
    return window ? new TapThroughGuard(window) : nullptr;
}

TapThroughGuard::TapThroughGuard(QQuickWindow *window) : QObject(window)
{
    Navigator *nav = Navigator::instance();
    m_depth = nav->depth();
    connect(nav, &Navigator::depthChanged, this, &TapThroughGuard::routesChanged);
    window->installEventFilter(this);
}

void TapThroughGuard::routesChanged()
{
    const int depth = Navigator::instance()->depth();
    if (depth < m_depth) m_closedSincePress = true;
    m_depth = depth;
}

bool TapThroughGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        const quint64 at = static_cast<QPointerEvent *>(event)->timestamp();
        const auto interval = quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval());
        const bool followUp = m_lastPress && at >= *m_lastPress && at - *m_lastPress < interval;
        m_dropping = followUp && m_closedSincePress;
        m_lastPress = at;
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

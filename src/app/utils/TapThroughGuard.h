#pragma once

#include <QObject>
#include <QPointF>

#include <optional>

class QQuickWindow;

// A tap that closes a page, sheet or dialog must not have its follow-up
// land on what lay beneath: the second tap of a double tap on Save would
// open the tab under the closed page. A press that follows the previous
// press within the double-click interval and at its place (a double tap),
// when a route closed in between, is dropped with the rest of its touch.
// Times are the events' own, so a slow write that closes the page later
// changes nothing, and a quick tap elsewhere is a tap of its own.
class TapThroughGuard : public QObject {
public:
    // Guards `window` for its lifetime (the guard is its child).
    static void install(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TapThroughGuard(QQuickWindow *window);

    int m_depth = 0;
    bool m_closedSincePress = false;
    bool m_dropping = false;
    std::optional<quint64> m_lastPress;
    QPointF m_lastPlace;
};

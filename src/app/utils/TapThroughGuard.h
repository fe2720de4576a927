#pragma once

#include <QObject>

#include <optional>

class QQuickWindow;

// A tap that closes a page, sheet or dialog must not have its follow-up
// land on what lay beneath: the second tap of a double tap on Save would
// open a tab under the closed page. A press that comes within the double
// click interval of the previous press, when a route closed in between,
// is dropped together with the rest of its touch. Times are the events'
// own, so a slow write that closes the page later changes nothing.
class TapThroughGuard : public QObject {
    Q_OBJECT
public:
    // Guards `window` for its lifetime (the guard is its child).
    static TapThroughGuard *install(QQuickWindow *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TapThroughGuard(QQuickWindow *window);
    void routesChanged();

    int m_depth = 0;
    bool m_closedSincePress = false;
    bool m_dropping = false;
    std::optional<quint64> m_lastPress;
};

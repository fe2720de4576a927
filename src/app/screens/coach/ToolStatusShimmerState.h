#pragma once

#include "utils/ClockTimer.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The tool status label's pace: every label once shown stays at least
// minVisibleMs; labels replaced while one waits are never shown; a hide
// waits the same way; a label after nothing shows at once. An empty label is
// none.
class ToolStatusShimmerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(int minVisibleMs READ minVisibleMs WRITE setMinVisibleMs NOTIFY labelChanged)
    Q_PROPERTY(QString shown READ shown NOTIFY shownChanged)
public:
    explicit ToolStatusShimmerState(QObject *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);
    int minVisibleMs() const { return m_minVisibleMs; }
    void setMinVisibleMs(int ms);
    QString shown() const { return m_shown; }
    ClockTimer &timer() { return m_timer; }

signals:
    void labelChanged();
    void shownChanged();

private:
    void _advance();
    void _apply(const QString &label);

    QString m_label;
    QString m_shown;
    qint64 m_shownAtMs = 0;
    bool m_started = false;
    int m_minVisibleMs = 700;
    ClockTimer m_timer;
};

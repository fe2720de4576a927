#pragma once

#include "controllers/ChatController.h"
#include "utils/ClockTimer.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

// Which usage banner shows, and the countdown of the capped one.
class QuotaBannerState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(int kind READ kind NOTIFY changed)
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(QString remaining READ remaining NOTIFY remainingChanged)
public:
    enum Kind { None, Capped, Low };
    Q_ENUM(Kind)
    static Kind kindFor(const std::optional<ChatUsage> &usage);
    // HH:MM:SS, hours beyond 99 keep all their digits.
    static QString format(qint64 ms);

    // In QML: starts once its controllers are set.
    explicit QuotaBannerState(QObject *parent = nullptr);
    // Built in C++: starts at once.
    QuotaBannerState(ChatController *chat, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { wire(); }

    int kind() const;
    int percent() const;
    QString remaining() const { return format(m_remainingMs); }
    ClockTimer &countdown() { return m_countdown; }

signals:
    void changed();
    void remainingChanged();

private:
    // Connects to the controllers and takes the first state.
    void wire();
    void onUsage();
    void tick();

    QPointer<ChatController> m_chat;
    qint64 m_remainingMs = 0;
    ClockTimer m_countdown;
};

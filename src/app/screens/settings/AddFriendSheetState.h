#pragma once

#include "controllers/FriendsController.h"
#include "controllers/UserController.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>

// The add-friend sheet: one username field, checked on send, then the
// request through FriendsController, which closes this sheet on success.
class AddFriendSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(FriendsController *friendships MEMBER m_friends REQUIRED)
    Q_PROPERTY(int routeId MEMBER m_routeId NOTIFY changed)
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    // The key of the field's error after a send, empty when none.
    Q_PROPERTY(QString fieldError READ fieldError NOTIFY changed)
public:
    // The name as it will be sent: trimmed, every "@" removed.
    static QString nameToSend(const QString &text);
    // "settings.enter_username", "settings.cannot_add_self" or empty.
    static QString validate(const QString &text, const QString &ownUsername);

    explicit AddFriendSheetState(QObject *parent = nullptr);
    AddFriendSheetState(UserController *user, FriendsController *friendships, QObject *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool busy() const { return m_busy; }
    QString fieldError() const { return m_fieldError; }

    Q_INVOKABLE void send() { _send(); }
    QCoro::Task<void> _send();

signals:
    void changed();

private:
    QPointer<UserController> m_user;
    QPointer<FriendsController> m_friends;
    int m_routeId = 0;
    QString m_text;
    QString m_fieldError;
    bool m_busy = false;
};

#pragma once

#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "utils/KeyedMapModel.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class UserModel;

// The friends group of the settings screen and the two sheets it opens:
// the username row, adding a friend, the friendships sheet (incoming,
// outgoing, friends) and the removal of a friend. Everything shown comes
// from the profile's and FriendsController's live data; nothing is changed locally.
class FriendsGroupState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(FriendsController *friendships READ friendships WRITE setFriendships REQUIRED)
    Q_PROPERTY(bool hasUsername READ hasUsername NOTIFY changed)
    Q_PROPERTY(QString username READ username NOTIFY changed)
    Q_PROPERTY(QString avatarEmoji READ avatarEmoji NOTIFY changed)
    Q_PROPERTY(int incomingCount READ incomingCount NOTIFY changed)
    Q_PROPERTY(int outgoingCount READ outgoingCount NOTIFY changed)
    Q_PROPERTY(QString manageSubtitleKey READ manageSubtitleKey NOTIFY changed)
    // Rows {key, id, username} in the live query's order, keyed by the request's id.
    Q_PROPERTY(KeyedMapModel *incoming READ incoming CONSTANT)
    Q_PROPERTY(KeyedMapModel *outgoing READ outgoing CONSTANT)
    // Rows {key, id, loaded, name, username, avatar} of the friends flagged true, keyed by their id.
    Q_PROPERTY(KeyedMapModel *friends READ friends CONSTANT)
    Q_PROPERTY(QStringList processing READ processing NOTIFY changed)
public:
    static constexpr const char *addFriendSheet = "qrc:/Nalvo/screens/settings/AddFriendSheet.qml";
    static constexpr const char *friendshipsSheet = "qrc:/Nalvo/screens/settings/FriendshipsSheet.qml";

    static QString manageSubtitleKeyOf(int incoming);
    static QVariantList friendRows(const UserModel *profile, const QMap<QString, UserModel> &friendsData);

    explicit FriendsGroupState(QObject *parent = nullptr);
    FriendsGroupState(UserController *user, FriendsController *friendships, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    FriendsController *friendships() const { return m_friends; }
    void setFriendships(FriendsController *friendships);

    bool hasUsername() const { return !username().isEmpty(); }
    QString username() const;
    QString avatarEmoji() const;
    int incomingCount() const;
    int outgoingCount() const;
    QString manageSubtitleKey() const { return manageSubtitleKeyOf(incomingCount()); }
    KeyedMapModel *incoming() const { return m_incoming; }
    KeyedMapModel *outgoing() const { return m_outgoing; }
    KeyedMapModel *friends() const { return m_friendRows; }
    QStringList processing() const;

    Q_INVOKABLE void openUsernameSheet();
    Q_INVOKABLE void openAddFriend();
    Q_INVOKABLE void openFriendships();
    Q_INVOKABLE void accept(const QString &requestId) { _answer(requestId, QStringLiteral("accepted")); }
    Q_INVOKABLE void reject(const QString &requestId) { _answer(requestId, QStringLiteral("rejected")); }
    Q_INVOKABLE void cancelRequest(const QString &requestId) { _answer(requestId, QStringLiteral("revoke")); }
    Q_INVOKABLE void confirmRemoveFriend(const QString &friendId, const QString &shownName)
    {
        _showRemoveFriendConfirmation(friendId, shownName);
    }

    // True when the service removed the friendship; the outcome is toasted.
    QCoro::Task<bool> removeFriend(QString friendId);

signals:
    void changed();

private:
    void refresh();
    QCoro::Task<void> _answer(QString requestId, QString action);
    QCoro::Task<void> _showRemoveFriendConfirmation(QString friendId, QString shownName);

    QPointer<UserController> m_user;
    QPointer<FriendsController> m_friends;
    KeyedMapModel *m_incoming;
    KeyedMapModel *m_outgoing;
    KeyedMapModel *m_friendRows;
};

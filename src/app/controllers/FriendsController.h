#pragma once

#include "cloud/Database.h"
#include "facility/Registry.h"
#include "models/FriendRequest.h"
#include "models/UserModel.h"
#include "services/FriendRequestClient.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class UserController;

// The signed-in user's friends (the profiles of the profile's friends map)
// and pending friend requests, and the requests sent and answered through
// the backend.
class FriendsController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(QVariantMap friendsData READ friendsDataValue NOTIFY friendsDataChanged)
    Q_PROPERTY(QVariantList incomingRequests READ incomingRequestsValue NOTIFY friendRequestsChanged)
    Q_PROPERTY(QVariantList outgoingRequests READ outgoingRequestsValue NOTIFY friendRequestsChanged)
    Q_PROPERTY(int pendingIncomingRequestsCount READ pendingIncomingRequestsCount NOTIFY friendRequestsChanged)
    Q_PROPERTY(int pendingOutgoingRequestsCount READ pendingOutgoingRequestsCount NOTIFY friendRequestsChanged)
    Q_PROPERTY(QStringList processingRequestIds READ processingRequestIdsValue NOTIFY processingRequestIdsChanged)
public:
    // `profile` gives the friends map and the user's own username.
    explicit FriendsController(UserController *profile, QObject *parent = nullptr);
    ~FriendsController() override;

    void onClose() override;

    const QMap<QString, UserModel> &friendsData() const { return m_friendsData; }
    const QList<FriendRequest> &incomingRequests() const { return m_incomingRequests; }
    const QList<FriendRequest> &outgoingRequests() const { return m_outgoingRequests; }
    int pendingIncomingRequestsCount() const { return int(m_incomingRequests.size()); }
    int pendingOutgoingRequestsCount() const { return int(m_outgoingRequests.size()); }
    Q_INVOKABLE bool isProcessingRequest(const QString &requestId) const { return m_processingRequestIds.contains(requestId); }

    // Reads the profiles of the profile's friends, then says friendsChanged.
    QCoro::Task<void> fetchFriendsData();

    // Sends a request to `username` (every "@" removed). On success closes
    // the sheet `callerRoute` when it is still open and toasts; a failure is
    // toasted and rethrown (CloudFunctions::Failure).
    QCoro::Task<void> sendFriendRequest(QString username, int callerRoute = 0);
    // `action`: "accepted", "rejected" or "revoke". The id is in
    // processingRequestIds while the call runs; failures are toasted and rethrown.
    QCoro::Task<void> handleFriendRequest(FriendRequest request, QString action);
    QCoro::Task<void> cancelFriendRequest(FriendRequest request);

public slots:
    // A profile of `uid` was read: its friends are read again and the pending
    // requests (re)followed.
    void follow(const QString &uid);
    // Stops following and forgets friends and requests; answers still on their way are dropped.
    void clear();

signals:
    void friendsDataChanged();
    void friendRequestsChanged();
    void processingRequestIdsChanged();
    // The profile's friends were read: id -> whether their photo meals are followed.
    void friendsChanged(const QMap<QString, bool> &friends);

private:
    void _setProcessing(const QString &requestId, bool processing);
    QVariantMap friendsDataValue() const;
    QVariantList incomingRequestsValue() const;
    QVariantList outgoingRequestsValue() const;
    QStringList processingRequestIdsValue() const { return QStringList(m_processingRequestIds.cbegin(), m_processingRequestIds.cend()); }

    UserController *m_profile;
    FriendRequestClient m_client;
    quint64 m_generation = 0;
    QMap<QString, UserModel> m_friendsData;
    QList<FriendRequest> m_incomingRequests;
    QList<FriendRequest> m_outgoingRequests;
    QSet<QString> m_processingRequestIds;
    cloud::ListenerRegistration m_incomingListener;
    cloud::ListenerRegistration m_outgoingListener;
};

#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

// The backend's friend-request calls, made as the signed-in user with the ID
// token. A failure throws CloudFunctions::Failure with the text to show.
class FriendRequestClient {
public:
    // Sends a request from `fromUsername` to `toUsername` (every "@" removed).
    // Throws "Username not set" when `fromUsername` is empty.
    QCoro::Task<void> send(QString fromUsername, QString toUsername) const;
    // `action`: "accepted", "rejected" or "revoke". Returns the answer's
    // message, empty when it has none.
    QCoro::Task<QString> process(QString requestId, QString action) const;

    // The body of a send, keys in the service's order.
    static QByteArray sendBody(const QString &uid, const QString &token, const QString &fromUsername,
                               const QString &toUsername);

private:
    // The signed-in user's ID token, not forced; throws "User not authenticated".
    static QCoro::Task<QString> idToken();
};

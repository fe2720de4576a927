#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

#include <QCoroTask>

// The app's view of the signed-in account over the local cloud's Auth.
namespace Session {

// Whether an account service is there to ask (its state is then known).
bool isAvailable();
// The signed-in user's id, empty when nobody is signed in.
QString currentUid();
// Calls `listener` with the current uid (empty when signed out) from the
// event loop, then on every change, for as long as `context` lives.
void listen(QObject *context, std::function<void(const QString &uid)> listener);
QCoro::Task<void> signOut();
// The signed-in user's ID token, not forcing a refresh; empty when nobody is
// signed in or no token comes back.
QCoro::Task<QString> idToken();
// Updates one field of users/<uid>; throws cloud::Error on failure.
QCoro::Task<void> updateProfileField(QString uid, QString field, QVariant value);

} // namespace Session

/*
 * Thin wrappers over the cloud Auth singleton and the database for the signed-in account. Each
 * Auth call first checks that the Auth instance exists, and otherwise yields an empty uid or
 * token, or does nothing.
 */
#include "utils/Session.h"

#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "utils/CloudAccess.h"

namespace Session {

bool isAvailable() { return cloud::Auth::instance() != nullptr; }

QString currentUid()
{
    auto *auth = cloud::Auth::instance();
    if (!auth) return {};
    const auto user = auth->currentUser();
    return user ? user->uid : QString();
}

void listen(QObject *context, std::function<void(const QString &uid)> listener)
{
    auto *auth = cloud::Auth::instance();
    if (!auth) return;
    // The listener is moved into the callback, which maps a missing user to an empty uid, so
    // callers get one string for both signed in and signed out.
    auth->listenAuthState(context, [listener = std::move(listener)](const std::optional<cloud::User> &user) {
        listener(user ? user->uid : QString());
    });
}

QCoro::Task<void> signOut()
{
    if (auto *auth = cloud::Auth::instance()) {
        auto task = auth->signOut();
        co_await task;
    }
}

QCoro::Task<QString> idToken()
{
    auto *auth = cloud::Auth::instance();
    if (!auth || !auth->currentUser()) co_return QString();
    // Any std::exception from the token read becomes an empty token rather than an error.
    try {
        auto tokenRead = auth->getIdToken(false);
        const QString token = co_await tokenRead;
        co_return token;
    } catch (const std::exception &) {
        co_return QString();
    }
}

QCoro::Task<void> updateProfileField(QString uid, QString field, QVariant value)
{
    cloud::Database *db = database();
    QVariantMap fields;
    fields.insert(field, value);
    const QString path = QString::fromLatin1("users/") + uid;
    const cloud::DocumentReference ref = db->doc(path);
    auto task = ref.update(fields);
    co_await task;
}

} // namespace Session

/*
 * Keeps the signed-in user's friend profiles and pending friend requests, and sends or answers
 * requests through the backend. follow() rereads the friend profiles and opens two live queries on
 * pending `friendRequests`: one for requests addressed to the user and one for requests the user
 * sent. Each query replaces its own list and emits friendRequestsChanged. The counter m_generation
 * is shared by the streams and the profile loop: clear() raises it, and any callback or loop that
 * captured the older value stops writing. Request calls toast any failure and rethrow it as
 * CloudFunctions::Failure.
 */
#include "controllers/FriendsController.h"

#include "controllers/FollowedRecords.h"
#include "controllers/UserController.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "utils/VariantList.h"
#include "services/AppToast.h"

#include <QPointer>

namespace {
// Looks the Latin-1 key up in AppTranslations, so call sites can pass plain string literals.
QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }
} // namespace

FriendsController::FriendsController(UserController *profile, QObject *parent) : QObject(parent), m_profile(profile) {}

FriendsController::~FriendsController()
{
    m_incomingListener.remove();
    m_outgoingListener.remove();
}

// Stops both streams but leaves m_generation and the lists alone, so the last lists stay readable.
void FriendsController::onClose()
{
    m_incomingListener.remove();
    m_outgoingListener.remove();
}

void FriendsController::follow(const QString &uid)
{
    // The task is not awaited, so the streams below are reopened while the profiles are still
    // being read.
    fetchFriendsData();
    cloud::Database *db = cloud::Database::instance();
    // With no database, the old streams are not removed and the lists keep their content.
    if (!db) return;
    QPointer<FriendsController> self(this);
    // The captured generation makes wanted() false after a clear(), so a stream that is still
    // delivering drops its snapshots.
    const quint64 generation = m_generation;
    // The by-reference capture is only used while follow() runs; the stream callbacks themselves
    // capture only self, generation and incoming.
    const auto pending = [&](const QString &field, bool incoming) {
        return followRecords<FriendRequest>(
            db->collection(QStringLiteral("friendRequests"))
                .whereEqualTo(field, uid)
                .whereEqualTo(QStringLiteral("status"), QStringLiteral("pending")),
            incoming ? QStringLiteral("incoming friend requests") : QStringLiteral("outgoing friend requests"),
            [self, generation] { return self && self->m_generation == generation; },
            [self, incoming](QList<FriendRequest> requests) {
                (incoming ? self->m_incomingRequests : self->m_outgoingRequests) = std::move(requests);
                // Both directions share one signal, so a listener rereads both lists.
                emit self->friendRequestsChanged();
            });
    };
    // The old registrations are removed before the new ones are stored, so repeated follow() calls
    // leave one stream per direction.
    m_incomingListener.remove();
    m_outgoingListener.remove();
    m_incomingListener = pending(QStringLiteral("to_user_id"), true);
    m_outgoingListener = pending(QStringLiteral("from_user_id"), false);
}

void FriendsController::clear()
{
    // Raised first, so a stream or profile read that is still in flight cannot refill the lists
    // cleared below.
    ++m_generation;
    m_incomingListener.remove();
    m_outgoingListener.remove();
    m_incomingRequests.clear();
    m_outgoingRequests.clear();
    m_friendsData.clear();
    emit friendRequestsChanged();
    emit friendsDataChanged();
}

QCoro::Task<void> FriendsController::fetchFriendsData()
{
    // With no profile, nothing is read and friendsChanged is not emitted.
    if (!m_profile || !m_profile->userModel()) co_return;
    QPointer<FriendsController> self(this);
    QPointer<UserController> profile(m_profile);
    const quint64 generation = m_generation;
    // The ids are copied now, so changes to the friends map during the loop are not picked up.
    const QStringList ids = m_profile->userModel()->friendIds();
    try {
        // An exception from here or from any read ends the loop with a warning, and profiles
        // already inserted stay.
        cloud::Database *db = database();
        for (const QString &id : ids) {
            auto read = db->doc(QStringLiteral("users/") + id).get();
            // Reads run one after another, so profiles arrive in id order with one signal each.
            const cloud::DocumentSnapshot snap = co_await read;
            // After each await the controller may have been destroyed or cleared; either way no
            // further inserts happen.
            if (!self || self->m_generation != generation) co_return;
            // A missing user document is skipped, and any entry already held for that id is kept.
            if (!snap.exists()) continue;
            self->m_friendsData.insert(id, UserModel::fromFirestore(id, snap.data()));
            emit self->friendsDataChanged();
        }
        if (!self || !profile || !profile->userModel()) co_return;
        emit self->friendsChanged(profile->userModel()->friends);
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error fetching friends data: ") + errorText(e);
    }
}

QCoro::Task<void> FriendsController::sendFriendRequest(QString username, int callerRoute)
{
    QString failure;
    try {
        const QString own = m_profile && m_profile->userModel() ? m_profile->userModel()->usernameText() : QString();
        auto sending = m_client.send(own, username);
        co_await sending;
        // Only the sheet that asked closes, and only while it is open.
        Navigator *nav = Navigator::instance();
        // A callerRoute of 0 means there is no sheet to close.
        if (callerRoute != 0 && nav->contains(callerRoute)) nav->close(callerRoute);
        AppToast::success(trKey("common.done"), trKey("user.friendRequestSent"));
        co_return;
    } catch (const CloudFunctions::Failure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    AppToast::error(trKey("common.error"), failure);
    // The original exception type is replaced, so callers only ever catch CloudFunctions::Failure.
    throw CloudFunctions::Failure(failure);
}

void FriendsController::_setProcessing(const QString &requestId, bool processing)
{
    // Returns when nothing would change, so setting true twice emits only once.
    if (processing == m_processingRequestIds.contains(requestId)) return;
    if (processing) m_processingRequestIds.insert(requestId);
    else m_processingRequestIds.remove(requestId);
    emit processingRequestIdsChanged();
}

QCoro::Task<void> FriendsController::handleFriendRequest(FriendRequest request, QString action)
{
    QPointer<FriendsController> self(this);
    _setProcessing(request.id, true);
    std::optional<QString> failure;
    try {
        auto processing = m_client.process(request.id, action);
        const QString answered = co_await processing;
        QString message;
        // Known actions get fixed texts; any other action shows the backend's answer, or a generic
        // text when that answer is empty.
        if (action == QLatin1String("accepted"))
            message = AppTranslations::tr(QStringLiteral("user.friendAdded"), {{QStringLiteral("username"), request.fromUsername}});
        else if (action == QLatin1String("rejected"))
            message = trKey("user.friendRequestRejected");
        else if (action == QLatin1String("revoke"))
            message = trKey("user.friendRequestCancelled");
        else
            message = answered.isEmpty() ? trKey("user.requestUpdated") : answered;
        AppToast::success(trKey("common.done"), message);
    } catch (const CloudFunctions::Failure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    // The id is released on success and on failure, but only if the controller outlived the call.
    if (self) self->_setProcessing(request.id, false);
    if (!failure) co_return;
    AppToast::error(trKey("common.error"), *failure);
    throw CloudFunctions::Failure(*failure);
}

QCoro::Task<void> FriendsController::cancelFriendRequest(FriendRequest request)
{
    auto handle = handleFriendRequest(std::move(request), QStringLiteral("revoke"));
    co_await handle;
}

QVariantMap FriendsController::friendsDataValue() const
{
    QVariantMap out;
    // Keyed by user id, with each profile wrapped in a QVariant for QML.
    for (auto it = m_friendsData.cbegin(); it != m_friendsData.cend(); ++it) out.insert(it.key(), QVariant::fromValue(it.value()));
    return out;
}

QVariantList FriendsController::incomingRequestsValue() const { return toVariantList(m_incomingRequests); }

QVariantList FriendsController::outgoingRequestsValue() const { return toVariantList(m_outgoingRequests); }

/*
 * Builds the friends section's display data from the signed-in profile and the friendship
 * controller, and runs the request and removal actions. setUser and setFriendships swap the source
 * object, rewire its change signals to refresh and call refresh at once. refresh rebuilds the
 * incoming, outgoing and friend row models from scratch and emits changed, so each property read
 * afterwards reflects the controllers' current state. Answering a request goes through the
 * controller after the request is found again by id. Removing a friend first asks for
 * confirmation, then calls the backend with the session's uid and token and reports the outcome in
 * a toast.
 */
#include "screens/settings/FriendsGroupState.h"

#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "widgets/ConfirmDialog.h"
#include "screens/settings/SettingsScreenState.h"
#include "services/BackendClient.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/Avatar.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

namespace {

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Each request becomes one row keyed by its id. Incoming rows show the sender's username and
// emoji, with the placeholder face when that emoji is empty. Outgoing rows show the recipient's
// username and always the placeholder, since only the sender's emoji is read.
QList<QVariantMap> requestRows(const QList<FriendRequest> &requests, bool incoming)
{
    QList<QVariantMap> rows;
    for (const FriendRequest &r : requests)
        rows.append(QVariantMap{{QStringLiteral("key"), r.id},
                                {QStringLiteral("id"), r.id},
                                {QStringLiteral("username"), incoming ? r.fromUsername : r.toUsername},
                                {QStringLiteral("avatar"), incoming && !r.fromEmoji.isEmpty() ? r.fromEmoji
                                                                                               : QStringLiteral("👤")}});
    return rows;
}

// Copies each row map and adds "key" equal to its "id", the field the keyed model uses; a row
// without "id" gets an invalid key.
QList<QVariantMap> keyedById(const QVariantList &rows)
{
    QList<QVariantMap> out;
    for (const QVariant &row : rows) {
        QVariantMap map = row.toMap();
        map.insert(QStringLiteral("key"), map.value(QStringLiteral("id")));
        out.append(map);
    }
    return out;
}

} // namespace

// Picks a translation key by count: 0 or a negative count gives the no-requests key, 1 the
// singular key, and 3, for example, the plural count key.
QString FriendsGroupState::manageSubtitleKeyOf(int incoming)
{
    if (incoming <= 0) return QStringLiteral("settings.no_incoming_requests");
    if (incoming == 1) return QStringLiteral("settings.one_friend_request");
    return QStringLiteral("settings.friend_requests_count");
}

// One row per id in the profile's friend list, in that order, including friends whose data has not
// arrived yet; those get loaded false with an empty name and username, and avatarText receives
// null. A null profile yields no rows.
QVariantList FriendsGroupState::friendRows(const UserModel *profile, const QMap<QString, UserModel> &friendsData)
{
    QVariantList rows;
    if (!profile) return rows;
    for (const QString &id : profile->friendIds()) {
        const auto it = friendsData.constFind(id);
        const UserModel *friendProfile = it == friendsData.cend() ? nullptr : &it.value();
        rows.append(QVariantMap{{QStringLiteral("id"), id},
                                {QStringLiteral("loaded"), friendProfile != nullptr},
                                {QStringLiteral("name"), friendProfile ? friendProfile->name : QString()},
                                {QStringLiteral("username"), friendProfile ? friendProfile->usernameText() : QString()},
                                {QStringLiteral("avatar"), avatarText(friendProfile)}});
    }
    return rows;
}

FriendsGroupState::FriendsGroupState(QObject *parent)
    : QObject(parent), m_incoming(new KeyedMapModel(this)), m_outgoing(new KeyedMapModel(this)),
      m_friendRows(new KeyedMapModel(this))
{
}

FriendsGroupState::FriendsGroupState(UserController *user, FriendsController *friendships, QObject *parent)
    : FriendsGroupState(parent)
{
    setUser(user);
    setFriendships(friendships);
}

void FriendsGroupState::setUser(UserController *user)
{
    // Returning on the same controller keeps the signal from being connected twice. All
    // connections from the old controller to this object are dropped first, so its later profile
    // changes no longer trigger refresh.
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (m_user) connect(m_user, &UserController::profileChanged, this, &FriendsGroupState::refresh);
    refresh();
}

void FriendsGroupState::setFriendships(FriendsController *friendships)
{
    if (m_friends == friendships) return;
    if (m_friends) disconnect(m_friends, nullptr, this, nullptr);
    m_friends = friendships;
    // Any change to the request lists, the friends' data or the processing set triggers a full
    // refresh.
    if (m_friends)
        for (auto signal : {&FriendsController::friendRequestsChanged, &FriendsController::friendsDataChanged,
                            &FriendsController::processingRequestIdsChanged})
            connect(m_friends, signal, this, &FriendsGroupState::refresh);
    refresh();
}

void FriendsGroupState::refresh()
{
    // Each model is replaced whole; with no controller set, the lists are emptied rather than left
    // stale. Friend rows need both a profile and the friends controller.
    m_incoming->setRows(m_friends ? requestRows(m_friends->incomingRequests(), true) : QList<QVariantMap>());
    m_outgoing->setRows(m_friends ? requestRows(m_friends->outgoingRequests(), false) : QList<QVariantMap>());
    m_friendRows->setRows(m_user && m_user->userModel() && m_friends
                              ? keyedById(friendRows(&*m_user->userModel(), m_friends->friendsData()))
                              : QList<QVariantMap>());
    // One signal serves every NOTIFY property, including the counts and processing, which are
    // computed on each read.
    emit changed();
}

QString FriendsGroupState::username() const
{
    return m_user && m_user->userModel() ? m_user->userModel()->usernameText() : QString();
}

QString FriendsGroupState::avatarEmoji() const
{
    // A whitespace-only emoji counts as empty and shows the placeholder.
    const QString emoji = m_user && m_user->userModel() ? m_user->userModel()->personalEmojiText().trimmed() : QString();
    return emoji.isEmpty() ? QStringLiteral("👤") : emoji;
}

int FriendsGroupState::incomingCount() const { return m_friends ? m_friends->pendingIncomingRequestsCount() : 0; }
int FriendsGroupState::outgoingCount() const { return m_friends ? m_friends->pendingOutgoingRequestsCount() : 0; }

QStringList FriendsGroupState::processing() const
{
    QStringList ids;
    if (!m_friends) return ids;
    // Ids are collected from the incoming list first, then the outgoing list, keeping only those
    // the controller marks as in progress.
    for (const auto *list : {&m_friends->incomingRequests(), &m_friends->outgoingRequests()})
        for (const FriendRequest &r : *list)
            if (m_friends->isProcessingRequest(r.id)) ids.append(r.id);
    return ids;
}

void FriendsGroupState::openUsernameSheet()
{
    Navigator::instance()->showSheet(QString::fromLatin1(SettingsScreenState::usernameSheetRoute));
}

void FriendsGroupState::openAddFriend() { Navigator::instance()->showSheet(QString::fromLatin1(addFriendSheet)); }

void FriendsGroupState::openFriendships() { Navigator::instance()->showSheet(QString::fromLatin1(friendshipsSheet)); }

// The request is looked up again by id in both lists because it may have left them since the
// button was shown. An unknown id, or one already being processed, is ignored, so a second tap
// sends nothing. If an id appears more than once, the last match is used.
QCoro::Task<void> FriendsGroupState::_answer(QString requestId, QString action)
{
    if (!m_friends) co_return;
    std::optional<FriendRequest> request;
    for (const auto *list : {&m_friends->incomingRequests(), &m_friends->outgoingRequests()})
        for (const FriendRequest &r : *list)
            if (r.id == requestId) request = r;
    if (!request || m_friends->isProcessingRequest(requestId)) co_return;
    try {
        auto handle = m_friends->handleFriendRequest(*request, action);
        co_await handle;
    } catch (const std::exception &) {
        // Already told in a toast; the request stays in its list.
    }
}

// The guarded pointer is checked after the dialog's await, and removeFriend is called through it,
// so nothing runs on a destroyed object. The shown name fills the "name" placeholder of the
// confirmation text.
QCoro::Task<void> FriendsGroupState::_showRemoveFriendConfirmation(QString friendId, QString shownName)
{
    QPointer<FriendsGroupState> self(this);
    auto asking = confirmAction(QStringLiteral("settings.remove_friend"), QStringLiteral("settings.remove_friend_confirm"),
                                true, QStringLiteral("settings.remove_friend"), {{QStringLiteral("name"), shownName}});
    const bool yes = co_await asking;
    if (!yes || !self) co_return;
    auto removing = self->removeFriend(friendId);
    co_await removing;
}

QCoro::Task<bool> FriendsGroupState::removeFriend(QString friendId)
{
    try {
        // The uid is read before awaiting the token. An empty uid or token throws into the same
        // catch as a backend failure, so every failure ends in the error toast below and a false
        // result.
        const QString uid = Session::currentUid();
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (uid.isEmpty() || token.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
        auto removing = BackendClient::removeFriend(friendId, {uid, token, {}});
        qCInfo(lcUi).noquote() << QStringLiteral("user id: ") + uid;
        qCInfo(lcUi).noquote() << QStringLiteral("friend id: ") + friendId;
        co_await removing;
        AppToast::success(trKey("common.done"), trKey("settings.friend_removed_success"));
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error removing friend: ") + errorText(e);
    }
    // Reached only after an exception, since the try block returns on success.
    AppToast::error(trKey("common.error"), trKey("settings.friend_remove_error"));
    co_return false;
}

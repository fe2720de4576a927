#include "screens/settings/FriendsGroupState.h"

#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/settings/ConfirmDialog.h"
#include "screens/settings/SettingsScreenState.h"
#include "services/BackendClient.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/Avatar.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "widgets/AppToast.h"

namespace {

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

QVariantList requestRows(const QList<FriendRequest> &requests, bool incoming)
{
    QVariantList rows;
    for (const FriendRequest &r : requests)
        rows.append(QVariantMap{{QStringLiteral("id"), r.id},
                                {QStringLiteral("username"), incoming ? r.fromUsername : r.toUsername}});
    return rows;
}

} // namespace

QString FriendsGroupState::manageSubtitleKeyOf(int incoming)
{
    if (incoming <= 0) return QStringLiteral("settings.no_incoming_requests");
    if (incoming == 1) return QStringLiteral("settings.one_friend_request");
    return QStringLiteral("settings.friend_requests_count");
}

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
    : QObject(parent), m_user(Registry::find<UserController>()), m_friends(Registry::find<FriendsController>())
{
    if (m_user) connect(m_user, &UserController::profileChanged, this, &FriendsGroupState::changed);
    if (!m_friends) return;
    for (auto signal : {&FriendsController::friendRequestsChanged, &FriendsController::friendsDataChanged,
                        &FriendsController::processingRequestIdsChanged})
        connect(m_friends, signal, this, &FriendsGroupState::changed);
}

QString FriendsGroupState::username() const
{
    return m_user && m_user->userModel() ? m_user->userModel()->usernameText() : QString();
}

QString FriendsGroupState::avatarEmoji() const
{
    const QString emoji = m_user && m_user->userModel() ? m_user->userModel()->personalEmojiText().trimmed() : QString();
    return emoji.isEmpty() ? QStringLiteral("👤") : emoji;
}

int FriendsGroupState::incomingCount() const { return m_friends ? m_friends->pendingIncomingRequestsCount() : 0; }
int FriendsGroupState::outgoingCount() const { return m_friends ? m_friends->pendingOutgoingRequestsCount() : 0; }

QVariantList FriendsGroupState::incoming() const
{
    return m_friends ? requestRows(m_friends->incomingRequests(), true) : QVariantList();
}

QVariantList FriendsGroupState::outgoing() const
{
    return m_friends ? requestRows(m_friends->outgoingRequests(), false) : QVariantList();
}

QVariantList FriendsGroupState::friends() const
{
    if (!m_user || !m_user->userModel() || !m_friends) return {};
    return friendRows(&*m_user->userModel(), m_friends->friendsData());
}

QStringList FriendsGroupState::processing() const
{
    QStringList ids;
    if (!m_friends) return ids;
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
        const QString uid = Session::currentUid();
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (uid.isEmpty() || token.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
        auto removing = BackendClient::removeFriend(friendId, {uid, token, {}});
        print(QStringLiteral("user id: ") + uid);
        print(QStringLiteral("friend id: ") + friendId);
        co_await removing;
        AppToast::success(trKey("common.done"), trKey("settings.friend_removed_success"));
        co_return true;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error removing friend: ") + errorText(e));
    }
    AppToast::error(trKey("common.error"), trKey("settings.friend_remove_error"));
    co_return false;
}

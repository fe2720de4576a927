/*
 * Serves the backend's friend routes: checking whether a username is free, sending a friend
 * request, answering or withdrawing it, removing a friend, and reacting to a friend's meal. Each
 * route reads its JSON body and checks its fields, then reaches the database through a QPointer to
 * the server, so a server that is gone yields 503. Requests live in "friendRequests" with a status
 * that starts as pending. Accepting one sets a "friends.<id>" flag on both users in one
 * transaction, and removing a friend deletes both flags. addFriendRoutes registers each handler
 * under "/" plus its function name.
 */
#include "backend/FriendRoutes.h"

#include "backend/BackendServer.h"
#include "cloud/Database.h"
#include "facility/Clock.h"

#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>

namespace {

// Shared by request creation, the pending lookup and the transaction's status check, so the three
// stay in step.
const QString kPending = QStringLiteral("pending");

// Ids become document paths and field paths: letters, digits, "_" and "-" only.
bool isDocumentId(const QString &id)
{
    // The id is spliced into "users/<id>" and "friends.<id>". A slash would change the document
    // path and a dot would nest the field path, so "a/b" and "a.b" both fail, as does an empty
    // string.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,128}$"));
    return pattern.match(id).hasMatch();
}

QVariant now() { return QVariant::fromValue(cloud::Timestamp::fromMillis(Clock::nowMs())); }

BackendReply success(const QString &message)
{
    return BackendReply::json({{QStringLiteral("status"), QStringLiteral("success")}, {QStringLiteral("message"), message}});
}

// Only a stored boolean true counts as a friend. A string "true" or the number 1 does not.
bool isFriendIn(const QVariantMap &profile, const QString &id)
{
    const QVariant flag = profile.value(QStringLiteral("friends")).toMap().value(id);
    return flag.typeId() == QMetaType::Bool && flag.toBool();
}

// A missing or non-text username gives an empty string, which friendRequest reads as having no
// username.
QString usernameOf(const QVariantMap &profile)
{
    const QVariant name = profile.value(QStringLiteral("username"));
    return name.typeId() == QMetaType::QString ? name.toString().trimmed() : QString();
}

QString emojiOf(const QVariantMap &profile)
{
    const QVariant emoji = profile.value(QStringLiteral("personalEmoji"));
    return emoji.typeId() == QMetaType::QString ? emoji.toString().trimmed() : QString();
}

// The ids of the profiles that hold `name`, whatever its case.
QCoro::Task<QStringList> holdersOf(cloud::Database *db, QString name)
{
    auto read = db->collection(QStringLiteral("users")).get();
    const cloud::QuerySnapshot users = co_await read;
    QStringList ids;
    for (const auto &doc : users.docs())
        if (usernameOf(doc.data()).compare(name, Qt::CaseInsensitive) == 0) ids.append(doc.id());
    co_return ids;
}

QCoro::Task<bool> hasPendingRequest(cloud::Database *db, QString from, QString to)
{
    // Pending requests in one direction only; a single match is enough to answer.
    auto read = db->collection(QStringLiteral("friendRequests"))
                    .whereEqualTo(QStringLiteral("from_user_id"), from)
                    .whereEqualTo(QStringLiteral("to_user_id"), to)
                    .whereEqualTo(QStringLiteral("status"), kPending)
                    .limit(1)
                    .get();
    const cloud::QuerySnapshot found = co_await read;
    co_return !found.empty();
}

// The QPointer is null once the server is destroyed. Every route then turns the nullptr into a
// 503.
cloud::Database *databaseOf(const QPointer<BackendServer> &server) { return server ? server->database() : nullptr; }

QCoro::Task<BackendReply> checkUsername(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonValue value = call.json.value(QLatin1String("username"));
    // A non-text value turns into an empty string, which the check below rejects as well.
    const QString name = value.toString().trimmed();
    if (!value.isString() || !isValidUsername(name))
        co_return BackendReply::error(400, QStringLiteral("Expected 3 to 30 Latin letters or digits"));
    cloud::Database *db = databaseOf(server);
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    auto find = holdersOf(db, name);
    QStringList holders = co_await find;
    // The caller's own hold on the name is dropped, so their current name reports as available.
    // For example, holders [caller] becomes [] and the reply is true.
    holders.removeAll(call.uid);
    co_return BackendReply::json({{QStringLiteral("available"), holders.isEmpty()}});
}

QCoro::Task<BackendReply> friendRequest(QPointer<BackendServer> server, BackendCall call)
{
    const QJsonValue value = call.json.value(QLatin1String("to_username"));
    if (!value.isString()) co_return BackendReply::error(400, QStringLiteral("Expected a text \"to_username\""));
    // Every "@" is removed, so "@sam" looks up "sam".
    const QString wanted = value.toString().remove(QLatin1Char('@')).trimmed();
    cloud::Database *db = databaseOf(server);
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));

    // The sender's name is the one their profile holds, whatever the body says.
    auto readOwn = db->doc(QStringLiteral("users/") + call.uid).get();
    const cloud::DocumentSnapshot own = co_await readOwn;
    const QString ownName = usernameOf(own.data());
    if (ownName.isEmpty()) co_return BackendReply::error(403, QStringLiteral("Set a username first"));

    // A malformed name answers 404, the same as an unknown user, rather than 400.
    if (!isValidUsername(wanted)) co_return BackendReply::error(404, QStringLiteral("User not found"));
    auto find = holdersOf(db, wanted);
    const QStringList holders = co_await find;
    // Zero holders, or several profiles holding case variants of the name, both answer 404. Only a
    // unique match goes on.
    if (holders.size() != 1) co_return BackendReply::error(404, QStringLiteral("User not found"));
    const QString target = holders.constFirst();
    if (target == call.uid) co_return BackendReply::error(403, QStringLiteral("You can't add yourself"));
    if (isFriendIn(own.data(), target)) co_return BackendReply::error(403, QStringLiteral("You are already friends"));

    // Both directions are checked. A pending request from the target to the sender also blocks a
    // new one, so the pair does not get a second request going the other way.
    auto sent = hasPendingRequest(db, call.uid, target);
    const bool pendingOut = co_await sent;
    auto received = hasPendingRequest(db, target, call.uid);
    const bool pendingIn = co_await received;
    if (pendingOut || pendingIn) co_return BackendReply::error(409, QStringLiteral("A pending friend request already exists"));

    // The addressee's stored spelling goes into to_username, not the typed one. For example, typed
    // "SAM" may be stored as "Sam".
    auto readTarget = db->doc(QStringLiteral("users/") + target).get();
    const cloud::DocumentSnapshot targetDoc = co_await readTarget;
    auto add = db->collection(QStringLiteral("friendRequests"))
                   .add({{QStringLiteral("from_username"), ownName},
                         // The addressee sees the sender's avatar before they are friends.
                         {QStringLiteral("from_emoji"), emojiOf(own.data())},
                         {QStringLiteral("to_username"), usernameOf(targetDoc.data())},
                         {QStringLiteral("from_user_id"), call.uid},
                         {QStringLiteral("to_user_id"), target},
                         {QStringLiteral("status"), kPending},
                         {QStringLiteral("created_at"), now()},
                         {QStringLiteral("updated_at"), now()}});
    const cloud::DocumentReference request = co_await add;
    // The returned request_id is what processFriendship later expects.
    QJsonObject body{{QStringLiteral("status"), QStringLiteral("success")},
                     {QStringLiteral("message"), QStringLiteral("Friend request sent")},
                     {QStringLiteral("request_id"), request.id()}};
    co_return BackendReply::json(body);
}

QCoro::Task<BackendReply> processFriendship(QPointer<BackendServer> server, BackendCall call)
{
    const QString requestId = call.json.value(QLatin1String("request_id")).toString();
    const QString action = call.json.value(QLatin1String("action")).toString();
    if (!isDocumentId(requestId)) co_return BackendReply::error(400, QStringLiteral("Expected a \"request_id\""));
    // Maps the action to the stored status. "revoke" is stored as "revoked"; the other two keep
    // their name.
    static const QHash<QString, QString> outcomes{{QStringLiteral("accepted"), QStringLiteral("accepted")},
                                                  {QStringLiteral("rejected"), QStringLiteral("rejected")},
                                                  {QStringLiteral("revoke"), QStringLiteral("revoked")}};
    if (!outcomes.contains(action)) co_return BackendReply::error(400, QStringLiteral("Unknown \"action\""));
    cloud::Database *db = databaseOf(server);
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    const QString uid = call.uid;

    // The status read and the update run in one transaction. A second answer to the same request
    // therefore finds it no longer pending and gets 409.
    auto run = db->runTransaction([db, requestId, action, uid](cloud::Transaction &tx) -> QCoro::Task<BackendReply> {
        const cloud::DocumentReference ref = db->doc(QStringLiteral("friendRequests/") + requestId);
        auto readRequest = tx.get(ref);
        const cloud::DocumentSnapshot request = co_await readRequest;
        if (!request.exists()) co_return BackendReply::error(404, QStringLiteral("No such request"));
        const QVariantMap data = request.data();
        const QString from = data.value(QStringLiteral("from_user_id")).toString();
        const QString to = data.value(QStringLiteral("to_user_id")).toString();
        // Only the addressee answers, only the sender withdraws.
        if (uid != (action == QLatin1String("revoke") ? from : to))
            co_return BackendReply::error(403, QStringLiteral("This request is not yours to answer"));
        if (data.value(QStringLiteral("status")).toString() != kPending)
            co_return BackendReply::error(409, QStringLiteral("The request was already answered"));
        if (action == QLatin1String("accepted")) {
            // from and to are spliced into "friends.<id>" field paths, so they must pass the same
            // id check as client input.
            if (!isDocumentId(from) || !isDocumentId(to)) co_return BackendReply::error(500, QStringLiteral("Malformed request"));
            const cloud::DocumentReference sender = db->doc(QStringLiteral("users/") + from);
            const cloud::DocumentReference addressee = db->doc(QStringLiteral("users/") + to);
            // Both profiles are read before any update is queued, and the update only happens if
            // both exist.
            auto readSender = tx.get(sender);
            const cloud::DocumentSnapshot senderDoc = co_await readSender;
            auto readAddressee = tx.get(addressee);
            const cloud::DocumentSnapshot addresseeDoc = co_await readAddressee;
            if (!senderDoc.exists() || !addresseeDoc.exists())
                co_return BackendReply::error(404, QStringLiteral("User not found"));
            // Each side gets the other's flag, so isFriendIn holds from either profile.
            tx.update(sender, {{QStringLiteral("friends.") + to, true}});
            tx.update(addressee, {{QStringLiteral("friends.") + from, true}});
        }
        // Rejected and revoked requests change only the status; no friend flags are touched.
        tx.update(ref, {{QStringLiteral("status"), outcomes.value(action)}, {QStringLiteral("updated_at"), now()}});
        co_return success(QStringLiteral("Request ") + outcomes.value(action));
    });
    co_return co_await run;
}

QCoro::Task<BackendReply> removeFriend(QPointer<BackendServer> server, BackendCall call)
{
    const QString friendId = call.json.value(QLatin1String("friend_id")).toString();
    // Removing oneself is refused as a bad id.
    if (!isDocumentId(friendId) || friendId == call.uid)
        co_return BackendReply::error(400, QStringLiteral("Expected a \"friend_id\""));
    cloud::Database *db = databaseOf(server);
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));
    const QString uid = call.uid;

    auto run = db->runTransaction([db, friendId, uid](cloud::Transaction &tx) -> QCoro::Task<BackendReply> {
        const cloud::DocumentReference own = db->doc(QStringLiteral("users/") + uid);
        const cloud::DocumentReference other = db->doc(QStringLiteral("users/") + friendId);
        auto readOwn = tx.get(own);
        const cloud::DocumentSnapshot ownDoc = co_await readOwn;
        auto readOther = tx.get(other);
        const cloud::DocumentSnapshot otherDoc = co_await readOther;
        // Only key presence is tested, not a true value. A stored false flag can still be removed.
        // The other profile need not exist.
        if (!ownDoc.exists() || !ownDoc.data().value(QStringLiteral("friends")).toMap().contains(friendId))
            co_return BackendReply::error(404, QStringLiteral("Not friends"));
        tx.update(own, {{QStringLiteral("friends.") + friendId, cloud::FieldValue::deleteField()}});
        // The other side's flag is deleted only if that profile still exists.
        if (otherDoc.exists()) tx.update(other, {{QStringLiteral("friends.") + uid, cloud::FieldValue::deleteField()}});
        co_return success(QStringLiteral("Friend removed"));
    });
    co_return co_await run;
}

QCoro::Task<BackendReply> reactToaMeal(QPointer<BackendServer> server, BackendCall call)
{
    const QString mealId = call.json.value(QLatin1String("meal_id")).toString();
    const QString ownerId = call.json.value(QLatin1String("meal_owner_id")).toString();
    const QString emoji = call.json.value(QLatin1String("emoji")).toString();
    if (!isDocumentId(mealId)) co_return BackendReply::error(400, QStringLiteral("Expected a \"meal_id\""));
    // Only emojis from reactionEmojis() are stored.
    if (!reactionEmojis().contains(emoji)) co_return BackendReply::error(400, QStringLiteral("Unknown \"emoji\""));
    cloud::Database *db = databaseOf(server);
    if (!db) co_return BackendReply::error(503, QStringLiteral("No database"));

    const cloud::DocumentReference mealRef = db->doc(QStringLiteral("meals/") + mealId);
    auto readMeal = mealRef.get();
    const cloud::DocumentSnapshot meal = co_await readMeal;
    if (!meal.exists()) co_return BackendReply::error(404, QStringLiteral("No such meal"));
    const QString owner = meal.data().value(QStringLiteral("userId")).toString();
    // The owner the client names must match the meal's stored userId, or the call answers 400.
    if (owner != ownerId) co_return BackendReply::error(400, QStringLiteral("The meal belongs to someone else"));
    auto readOwn = db->doc(QStringLiteral("users/") + call.uid).get();
    const cloud::DocumentSnapshot own = co_await readOwn;
    // Friendship is read from the reactor's own profile only. Reacting to one's own meal is
    // refused.
    if (owner == call.uid || !isFriendIn(own.data(), owner))
        co_return BackendReply::error(403, QStringLiteral("Only a friend's meal takes a reaction"));
    // One reaction per user: a later emoji overwrites the earlier one under "reactions.<uid>". The
    // write is outside any transaction.
    auto write = mealRef.update({{QStringLiteral("reactions.") + call.uid, emoji}});
    co_await write;
    co_return success(QStringLiteral("Reaction recorded"));
}

using Route = QCoro::Task<BackendReply> (*)(QPointer<BackendServer>, BackendCall);

} // namespace

bool isValidUsername(const QString &name)
{
    // Latin letters and digits only, 3 to 30 of them. For example, "ab" and "sam_1" fail.
    static const QRegularExpression pattern(QStringLiteral("^[a-zA-Z0-9]{3,30}$"));
    return pattern.match(name).hasMatch();
}

void addFriendRoutes(BackendServer &server)
{
    // Captured by each route, so a route that outlives the server sees null instead of a dangling
    // reference.
    QPointer<BackendServer> self(&server);
    // Builds the path as "/" plus the function name. The wrapper moves each call into the handler
    // along with the guarded server pointer.
    const auto add = [&server, self](const char *function, Route route) {
        server.addJsonRoute(QLatin1Char('/') + QLatin1String(function),
                            [self, route](BackendCall call) -> QCoro::Task<BackendReply> { return route(self, std::move(call)); });
    };
    add(checkUsernameFunction, checkUsername);
    add(friendRequestFunction, friendRequest);
    add(processFriendshipFunction, processFriendship);
    add(removeFriendFunction, removeFriend);
    add(reactToMealFunction, reactToaMeal);
}

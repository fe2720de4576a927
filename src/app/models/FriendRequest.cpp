/*
 * Builds a FriendRequest from a stored request map and keeps only the id, both usernames and the
 * trimmed sender emoji.
 */
#include "models/FriendRequest.h"

FriendRequest FriendRequest::fromFirestore(const QString &id, const QVariantMap &data)
{
    const records::StrictReader r(QStringLiteral("friendRequests/") + id, data);
    FriendRequest f;
    f.id = id;
    f.fromUsername = r.text(QStringLiteral("from_username"));
    f.toUsername = r.text(QStringLiteral("to_username"));
    f.fromEmoji = r.text(QStringLiteral("from_emoji")).trimmed();
    // These reads keep no value; they run only for the reader's checks on fields the model does
    // not hold.
    r.text(QStringLiteral("from_user_id"));
    r.text(QStringLiteral("to_user_id"));
    r.text(QStringLiteral("status"), QStringLiteral("pending"));
    r.requiredTimestamp(QStringLiteral("created_at"));
    r.requiredTimestamp(QStringLiteral("updated_at"));
    return f;
}

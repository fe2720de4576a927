#pragma once

#include "models/RecordReader.h"

#include <QObject>
#include <QString>

// A pending or answered friend request (`friendRequests`), written by the
// backend only.
class FriendRequest {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString fromUsername MEMBER fromUsername)
    Q_PROPERTY(QString toUsername MEMBER toUsername)
    Q_PROPERTY(QString fromEmoji MEMBER fromEmoji)
public:
    QString id;
    QString fromUsername;
    QString toUsername;
    QString fromEmoji; // the sender's personal emoji when it was sent; empty when none

    // Strict: the two time stamps are required and the text fields must be
    // text (RecordError otherwise).
    static FriendRequest fromFirestore(const QString &id, const QVariantMap &data);
    bool operator==(const FriendRequest &) const = default;
};

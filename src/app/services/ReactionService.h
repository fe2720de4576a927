#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Emoji reactions to friends' meal photos, recorded by the backend's
// reactToaMeal service; the meal's `reactions` map comes back through the
// live meal queries.
class ReactionService {
public:
    // The picker's 24 emojis, in order.
    static const QStringList &emojis();
    // True when the service answered with `status` "success" (whatever the
    // HTTP status); false in every other case. Never throws.
    static QCoro::Task<bool> addReaction(QString emoji, QString mealId, QString mealOwnerId);
    static QByteArray requestBody(const QString &uid, const QString &token, const QString &mealOwnerId,
                                  const QString &mealId, const QString &emoji, const QString &lang);
    // [{emoji, count}] per distinct emoji, in the order each first occurs in
    // the map as the store delivers it.
    static QVariantList countReactions(const QMap<QString, QString> &reactions);
};

#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// A named group of saved meals (a `saved_groups` document). Read leniently:
// a missing or mistyped field takes its default.
class SavedGroup {
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QStringList itemIds MEMBER itemIds)
public:
    QString id;
    QString name;
    QString emoji = defaultEmoji();
    QStringList itemIds;             // saved_meals document ids, in the order they were picked
    std::optional<QDateTime> createdAt; // none while the server time is pending

    static QString defaultEmoji() { return QStringLiteral("🍱"); }
    // The stored `userId` is not kept.
    static SavedGroup fromFirestore(const QString &id, const QVariantMap &data);

    bool operator==(const SavedGroup &) const = default;
};

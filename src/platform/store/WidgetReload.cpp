/*
 * Keeps one counter per widget kind in reloads.json in the given folder. bump() increments it
 * inside an AppGroupStore update, announce() logs the new value, reload() does both, and
 * generation() reads the current value.
 */
#include "store/WidgetReload.h"

#include "store/AppGroupStore.h"

#include <QDebug>

QStringList WidgetReload::kinds()
{
    return {QString::fromLatin1(kCalorie), QString::fromLatin1(kWorkout), QString::fromLatin1(kWater),
            QString::fromLatin1(kQuickLog), QString::fromLatin1(kFriendFood)};
}

bool WidgetReload::reload(const QString &folder, const QString &kind)
{
    const std::optional<qint64> next = bump(folder, kind);
    if (next) announce(kind, *next);
    return next.has_value();
}

std::optional<qint64> WidgetReload::bump(const QString &folder, const QString &kind)
{
    // An unknown kind is refused before the file is opened, so no counter is written for it.
    if (!kinds().contains(kind)) return std::nullopt;
    qint64 next = 0;
    const bool ok = AppGroupStore(folder, QString::fromLatin1(kFileName)).update([&](AppGroupStore::Values &v) {
        // A kind never bumped reads as 0, so its first reload yields 1.
        next = v.integer(kind).value_or(0) + 1;
        v.setInteger(kind, next);
        return true;
    });
    if (!ok) return std::nullopt;
    return next;
}

void WidgetReload::announce(const QString &kind, qint64 number)
{
    qInfo().noquote() << "Widget reload:" << kind << number;
}

qint64 WidgetReload::generation(const QString &folder, const QString &kind)
{
    return AppGroupStore(folder, QString::fromLatin1(kFileName)).integer(kind).value_or(0);
}

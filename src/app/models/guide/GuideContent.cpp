/*
 * Holds the guide's fixed topic table and the lookup from a topic id to the QML demo type name.
 * Each topic derives its translation keys from its id, so "photo" gives "guide.topic.photo.title"
 * and "guide.topic.photo.body". Both tables are function-local statics, built once on the first
 * call.
 */
#include "models/guide/GuideContent.h"

#include <QHash>

namespace {
GuideTopic topic(const char *id, const char *icon)
{
    const QString base = QStringLiteral("guide.topic.") + QLatin1String(id);
    return {QString::fromLatin1(id), QString::fromUtf8(icon), base + QStringLiteral(".title"), base + QStringLiteral(".body")};
}
} // namespace

const QList<GuideCategory> &guideContent()
{
    // The list order is the order categories and topics are shown in.
    static const QList<GuideCategory> table = {
        {QStringLiteral("guide.cat.logging"), {topic("photo", "📷"), topic("barcode", "▥"), topic("edit", "🎚")}},
        {QStringLiteral("guide.cat.health"), {topic("connect_health", "♥")}},
        {QStringLiteral("guide.cat.coach"), {topic("switch_coach", "⇄"), topic("save_recipe", "🔖")}},
        {QStringLiteral("guide.cat.progress"), {topic("analytics", "📈"), topic("moments", "♥")}},
    };
    return table;
}

std::optional<QString> guideDemoFor(const QString &topicId)
{
    // Keys must match the topic ids used in the table above; any other id finds no entry.
    static const QHash<QString, QString> demos = {
        {QStringLiteral("photo"), QStringLiteral("GuidePhotoDemo")},
        {QStringLiteral("barcode"), QStringLiteral("GuideBarcodeDemo")},
        {QStringLiteral("edit"), QStringLiteral("GuidePortionDemo")},
        {QStringLiteral("connect_health"), QStringLiteral("GuideConnectHealthDemo")},
        {QStringLiteral("switch_coach"), QStringLiteral("GuideSwitchCoachDemo")},
        {QStringLiteral("save_recipe"), QStringLiteral("GuideSaveRecipeDemo")},
        {QStringLiteral("analytics"), QStringLiteral("GuideChartDemo")},
        {QStringLiteral("moments"), QStringLiteral("GuideReactionDemo")},
    };
    const auto it = demos.constFind(topicId);
    if (it == demos.constEnd()) return std::nullopt;
    return *it;
}

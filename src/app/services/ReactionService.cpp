/*
 * Sends a meal reaction to a cloud function and tallies reactions for display. addReaction needs a
 * signed-in user and puts the user's ID token into the text body built by requestBody. It returns
 * true only when the decoded reply's status is "success". Every exception is logged and gives
 * false. countReactions works on the map alone, with no network.
 */
#include "services/ReactionService.h"

#include "cloud/Auth.h"
#include "facility/LogCategories.h"
#include "http/Http.h"
#include "http/RoutePaths.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"

#include <QVariantMap>

const QStringList &ReactionService::emojis() { return reactionEmojis(); }

QByteArray ReactionService::requestBody(const QString &uid, const QString &token, const QString &mealOwnerId,
                                        const QString &mealId, const QString &emoji, const QString &lang)
{
    return CloudFunctions::textBody({{QStringLiteral("user_id"), uid},
                                     {QStringLiteral("token"), token},
                                     {QStringLiteral("meal_owner_id"), mealOwnerId},
                                     {QStringLiteral("meal_id"), mealId},
                                     {QStringLiteral("emoji"), emoji},
                                     {QStringLiteral("lang"), lang}});
}

QCoro::Task<bool> ReactionService::addReaction(QString emoji, QString mealId, QString mealOwnerId)
{
    try {
        cloud::Auth *auth = cloud::Auth::instance();
        const auto user = auth ? auth->currentUser() : std::nullopt;
        // Signed out, or with no Auth instance, the result is false and no request is sent.
        if (!user) co_return false;
        auto tokenRead = auth->getIdToken(false);
        const QString token = co_await tokenRead;
        auto post = http::postJson(CloudFunctions::url(QString::fromLatin1(reactToMealFunction)),
                                   requestBody(user->uid, token, mealOwnerId, mealId, emoji, AppTranslations::languageCode()));
        const http::Response response = co_await post;
        // The HTTP status is not checked. Only the body's status field decides the result.
        co_return CloudFunctions::decodeObject(response.body).value(QStringLiteral("status")).toString() ==
            QLatin1String("success");
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error adding reaction: ") + errorText(e);
    }
    co_return false;
}

// Iterating a QMap visits values in key order. For example, {a:👍, b:❤️, c:👍} gives 👍 with count 2,
// then ❤️ with count 1.
QVariantList ReactionService::countReactions(const QMap<QString, QString> &reactions)
{
    QStringList order;
    QMap<QString, int> counts;
    for (const QString &emoji : reactions) {
        // order records first sightings, so the output follows them rather than the sort order of
        // the counts map.
        if (!counts.contains(emoji)) order.append(emoji);
        ++counts[emoji];
    }
    QVariantList out;
    for (const QString &emoji : order)
        out.append(QVariantMap{{QStringLiteral("emoji"), emoji}, {QStringLiteral("count"), counts.value(emoji)}});
    return out;
}

/*
 * Makes friend requests through the cloud functions "friendRequest" and "processFriendship". Each
 * call first awaits the session's ID token, then reads the signed-in uid again, posts the uid,
 * token and request fields as a text-only JSON body, and decodes the answer. A failure becomes
 * CloudFunctions::Failure: known statuses map to translated keys, other statuses to the answer's
 * message or a translated fallback.
 */
#include "services/FriendRequestClient.h"

#include "http/Http.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/Session.h"

#include <QJsonObject>

namespace {

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// The answer's `message` text, or `fallbackKey` translated.
QString messageOr(const QJsonObject &answer, const char *fallbackKey)
{
    const QJsonValue message = answer.value(QStringLiteral("message"));
    // A missing, non-text or empty message falls back to the translated key.
    return message.isString() && !message.toString().isEmpty() ? message.toString() : trKey(fallbackKey);
}

QString signedInUid()
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
    return uid;
}

} // namespace

QCoro::Task<QString> FriendRequestClient::idToken()
{
    // Called for its throw alone, so a signed-out user fails before any token is requested.
    signedInUid();
    auto read = Session::idToken();
    const QString token = co_await read;
    if (token.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
    co_return token;
}

QByteArray FriendRequestClient::sendBody(const QString &uid, const QString &token, const QString &fromUsername,
                                         const QString &toUsername)
{
    QString to = toUsername;
    // Every "@" is removed, not only a leading one: "@@bob" becomes "bob".
    to.remove(QLatin1Char('@'));
    return CloudFunctions::textBody({{QStringLiteral("user_id"), uid},
                                     {QStringLiteral("token"), token},
                                     {QStringLiteral("from_username"), fromUsername},
                                     {QStringLiteral("to_username"), to}});
}

QCoro::Task<void> FriendRequestClient::send(QString fromUsername, QString toUsername) const
{
    auto tokenRead = idToken();
    const QString token = co_await tokenRead;
    // The uid is read again after the wait, so a sign-out during the token read fails here.
    const QString uid = signedInUid();
    if (fromUsername.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("Username not set"));
    auto post = http::postJson(CloudFunctions::url(QStringLiteral("friendRequest")),
                               sendBody(uid, token, fromUsername, toUsername));
    const http::Response response = co_await post;
    // Decoded before the status is checked: a body that is not a JSON object throws "The answer is
    // not JSON" whatever the status, even 200.
    const QJsonObject answer = CloudFunctions::decodeObject(response.body);
    // Only 200 succeeds; 404, 403 and 409 get fixed translated texts and ignore the answer's
    // message, while every other status uses it when present.
    switch (response.status) {
    case 200: co_return;
    case 404: throw CloudFunctions::Failure(trKey("user.userNotFound"));
    case 403: throw CloudFunctions::Failure(trKey("user.cannotSendFriendRequest"));
    case 409: throw CloudFunctions::Failure(trKey("user.pendingFriendRequest"));
    default: throw CloudFunctions::Failure(messageOr(answer, "user.errorSendingRequest"));
    }
}

QCoro::Task<QString> FriendRequestClient::process(QString requestId, QString action) const
{
    auto tokenRead = idToken();
    const QString token = co_await tokenRead;
    const QString uid = signedInUid();
    auto post = http::postJson(CloudFunctions::url(QStringLiteral("processFriendship")),
                               CloudFunctions::textBody({{QStringLiteral("user_id"), uid},
                                                         {QStringLiteral("token"), token},
                                                         {QStringLiteral("request_id"), requestId},
                                                         {QStringLiteral("action"), action}}));
    const http::Response response = co_await post;
    const QJsonObject answer = CloudFunctions::decodeObject(response.body);
    // Any status other than 200 fails with the answer's message, else the translated fallback.
    if (response.status != 200) throw CloudFunctions::Failure(messageOr(answer, "user.errorProcessingRequest"));
    const QJsonValue message = answer.value(QStringLiteral("message"));
    // A success whose message is missing or not text returns an empty string.
    co_return message.isString() ? message.toString() : QString();
}

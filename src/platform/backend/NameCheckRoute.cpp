/*
 * Serves the name-moderation check. The route takes its token from a bearer header and asks for no
 * user field, then reads the name and answers whether isAcceptableName lets it through.
 */
#include "backend/NameCheckRoute.h"

#include "backend/BackendServer.h"
#include "http/RoutePaths.h"

#include <QRegularExpression>

QStringList refusedNameWords()
{
    return {QStringLiteral("admin"), QStringLiteral("administrator"), QStringLiteral("moderator"),
            QStringLiteral("support"), QStringLiteral("nalvo"), QStringLiteral("nelvo"),
            QStringLiteral("idiot"), QStringLiteral("stupid"), QStringLiteral("fuck"), QStringLiteral("shit")};
}

bool isAcceptableName(const QString &name)
{
    // Any run of characters that is neither a letter nor a digit splits words, so "Admin_Sara"
    // gives admin and sara and is refused, while "administrators" is one word not on the list and
    // passes.
    static const QRegularExpression separators(QStringLiteral("[^\\p{L}\\p{N}]+"));
    const QStringList refused = refusedNameWords();
    for (const QString &word : name.toLower().split(separators, Qt::SkipEmptyParts))
        if (refused.contains(word)) return false;
    return true;
}

void addNameCheckRoute(BackendServer &server)
{
    BackendServer::RouteOptions options;
    options.token = BackendServer::TokenIn::BearerHeader;
    options.userField.clear();
    server.addJsonRoute(
        QString::fromLatin1(nameCheckPath),
        [](BackendCall call) -> QCoro::Task<BackendReply> {
            const QJsonValue name = call.json.value(QStringLiteral("name"));
            if (!name.isString())
                co_return BackendReply::error(400, QStringLiteral("Expected a text \"name\""));
            co_return BackendReply::json({{QStringLiteral("acceptable"), isAcceptableName(name.toString())}});
        },
        options);
}

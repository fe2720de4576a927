/*
 * Builds the address and JSON body of a named cloud function call and decodes its answer, throwing
 * Failure with user-facing text when the answer is not a JSON object.
 */
#include "services/CloudFunctions.h"

#include "facility/Config.h"
#include "models/RecordWriter.h"

#include <QJsonDocument>

namespace CloudFunctions {

QUrl url(const QString &name)
{
    QUrl base = Config::endpoint(QStringLiteral("functions_url"));
    QString path = base.path();
    // Dropping one trailing slash means path "/api/" or "/api" with name "x" both give "/api/x".
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    base.setPath(path + QLatin1Char('/') + name);
    return base;
}

QByteArray textBody(const QList<QPair<QString, QString>> &fields)
{
    records::OrderedFields ordered;
    for (const auto &[key, value] : fields) ordered.append({key, value});
    return records::toOrderedJson(QVariant::fromValue(ordered));
}

QJsonObject decodeObject(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw Failure(QStringLiteral("The answer is not JSON"));
    return doc.object();
}

} // namespace CloudFunctions

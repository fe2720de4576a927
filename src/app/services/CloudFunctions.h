#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <stdexcept>

// The backend's cloud functions, called by name with a JSON body of texts.
namespace CloudFunctions {

// The setting "functions_url" (the embedded backend when not set) followed
// by "/" and the function's name.
QUrl url(const QString &name);

// {"key": "text", ...} in the order given.
QByteArray textBody(const QList<QPair<QString, QString>> &fields);

// A failure whose text the user is shown as it is.
struct Failure : std::runtime_error {
    explicit Failure(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

// The answer's JSON object; throws Failure when the body is not one.
QJsonObject decodeObject(const QByteArray &body);

} // namespace CloudFunctions

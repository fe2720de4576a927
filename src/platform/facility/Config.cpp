/*
 * Holds the settings of one JSON config file and the embedded backend's address in process-wide
 * state. value() checks the environment, then the file, then the default. endpoint() turns a
 * setting into a URL and falls back on the embedded backend, with an optional route as its path.
 */
#include "facility/Config.h"

#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

namespace {
QHash<QString, QString> g_file;
QUrl g_localBackend;
} // namespace

bool Config::loadFile(const QString &path, QString *error)
{
    g_file.clear();
    QFile f(path);
    if (!f.exists())
        return true;
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, f.errorString());
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &parseError);
    if (!doc.isObject()) {
        if (error)
            *error = QStringLiteral("%1 is not a JSON object: %2").arg(path, parseError.errorString());
        return false;
    }
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it)
        g_file.insert(it.key(), it.value().toVariant().toString());
    return true;
}

QString Config::value(const QString &key, const QString &defaultValue)
{
    // For example, the key "backend_url" reads NALVO_BACKEND_URL; an empty variable counts as
    // unset.
    const QByteArray env = qgetenv(("NALVO_" + key.toUpper()).toUtf8().constData());
    if (!env.isEmpty())
        return QString::fromUtf8(env);
    const auto it = g_file.constFind(key);
    if (it != g_file.cend() && !it->isEmpty())
        return *it;
    return defaultValue;
}

void Config::setLocalBackendUrl(const QUrl &url) { g_localBackend = url; }
QUrl Config::localBackendUrl() { return g_localBackend; }

QUrl Config::endpoint(const QString &key)
{
    const QString v = value(key);
    return v.isEmpty() ? g_localBackend : QUrl(v);
}

QUrl Config::endpoint(const QString &key, const QString &localPath)
{
    const QString v = value(key);
    if (!v.isEmpty()) return QUrl(v);
    QUrl url = g_localBackend;
    // The embedded backend's address, with its path replaced by the route.
    url.setPath(localPath);
    return url;
}

void Config::reset()
{
    g_file.clear();
    g_localBackend = QUrl();
}

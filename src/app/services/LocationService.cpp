/*
 * Keeps the device's country, taken from an IP location service, in the light key-value store
 * beside the moment it was fetched. country() only reads the stored text. refreshIfStale() asks
 * _isStale() first and sends one GET to endpoint() only when the timestamp is unusable, in the
 * future or at least an hour old. It then writes the answer back. Anything thrown on the way is
 * logged under the sync category and swallowed, so the caller never sees a failure.
 */
#include "services/LocationService.h"

#include "cloud/Value.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/LogCategories.h"
#include "http/Http.h"
#include "http/RoutePaths.h"
#include "store/KeyValueStore.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

#include <cmath>

namespace {
// Store keys. The timestamp holds milliseconds as given by Clock::nowMs().
const QString kCountryKey = QStringLiteral("ip_loc_country");
const QString kFetchedAtKey = QStringLiteral("ip_loc_fetched_at_ms");

} // namespace

LocationService::LocationService(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network), m_store(LightStore::instance())
{
}

QString LocationService::country() const
{
    const QVariant v = m_store->value(kCountryKey);
    // Any stored value that is not text reads as a null QString, which refreshIfStale logs as
    // "null".
    return cloud::valueType(v) == cloud::ValueType::Text ? v.toString() : QString();
}

bool LocationService::_isStale() const
{
    // Only integer and real timestamps are read. Every other type counts as stale, so such a value
    // always leads to a request.
    const QVariant v = m_store->value(kFetchedAtKey);
    qint64 fetchedAt = 0;
    switch (cloud::valueType(v)) {
    case cloud::ValueType::Integer:
        fetchedAt = v.toLongLong();
        break;
    case cloud::ValueType::Real: // an integer that came back from the store's file as a real
        // NaN or infinity has no qint64 value, so such a timestamp counts as stale instead of
        // being converted.
        if (!std::isfinite(v.toDouble()))
            return true;
        fetchedAt = qint64(v.toDouble());
        break;
    default:
        return true;
    }
    // For example, with fetchedAt 1000 and now 3601000 the age is 3600000, equal to kMaxAgeMs, so
    // it is stale. At now 3600999 it is still fresh.
    const qint64 now = Clock::nowMs();
    // A time in the future means the clock was set back since: without this,
    // the cache would stay "fresh" until the clock caught up again.
    return fetchedAt > now || now - fetchedAt >= kMaxAgeMs;
}

QUrl LocationService::endpoint() const
{
    // The configured base keeps its scheme, host and port, but setPath replaces whatever path it
    // had with locationPath.
    QUrl url = Config::endpoint(QStringLiteral("ip_location_url"));
    url.setPath(QString::fromLatin1(locationPath));
    return url;
}

QCoro::Task<void> LocationService::refreshIfStale()
{
    // A fresh cache means no request at all.
    if (!_isStale())
        co_return;
    // After the await, the guard shows whether this service was destroyed while the request ran,
    // so m_store is not touched afterwards.
    QPointer<LocationService> self(this);
    http::Options options;
    options.headers = {{"Accept", "application/json"}};
    options.timeoutMs = kTimeoutMs;
    options.network = m_network;
    // The request, the parsing and the store writes share one try, so anything thrown ends in the
    // "refresh failed" warning instead of reaching the caller.
    try {
        auto read = http::get(endpoint(), options);
        const http::Response reply = co_await read;
        if (!self)
            co_return;
        if (reply.status != 200) {
            qCWarning(lcSync).noquote() << QStringLiteral("[location] non-200: %1").arg(reply.status);
            co_return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(reply.body, &parseError);
        // A malformed body is thrown so that it ends in the catch's log line.
        if (parseError.error != QJsonParseError::NoError)
            throw std::runtime_error(("FormatException: " + parseError.errorString()).toStdString());
        if (!doc.isObject()) {
            qCWarning(lcSync).noquote() << QStringLiteral("[location] unexpected body: ") + QString::fromUtf8(reply.body);
            co_return;
        }
        const QJsonValue name = doc.object().value(QLatin1String("countryName"));
        const QString trimmed = name.isString() ? name.toString().trimmed() : QString();
        // A blank or "-" name leaves the previous country in place. The timestamp below is still
        // written, so the service is not asked again until the hour has passed.
        if (!trimmed.isEmpty() && trimmed != QLatin1String("-"))
            m_store->setValue(kCountryKey, trimmed);
        m_store->setValue(kFetchedAtKey, Clock::nowMs());
        // Reads back through country(), so the log shows what is really stored, including an older
        // value kept above.
        const QString stored = country();
        qCInfo(lcSync).noquote() << (QStringLiteral("[location] updated → country=") + (stored.isNull() ? QStringLiteral("null") : stored));
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("[location] refresh failed: ") + QString::fromUtf8(e.what());
    }
}

/*
 * Asks the name moderation service about a display name and logs every step under the auth
 * category with a "[name-check]" prefix. check() trims and bounds the name, then awaits _post.
 * _post needs a signed-in user and an ID token, and POSTs {"name": ...} to endpoint(). A 401 leads
 * to exactly one more attempt with a force-refreshed token. Only a 200 whose body is an object
 * with acceptable set to false gives rejected. Any other status, a throw or a local guard gives
 * errored. endpoint() is worked out once and kept until resetEndpointForTests.
 */
#include "services/NameCheckService.h"

#include "cloud/Auth.h"
#include "facility/Config.h"
#include "facility/LogCategories.h"
#include "http/RoutePaths.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <optional>
#include <stdexcept>
#include <typeinfo>

namespace {

// Set by the first endpoint() call that has a usable base. An empty or invalid base is not kept,
// so later calls try again.
std::optional<QUrl> g_endpoint;

void log(const QString &line) { qCInfo(lcAuth).noquote() << QStringLiteral("[name-check] ") + line; }

QString boolText(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }

// The C++ name of an exception's type, for the log.
QString typeName(const std::exception &e)
{
    // Demangles through the C++ ABI, falling back to the raw typeid name when that fails. The
    // unique_ptr frees the buffer with std::free, because __cxa_demangle allocates it with malloc.
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> demangled(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : typeid(e).name());
}

// Having its own type lets the log tell these throws apart from other std::runtime_error ones.
class NameCheckError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Any JSON value (object, array, text, number, boolean, null); throws when
// the body is not JSON.
QJsonValue decodeJson(const QByteArray &body)
{
    QJsonParseError error;
    // Wrapping the body in brackets lets QJsonDocument parse a bare value such as true, 3 or "x".
    // The array must then hold exactly one item, so a body of 1,2 is refused.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        throw NameCheckError("The body is not JSON");
    return doc.array().at(0);
}

QString jsonText(const QJsonValue &value)
{
    if (value.isObject()) return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    if (value.isArray()) return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    // A scalar is serialised inside a one-item array and the brackets are cut off, so [true] gives
    // true.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(wrapped.mid(1, wrapped.size() - 2));
}

} // namespace

QString toString(NameCheckResult result)
{
    switch (result) {
    case NameCheckResult::acceptable: return QStringLiteral("NameCheckResult.acceptable");
    case NameCheckResult::rejected: return QStringLiteral("NameCheckResult.rejected");
    case NameCheckResult::errored: return QStringLiteral("NameCheckResult.errored");
    }
    // Reached only for a value outside the enum, and gives an empty text.
    return {};
}

QUrl NameCheckService::endpoint()
{
    if (g_endpoint) return *g_endpoint;
    QUrl base = Config::endpoint(QStringLiteral("name_check_url"));
    if (!base.isValid() || base.isEmpty()) return {}; // the embedded backend is not up yet
    QString path = base.path();
    // The trailing slash is chopped so the joined path does not double it: "/api/" becomes "/api"
    // before nameCheckPath is appended.
    if (path.endsWith(QLatin1Char('/'))) path.chop(1);
    base.setPath(path + QLatin1String(nameCheckPath));
    g_endpoint = base;
    return base;
}

void NameCheckService::resetEndpointForTests() { g_endpoint.reset(); }

QCoro::Task<http::Response> NameCheckService::_post(QString trimmedName, bool forceRefresh)
{
    cloud::Auth *auth = cloud::Auth::instance();
    // A missing Auth instance is treated the same as being signed out.
    const auto user = auth ? auth->currentUser() : std::nullopt;
    if (!user) {
        log(QStringLiteral("  ✗ no current user — not signed in"));
        throw NameCheckError("Not signed in");
    }
    log(QStringLiteral("  acquiring ID token (uid=%1, forceRefresh=%2)").arg(user->uid, boolText(forceRefresh)));
    // With forceRefresh false a cached token may come back. check() asks for true only after a
    // 401.
    auto fetch = auth->getIdToken(forceRefresh);
    const QString token = co_await fetch;
    log(QStringLiteral("  token acquired (len=%1)").arg(token.size()));

    const QUrl url = endpoint();
    const QByteArray payload = QJsonDocument(QJsonObject{{QStringLiteral("name"), trimmedName}}).toJson(QJsonDocument::Compact);
    log(QStringLiteral("  POST ") + url.toString());
    log(QStringLiteral("  payload: ") + QString::fromUtf8(payload));
    http::Options options;
    options.headers = {{"Authorization", "Bearer " + token.toUtf8()}, {"Content-Type", "application/json"}};
    auto request = http::postJson(url, payload, options);
    // The response is returned whatever its status. check() decides what each status means.
    co_return co_await request;
}

QCoro::Task<NameCheckResult> NameCheckService::check(QString name)
{
    // A rule of 47 repeated characters that frames each check in the log.
    const QString rule = QString(47, QChar(0x2550));
    QElapsedTimer stopwatch;
    stopwatch.start();
    // finish writes the elapsed time and the closing rule on every return, so each check is framed
    // in the log.
    const auto finish = [&](NameCheckResult result) {
        log(QStringLiteral("⏱ done in %1ms").arg(stopwatch.elapsed()));
        log(rule);
        return result;
    };

    log(rule);
    log(QStringLiteral("check() called"));
    log(QStringLiteral("  raw name      : \"%1\" (len=%2)").arg(name).arg(name.size()));
    const QString trimmed = name.trimmed();
    log(QStringLiteral("  trimmed name  : \"%1\" (len=%2)").arg(trimmed).arg(trimmed.size()));

    const bool empty = trimmed.isEmpty();
    // Counted in UTF-16 units after trimming. Sixty letters with spaces around them pass, while
    // sixty-one letters are too long.
    const bool tooLong = trimmed.size() > kMaxNameLength;
    if (empty || tooLong) {
        log(QStringLiteral("✗ local guard tripped (empty=%1, tooLong=%2) → returning errored (fail open) without a request")
                .arg(boolText(empty), boolText(tooLong)));
        // Fails open without a request, so the caller still saves the name.
        co_return finish(NameCheckResult::errored);
    }

    // result stays empty only when something threw, and the block below turns that into errored.
    std::optional<NameCheckResult> result;
    QString thrown;
    try {
        log(QStringLiteral("→ attempt #1 (cached token)"));
        auto first = _post(trimmed, false);
        http::Response response = co_await first;
        log(QStringLiteral("← attempt #1 status=%1 bodyLen=%2").arg(response.status).arg(response.body.size()));
        // There is only one retry. A second 401 falls into the non-200 branch and gives errored.
        if (response.status == 401) {
            log(QStringLiteral("⚠ 401 — token stale; refreshing and retrying"));
            log(QStringLiteral("→ attempt #2 (force-refreshed token)"));
            auto second = _post(trimmed, true);
            response = co_await second;
            log(QStringLiteral("← attempt #2 status=%1 bodyLen=%2").arg(response.status).arg(response.body.size()));
        }
        log(QStringLiteral("  raw body: ") + QString::fromUtf8(response.body));
        if (response.status == 200) {
            const QJsonValue decoded = decodeJson(response.body);
            log(QStringLiteral("  decoded body: ") + jsonText(decoded));
            // A body such as [] or {"acceptable":"no"} counts as acceptable, because only a
            // boolean false rejects.
            const QJsonValue acceptable = decoded.isObject() ? decoded.toObject().value(QStringLiteral("acceptable")) : QJsonValue();
            if (acceptable.isBool() && !acceptable.toBool()) {
                log(QStringLiteral("⛔ acceptable=false → REJECTED"));
                result = NameCheckResult::rejected;
            } else {
                log(QStringLiteral("✓ acceptable → ALLOWED"));
                result = NameCheckResult::acceptable;
            }
        } else {
            log(QStringLiteral("⚠ non-200 (%1) — NOT a moderation result → returning errored (fail open, name allowed)")
                    .arg(response.status));
            result = NameCheckResult::errored;
        }
    } catch (const std::exception &e) {
        // Only std::exception subclasses are caught. The type name and message go to the log
        // below.
        thrown = typeName(e) + QStringLiteral(": ") + QString::fromUtf8(e.what());
    }
    if (!result) {
        log(QStringLiteral("✗ request threw: ") + thrown);
        log(QStringLiteral("  (no stack trace)"));
        log(QStringLiteral("→ failing open (name allowed)"));
        result = NameCheckResult::errored;
    }
    co_return finish(*result);
}

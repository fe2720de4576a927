/*
 * Reads the coach usage allowance from three sources: the /cap answer with an epoch-second reset,
 * the usage of a done event with a date-time reset, and the cached JSON that toJson writes and
 * fromJson reads back. The chatwire helpers convert JSON values loosely, and a missing reset time
 * falls back to the next 21:00 UTC taken from Clock. Every reader clamps percent to 0..100.
 */
#include "models/chat/ChatUsage.h"

#include "facility/Clock.h"
#include "models/RecordReader.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace chatwire {

std::optional<qint64> asInt(const QJsonValue &value)
{
    const auto rounded = [](double d) -> std::optional<qint64> {
        // Non-finite values and magnitudes above 9e18 give none before llround, which keeps the
        // result within qint64. llround gives 2.5 → 3 and -2.5 → -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.0e18) return std::nullopt;
        return qint64(std::llround(d));
    };
    if (value.isDouble()) return rounded(value.toDouble());
    if (!value.isString()) return std::nullopt;
    const QString text = value.toString();
    bool ok = false;
    // Integer text is parsed exactly first, so "9007199254740993" keeps digits a double would
    // lose.
    const qint64 whole = text.toLongLong(&ok);
    if (ok) return whole;
    const double real = text.toDouble(&ok);
    return ok ? rounded(real) : std::nullopt;
}

std::optional<QString> asText(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String: return value.toString();
    case QJsonValue::Bool: return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // Whole numbers below 1e15 print without a fraction, so 42.0 gives "42". Others use 17
        // significant digits, so 0.1 gives "0.10000000000000001".
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 1e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    default: return std::nullopt;
    }
}

std::optional<QDateTime> parseUtc(const QJsonValue &value)
{
    const auto text = asText(value);
    // A numeric resetsAt becomes text through asText, which parseIsoDateTime must then read.
    if (!text || text->isEmpty()) return std::nullopt;
    QDateTime dt = records::parseIsoDateTime(*text);
    if (!dt.isValid()) return std::nullopt;
    return dt.toUTC();
}

} // namespace chatwire

namespace {
// 130 becomes 100 and -5 becomes 0.
int clampPercent(qint64 p) { return int(std::clamp<qint64>(p, 0, 100)); }
constexpr qint64 kMaxResetAheadSecs = 90000; // 25 hours
} // namespace

QDateTime ChatUsage::nextKsaMidnightUtc()
{
    const QDateTime now = Clock::now().toUTC();
    QDateTime at(now.date(), QTime(21, 0), QTimeZone::utc());
    // At 22:30 UTC, today's 21:00 has passed, so tomorrow's is returned; at exactly 21:00 the
    // result is also tomorrow's.
    if (at > now) return at;
    return at.addSecs(24 * 3600);
}

ChatUsage ChatUsage::fromCap(const QJsonObject &json)
{
    ChatUsage u;
    // Only a JSON true counts; the string "true" or the number 1 do not.
    u.capReached = json.value(QLatin1String("capped")) == QJsonValue(true);
    const auto secs = chatwire::asInt(json.value(QLatin1String("resetsAt")));
    u.resetsAt = secs ? QDateTime::fromSecsSinceEpoch(*secs, QTimeZone::utc()) : nextKsaMidnightUtc();
    // A reset more than 25 hours ahead, such as now plus 30 hours, is replaced; past reset times
    // are kept.
    if (u.resetsAt.toSecsSinceEpoch() - Clock::now().toSecsSinceEpoch() > kMaxResetAheadSecs)
        u.resetsAt = nextKsaMidnightUtc();
    const auto percent = chatwire::asInt(json.value(QLatin1String("percent")));
    // Without a percent, a capped answer reads 100 and an uncapped one 0.
    u.percent = clampPercent(percent ? *percent : (u.capReached ? 100 : 0));
    return u;
}

std::optional<ChatUsage> ChatUsage::tryFromWire(const QJsonValue &value)
{
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const auto percent = chatwire::asInt(o.value(QLatin1String("percent")));
    ChatUsage u;
    u.capReached = o.value(QLatin1String("capReached")) == QJsonValue(true);
    // Usage with neither a percent nor capReached true says nothing. capReached alone implies 100.
    // The 25-hour bound of fromCap is not applied here.
    if (!percent && !u.capReached) return std::nullopt;
    u.percent = clampPercent(percent ? *percent : 100);
    const auto at = chatwire::parseUtc(o.value(QLatin1String("resetsAt")));
    u.resetsAt = at ? *at : nextKsaMidnightUtc();
    return u;
}

ChatUsage ChatUsage::capped()
{
    ChatUsage u;
    u.percent = 100;
    u.capReached = true;
    u.resetsAt = nextKsaMidnightUtc();
    return u;
}

QJsonObject ChatUsage::toJson() const
{
    return {{QStringLiteral("percent"), percent},
            {QStringLiteral("capReached"), capReached},
            {QStringLiteral("resetsAt"), resetsAt.toUTC().toString(Qt::ISODateWithMs)}};
}

std::optional<ChatUsage> ChatUsage::fromJson(const QJsonObject &json)
{
    const auto at = chatwire::parseUtc(json.value(QLatin1String("resetsAt")));
    // A cache entry without a readable resetsAt is dropped entirely. A missing percent reads 0
    // whatever capReached says.
    if (!at) return std::nullopt;
    ChatUsage u;
    u.resetsAt = *at;
    const auto percent = chatwire::asInt(json.value(QLatin1String("percent")));
    u.percent = clampPercent(percent.value_or(0));
    u.capReached = json.value(QLatin1String("capReached")) == QJsonValue(true);
    return u;
}

// True at the reset instant itself.
bool ChatUsage::isExpired() const { return resetsAt <= Clock::now(); }

qint64 ChatUsage::timeUntilResetMs() const
{
    // A reset already past gives 0, never a negative wait.
    return std::max<qint64>(0, resetsAt.toMSecsSinceEpoch() - Clock::nowMs());
}

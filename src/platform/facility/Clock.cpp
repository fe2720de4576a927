#include "facility/Clock.h"

#include <optional>

namespace {
std::optional<qint64> g_fixedMs;
std::optional<QTimeZone> g_zone;
}

QDateTime Clock::now()
{
    const qint64 ms = g_fixedMs ? *g_fixedMs : QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms, zone());
}

QTimeZone Clock::zone()
{
    return g_zone ? *g_zone : QTimeZone::systemTimeZone();
}

void Clock::setFixed(const QDateTime &instant) { g_fixedMs = instant.toMSecsSinceEpoch(); }
void Clock::advance(qint64 ms) { if (g_fixedMs) *g_fixedMs += ms; }
void Clock::setZone(const QTimeZone &zone) { g_zone = zone; }
void Clock::reset() { g_fixedMs.reset(); g_zone.reset(); }

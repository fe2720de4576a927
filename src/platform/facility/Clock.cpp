#include "facility/Clock.h"

#include <QDeadlineTimer>

#include <mutex>
#include <optional>

namespace {
std::optional<qint64> g_fixedMs;
std::optional<QTimeZone> g_zone;

// Asking the system for its zone costs more than every use of it put
// together, so the answer is kept and asked again once a second, which still
// follows a change of the device's zone.
constexpr qint64 kSystemZoneRefreshMs = 1000;
std::mutex g_systemMutex;
std::optional<QTimeZone> g_system;
QDeadlineTimer g_systemDue;

QTimeZone systemZone()
{
    const std::lock_guard lock(g_systemMutex);
    if (!g_system || g_systemDue.hasExpired()) {
        QByteArray id = QTimeZone::systemTimeZoneId();
        if (!g_system || g_system->id() != id) g_system = QTimeZone::systemTimeZone();
        g_systemDue.setRemainingTime(kSystemZoneRefreshMs);
    }
    return *g_system;
}
} // namespace

QDateTime Clock::now()
{
    const qint64 ms = g_fixedMs ? *g_fixedMs : QDateTime::currentMSecsSinceEpoch();
    return QDateTime::fromMSecsSinceEpoch(ms, zone());
}

QTimeZone Clock::zone()
{
    return g_zone ? *g_zone : systemZone();
}

bool Clock::zoneIsSystem() { return !g_zone; }

void Clock::setFixed(const QDateTime &instant) { g_fixedMs = instant.toMSecsSinceEpoch(); }
void Clock::advance(qint64 ms) { if (g_fixedMs) *g_fixedMs += ms; }
void Clock::setZone(const QTimeZone &zone) { g_zone = zone; }
void Clock::reset() { g_fixedMs.reset(); g_zone.reset(); }

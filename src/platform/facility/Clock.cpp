#include "facility/Clock.h"

#include <QDeadlineTimer>

#include <ctime>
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
QByteArray g_systemId;
bool g_systemKnown = false;
QDeadlineTimer g_systemDue;

// A zone Qt cannot find (an unknown TZ name, no zone data) is invalid, and so
// is every date made in it. The C library still keeps local time then (UTC
// for a name it does not know either): its offset of now, else UTC.
QTimeZone offsetZone()
{
    tzset();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local)) {
        const QTimeZone zone(int(local.tm_gmtoff));
        if (zone.isValid()) return zone;
    }
    return QTimeZone::utc();
}

QTimeZone systemZone()
{
    const std::lock_guard lock(g_systemMutex);
    if (!g_system || g_systemDue.hasExpired()) {
        const QByteArray id = QTimeZone::systemTimeZoneId();
        if (!g_system || g_systemId != id) {
            g_systemId = id;
            const QTimeZone zone = QTimeZone::systemTimeZone();
            g_systemKnown = zone.isValid();
            g_system = g_systemKnown ? zone : offsetZone();
        } else if (!g_systemKnown) {
            g_system = offsetZone(); // follows the C library's own changes of offset
        }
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

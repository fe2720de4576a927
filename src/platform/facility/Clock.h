#pragma once

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <functional>

// The one source of "now" for app code, so tests can fix the time and the zone.
class Clock {
public:
    static QDateTime now();                 // local time in the clock's zone
    static qint64 nowMs() { return now().toMSecsSinceEpoch(); }
    static QDate today() { return now().date(); }
    static QTimeZone zone();
    // True unless a test set a zone: the zone is then the system's own.
    static bool zoneIsSystem();

    // Tests: a fixed instant (advance() moves it) and an optional zone.
    static void setFixed(const QDateTime &instant);
    static void advance(qint64 ms);
    static void setZone(const QTimeZone &zone);
    static void reset();
};

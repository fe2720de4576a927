#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>

#include <optional>

// Today's coach usage: the share of the daily allowance used, whether the
// cap is reached, and when it resets (UTC).
class ChatUsage {
    Q_GADGET
    Q_PROPERTY(int percent MEMBER percent)
    Q_PROPERTY(bool capReached MEMBER capReached)
    Q_PROPERTY(QDateTime resetsAt MEMBER resetsAt)
public:
    int percent = 0; // 0..100
    bool capReached = false;
    QDateTime resetsAt; // UTC

    // The answer of /cap: "capped", "percent", "resetsAt" in epoch seconds.
    static ChatUsage fromCap(const QJsonObject &json);
    // The "usage" of a done event: "capReached", "percent", "resetsAt" as a
    // date-time text; none when it says nothing.
    static std::optional<ChatUsage> tryFromWire(const QJsonValue &value);
    // The next 21:00 UTC (midnight at UTC+3) after now.
    static QDateTime nextKsaMidnightUtc();
    // What a refusal with 429 stands for.
    static ChatUsage capped();

    // The cached form; fromJson gives none without a readable "resetsAt".
    QJsonObject toJson() const;
    static std::optional<ChatUsage> fromJson(const QJsonObject &json);

    bool isExpired() const;
    qint64 timeUntilResetMs() const;

    bool operator==(const ChatUsage &) const = default;
};

namespace chatwire {
// A number, or a text holding one, rounded to the nearest integer (halves
// away from zero); none for anything else.
std::optional<qint64> asInt(const QJsonValue &value);
// An ISO-8601 date-time (local time when it has no zone) in UTC; none when
// missing or unreadable.
std::optional<QDateTime> parseUtc(const QJsonValue &value);
// The value's own text form: a string unchanged, a number or boolean written
// out; none for null, missing, arrays and objects.
std::optional<QString> asText(const QJsonValue &value);
} // namespace chatwire

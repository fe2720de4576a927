/*
 * Builds the JSON seed for the screen benchmarks: a user account, a scenario that signs that
 * account in, and two identical 24-week plans with one document per day. plansScenario fills a map
 * of documents keyed by collection path, taking each exercise id from the caller's function, and
 * then passes it to scenario. All dates are counted from the current day, so the output changes
 * from one day to the next.
 */
#pragma once

// The signed-in account and the two long plans the screen benchmarks open.

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QTime>

#include <functional>

namespace screenbench {

inline QJsonObject account(const QString &planId)
{
    // createdAt is wrapped as an object holding one "__timestamp" ISO string, set to 200 days
    // before today at 08:00.
    QJsonObject user{{"name", "Sara"},          {"email", "sara@example.com"}, {"authProvider", "email"},
                     {"personalEmoji", "🌸"},   {"gender", "female"},          {"isOnboarded", true},
                     {"dailyCalories", 2000},   {"dailyProtein", 120},         {"dailyCarbs", 220},
                     {"dailyFat", 65},
                     {"createdAt", QJsonObject{{"__timestamp", QDateTime(QDate::currentDate().addDays(-200), QTime(8, 0))
                                                                  .toString(Qt::ISODate)}}}};
    // An empty planId leaves currentPlanId out; recipesScenario relies on this by calling
    // account({}).
    if (!planId.isEmpty()) user.insert("currentPlanId", planId);
    return user;
}

inline QJsonObject scenario(const QJsonObject &docs)
{
    return {{"accounts", QJsonArray{QJsonObject{{"email", "sara@example.com"}, {"password", "secret12"}}}},
            {"signIn", "sara@example.com"},
            {"documents", docs}};
}

// Two plans of 24 weeks (six workout days of six exercises, `exercise`'s
// of the day of the week and the place in the day, and a rest day), the first
// twelve weeks of the first logged in full; the first is current.
inline QJsonObject plansScenario(const std::function<QString(int dayOfWeek, int place)> &exercise)
{
    const QDate today = QDate::currentDate();
    // start is the Monday twelve weeks before this week's Monday. On a Wednesday (dayOfWeek 3) it
    // goes back 2 + 84 days, so today falls in week 13 of 24.
    const QDate start = today.addDays(-(today.dayOfWeek() - 1) - 12 * 7);
    // One millisecond stamp, today at 09:00, serves every created_at and completed_at.
    const qint64 at = QDateTime(today, QTime(9, 0)).toMSecsSinceEpoch();
    // The account names plan-a as its current plan, so plan-b is the one to switch to.
    QJsonObject docs{{"users/$uid", account("plan-a")}};
    for (const char *letter : {"a", "b"}) {
        const QString plan = QStringLiteral("plan-") + letter;
        const QString title = QStringLiteral("Strength ") + QString::fromLatin1(letter).toUpper();
        docs.insert("user_plans/" + plan,
                    QJsonObject{{"uid", "$uid"},          {"schema_version", 2},    {"status", "active"},
                                {"source", "ai"},         {"title_en", title},      {"title_ar", title},
                                {"start_date", start.toString(Qt::ISODate)},
                                {"end_date", start.addDays(24 * 7 - 1).toString(Qt::ISODate)},
                                {"days_per_week", 6},     {"level", "intermediate"}, {"goal", "muscle_gain"},
                                {"location", "gym"},      {"created_at", at},       {"last_modified_by", "system"}});
        // 168 days, from start through end_date inclusive.
        for (int n = 0; n < 24 * 7; ++n) {
            const QDate date = start.addDays(n);
            const QString key = date.toString(Qt::ISODate);
            const int dow = date.dayOfWeek();
            QJsonArray exercises;
            // Qt numbers Monday 1 through Sunday 7, so only Sunday is a rest day, with an empty
            // exercises array.
            if (dow <= 6)
                for (int i = 0; i < 6; ++i) {
                    const QString id = exercise(dow, i);
                    exercises.append(QJsonObject{{"order", i + 1}, {"exercise_id", id}, {"target_sets", 3},
                                                 {"target_reps", "8-12"}, {"rest_seconds", 90}});
                    // Only plan-a days strictly before today get sessions of three sets of 10 reps
                    // at 50 kg. The key joins date and exercise id, so a repeated id within one
                    // day overwrites its session.
                    if (letter[0] == 'a' && date < today) {
                        QJsonArray sets;
                        for (int k = 0; k < 3; ++k) sets.append(QJsonObject{{"reps", 10}, {"weight_kg", 50.0}});
                        docs.insert(QStringLiteral("exercise_sessions/$uid_%1_%2").arg(key, id),
                                    QJsonObject{{"schema_version", 2}, {"uid", "$uid"}, {"plan_id", plan},
                                                {"date", key}, {"exercise_id", id}, {"is_completed", true},
                                                {"created_at", at}, {"completed_at", at}, {"sets", sets}});
                    }
                }
            // Every day gets the same titles, rest days included.
            docs.insert(QStringLiteral("plan_days/%1_%2").arg(plan, key),
                        QJsonObject{{"uid", "$uid"},
                                    {"plan_id", plan},
                                    {"date", key},
                                    {"schema_version", 2},
                                    {"type", dow <= 6 ? "workout" : "rest"},
                                    {"title_en", "Push day"},
                                    {"title_ar", "يوم الدفع"},
                                    {"exercises", exercises}});
        }
    }
    return scenario(docs);
}

} // namespace screenbench

/*
 * Builds a deterministic benchmark scenario as a Qt JSON object: a one-entry accounts list, the
 * email to sign in with, and a documents map keyed by collection path. `scenario` fills that map
 * with a user profile and, for each day counted back from the last date, one meal of each type and
 * four water entries. Dishes, minutes, sources and quantities come from arithmetic on the day and
 * type indices, so the same day count and end date always give the same log. `stamp` supplies
 * every time field in the documents' `__timestamp` object form.
 */
#pragma once

// A realistic food log as scenario data: one signed-in account with a
// profile and, for every day up to the last, four meals (one of each type)
// and four glasses of water. Timestamps are local to the scenario's clock.

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace benchlog {

// Wraps a day and clock time as an object whose only key, "__timestamp", holds the ISO text of
// that local date-time.
inline QJsonObject stamp(const QDate &day, int hour, int minute)
{
    return {{QStringLiteral("__timestamp"), QDateTime(day, QTime(hour, minute)).toString(Qt::ISODate)}};
}

// `days` days ending on `last` (0: the account only).
inline QJsonObject scenario(int days, const QDate &last)
{
    struct Dish {
        const char *name;
        const char *emoji;
        double calories, protein, carbs, fat;
    };
    // Each row matches the meal type at the same index in `types`, and `(d + t) % 3` picks the
    // column. Day 0 breakfast takes dish 0 and day 1 breakfast takes dish 1, while lunch on day 0
    // takes dish 1.
    static const Dish dishes[4][3] = {
        {{"Oats with banana and honey", "🥣", 340, 11.5, 58.5, 7.5},
         {"Eggs, bread and labneh", "🍳", 460, 24.5, 38.5, 22.5},
         {"Foul with olive oil", "🫘", 390, 18.5, 45.5, 14.5}},
        {{"Chicken kabsa with salad", "🍛", 720, 42.5, 80.5, 22.5},
         {"Grilled fish and rice", "🐟", 650, 48.5, 70.5, 15.5},
         {"Lentil soup and bread", "🥣", 480, 22.5, 72.5, 9.5}},
        {{"Shawarma wrap", "🌯", 610, 35.5, 55.5, 26.5},
         {"Tuna salad", "🥗", 380, 32.5, 12.5, 20.5},
         {"Margherita pizza slice", "🍕", 540, 20.5, 62.5, 21.5}},
        {{"Dates and coffee", "☕", 120, 1.5, 30.5, 0.5},
         {"Greek yoghurt", "🥛", 150, 15.5, 8.5, 5.5},
         {"Almonds", "🌰", 170, 6.5, 6.5, 14.5}},
    };
    static const char *const types[4] = {"breakfast", "lunch", "dinner", "snack"};
    // Indexed by type, so the snack at 17:00 falls before dinner at 20:00 even though snack is
    // last in `types`.
    static const int hours[4] = {8, 13, 20, 17};
    static const char *const sources[3] = {"camera", "manual_entry", "describe"};

    QJsonObject docs;
    // createdAt is two days before the oldest logged day. With 30 days, the oldest meal is `last -
    // 29` and createdAt is `last - 31`. With 0 days it is the day before `last`.
    docs.insert(QStringLiteral("users/$uid"),
                QJsonObject{{QStringLiteral("name"), QStringLiteral("Sara")},
                            {QStringLiteral("email"), QStringLiteral("sara@example.com")},
                            {QStringLiteral("authProvider"), QStringLiteral("email")},
                            {QStringLiteral("createdAt"), stamp(last.addDays(-days - 1), 8, 0)},
                            {QStringLiteral("personalEmoji"), QStringLiteral("🌸")},
                            {QStringLiteral("gender"), QStringLiteral("female")},
                            {QStringLiteral("isOnboarded"), true},
                            {QStringLiteral("dailyCalories"), 2000},
                            {QStringLiteral("dailyProtein"), 120},
                            {QStringLiteral("dailyCarbs"), 220},
                            {QStringLiteral("dailyFat"), 65}});
    // `d` = 0 is `last` itself, and a `days` of 0 skips the loop so only the profile is written.
    for (int d = 0; d < days; ++d) {
        const QDate day = last.addDays(-d);
        const QString key = day.toString(Qt::ISODate);
        for (int t = 0; t < 4; ++t) {
            // Within a meal the minute is `(d*7 + t*13) % 60`; for d=2, t=1 that is 27, so lunch
            // is at 13:27. Calories add `d % 40`, so they vary by 0–39 in a 40-day cycle while the
            // macros stay fixed. Quantity is 1.5 when `(d + t) % 4 == 0`, else 1.25.
            const Dish &dish = dishes[t][(d + t) % 3];
            QJsonObject meal{{QStringLiteral("userId"), QStringLiteral("$uid")},
                             {QStringLiteral("date"), key},
                             {QStringLiteral("timestamp"), stamp(day, hours[t], (d * 7 + t * 13) % 60)},
                             {QStringLiteral("imageUrl"), QJsonValue::Null},
                             {QStringLiteral("name"), QString::fromUtf8(dish.name)},
                             {QStringLiteral("emoji"), QString::fromUtf8(dish.emoji)},
                             {QStringLiteral("calories"), int(dish.calories) + d % 40},
                             {QStringLiteral("protein"), dish.protein},
                             {QStringLiteral("carbs"), dish.carbs},
                             {QStringLiteral("fat"), dish.fat},
                             {QStringLiteral("quantity"), (d + t) % 4 == 0 ? 1.5 : 1.25},
                             {QStringLiteral("mealType"), QString::fromLatin1(types[t])},
                             {QStringLiteral("source"), QString::fromLatin1(sources[(d + t) % 3])},
                             {QStringLiteral("status"), QStringLiteral("completed")}};
            // Only lunch gets components. Each of its two parts has half the dish's macros, plus
            // 0.5 on calories, so the parts total one calorie more than the dish.
            if (t == 1) {
                // Recognised meals carry their parts.
                QJsonArray parts;
                for (int p = 0; p < 2; ++p)
                    parts.append(QJsonObject{{QStringLiteral("name"), QStringLiteral("Part %1").arg(p + 1)},
                                             {QStringLiteral("calories"), dish.calories / 2 + 0.5},
                                             {QStringLiteral("protein"), dish.protein / 2},
                                             {QStringLiteral("carbs"), dish.carbs / 2},
                                             {QStringLiteral("fat"), dish.fat / 2}});
                meal.insert(QStringLiteral("components"), parts);
            }
            // Keys are unique per day and type index. Each meal has a matching water key whose
            // glass is stamped at 9:15, 12:15, 15:15 or 18:15 (`9 + 3*t`).
            docs.insert(QStringLiteral("meals/log-%1-%2").arg(key).arg(t), meal);
            docs.insert(QStringLiteral("water/log-%1-%2").arg(key).arg(t),
                        QJsonObject{{QStringLiteral("userId"), QStringLiteral("$uid")},
                                    {QStringLiteral("date"), key},
                                    {QStringLiteral("amount"), 250},
                                    {QStringLiteral("timestamp"), stamp(day, 9 + 3 * t, 15)}});
        }
    }
    // The account and the signIn value use the same email as the profile document.
    return {{QStringLiteral("accounts"),
             QJsonArray{QJsonObject{{QStringLiteral("email"), QStringLiteral("sara@example.com")},
                                    {QStringLiteral("password"), QStringLiteral("secret12")}}}},
            {QStringLiteral("signIn"), QStringLiteral("sara@example.com")},
            {QStringLiteral("documents"), docs}};
}

} // namespace benchlog

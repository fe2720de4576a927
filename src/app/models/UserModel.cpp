/*
 * Converts between a stored user profile document and UserModel, and maps each ActivityType to a
 * label and a stamp field name. fromFirestore reads through a StrictReader bound to users/<id>, so
 * a bad required field ends the read with a RecordError. Three collection fields are parsed in
 * their own try blocks and fall back to empty instead. toFirestoreOrdered writes the creation
 * fields in a fixed order, with nulls for unset optionals, and toFirestore turns that list into a
 * map.
 */
#include "models/UserModel.h"

#include <QDebug>

#include <cmath>
#include <limits>

using records::OrderedFields;
using records::StrictReader;

QString toString(ActivityType type)
{
    switch (type) {
    case ActivityType::meal: return QStringLiteral("ActivityType.meal");
    case ActivityType::water: return QStringLiteral("ActivityType.water");
    case ActivityType::workout: return QStringLiteral("ActivityType.workout");
    case ActivityType::weight: return QStringLiteral("ActivityType.weight");
    case ActivityType::coachChat: return QStringLiteral("ActivityType.coachChat");
    case ActivityType::plan: return QStringLiteral("ActivityType.plan");
    }
    // Reached only for an integer cast into ActivityType outside its six enumerators, and yields
    // an empty string.
    return {};
}

QString stampField(ActivityType type)
{
    switch (type) {
    case ActivityType::meal: return QStringLiteral("last_meal_logged");
    case ActivityType::water: return QStringLiteral("last_water_logged");
    case ActivityType::workout: return QStringLiteral("last_workout_logged");
    case ActivityType::weight: return QStringLiteral("last_weight_logged");
    case ActivityType::coachChat: return QStringLiteral("last_coach_chat");
    case ActivityType::plan: return QStringLiteral("last_plan_activity");
    }
    // Same fallback as toString: an empty field name for an out-of-range value.
    return {};
}

QList<ActivityType> allActivityTypes()
{
    // Declaration order; fromFirestore walks this list to read every stamp field.
    return {ActivityType::meal, ActivityType::water, ActivityType::workout,
            ActivityType::weight, ActivityType::coachChat, ActivityType::plan};
}

namespace {

// A number converted to an integer by dropping the fraction.
std::optional<int> truncatedInt(const StrictReader &r, const QString &key)
{
    // An absent value gives nullopt; otherwise the fraction is dropped toward zero, so 7.9 becomes
    // 7 and -2.5 becomes -2.
    const auto v = r.optReal(key);
    if (!v) return std::nullopt;
    const double t = std::trunc(*v);
    // The check runs on the truncated value, so 2147483647.9 still passes while 3e9 is reported
    // through r.fail for this key.
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        r.fail(key, QStringLiteral("number %1 is out of range").arg(*v));
    return int(t);
}

// Unset values are written as the store's null value rather than left out, so the key is always
// present.
QVariant optReal(const std::optional<double> &v) { return v ? QVariant(*v) : cloud::nullValue(); }

} // namespace

UserModel UserModel::fromFirestore(const QString &id, const QVariantMap &data)
{
    // The reader is tied to the path users/<id> and the raw field map, and every later read goes
    // through it.
    const StrictReader r(QStringLiteral("users/") + id, data);
    UserModel u;
    u.userId = id;

    // Runs only when the key exists, so an absent savedMeals leaves the list empty without a log
    // line.
    if (r.has(QStringLiteral("savedMeals"))) {
        try {
            const QVariantList list = r.list(QStringLiteral("savedMeals"));
            QList<MealModel> meals;
            // Each element is passed through r.item with its index, and one bad meal throws out of
            // the whole loop.
            for (qsizetype i = 0; i < list.size(); ++i)
                meals.append(MealModel::fromLegacySavedMap(r.item(QStringLiteral("savedMeals"), i, list.at(i))));
            // Assigned only after every element has parsed, so a RecordError never leaves a
            // partial list behind.
            u.savedMeals = meals;
        } catch (const RecordError &e) {
            qInfo().noquote() << QStringLiteral("Error parsing savedMeals: ") + e.toString();
            u.savedMeals.clear();
        }
    }

    if (r.has(QStringLiteral("friends"))) {
        try {
            const QVariantMap map = r.map(QStringLiteral("friends"));
            QMap<QString, bool> friends;
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                friends.insert(it.key(), r.boolValue(QStringLiteral("friends.") + it.key(), it.value()));
            u.friends = friends;
        } catch (const RecordError &e) {
            qInfo().noquote() << QStringLiteral("Error parsing friends: ") + e.toString();
            u.friends.clear();
        }
    }

    if (r.has(QStringLiteral("saved_recipes"))) {
        try {
            // A RecordError from textList leaves no recipes at all, not just fewer of them.
            u.savedRecipes = r.textList(QStringLiteral("saved_recipes"));
        } catch (const RecordError &e) {
            qInfo().noquote() << QStringLiteral("Error parsing saved_recipes: ") + e.toString();
            u.savedRecipes.clear();
        }
    }

    // From here on there is no try block, so a RecordError from any read below leaves
    // fromFirestore and the whole document is refused.
    u.name = r.text(QStringLiteral("name"));
    r.optText(QStringLiteral("email")); // validated, never kept
    u.authProvider = r.text(QStringLiteral("authProvider"), QStringLiteral("email"));
    // createdAt is read through requiredDateTime and has no fallback value.
    u.createdAt = r.requiredDateTime(QStringLiteral("createdAt"));
    u.username = r.optText(QStringLiteral("username"));
    u.personalEmoji = r.optText(QStringLiteral("personalEmoji"));
    u.gender = r.optText(QStringLiteral("gender"));
    u.birthDate = r.optDateTime(QStringLiteral("birthDate"));
    u.height = r.real(QStringLiteral("height"), 0);
    u.startingWeight = r.real(QStringLiteral("startingWeight"), 0);
    u.currentWeight = r.real(QStringLiteral("currentWeight"), 0);
    u.targetWeight = r.real(QStringLiteral("targetWeight"), 0);
    u.activityLevel = r.optText(QStringLiteral("activityLevel"));
    u.goal = r.optText(QStringLiteral("goal"));
    u.isOnboarded = r.boolean(QStringLiteral("isOnboarded"), false);
    u.weightChangePerWeek = r.real(QStringLiteral("weightChangePerWeek"), 0);
    u.dietPreference = r.optText(QStringLiteral("dietPreference"));
    // These fallbacks match the member initialisers in the header: 2000, 150, 200, 65, 10000 and
    // 2500.
    u.dailyCalories = r.int32(QStringLiteral("dailyCalories"), 2000);
    u.dailyProtein = r.int32(QStringLiteral("dailyProtein"), 150);
    u.dailyCarbs = r.int32(QStringLiteral("dailyCarbs"), 200);
    u.dailyFat = r.int32(QStringLiteral("dailyFat"), 65);
    u.dailyStepsGoal = r.int32(QStringLiteral("dailyStepsGoal"), 10000);
    u.dailyWaterGoal = r.int32(QStringLiteral("dailyWaterGoal"), 2500);
    // This flag is not typed through the reader; it is set only when records::isTrue accepts the
    // raw value.
    u.savedMealsMigratedV2 = records::isTrue(r.raw(QStringLiteral("savedMealsMigratedV2")));
    u.notifyMeMeals = r.boolean(QStringLiteral("notifyMeMeals"), false);
    u.currentPlanId = r.text(QStringLiteral("currentPlanId"));
    // coachId goes through truncatedInt, so a stored 12.0 and a stored 12.7 both give 12.
    u.coachId = truncatedInt(r, QStringLiteral("coachId"));
    u.preferredLanguage = r.optText(QStringLiteral("preferredLanguage"));
    u.lastActive = r.optDateTime(QStringLiteral("last_active"));
    // The six stamp fields are read and their results dropped, because the model holds no stamps.
    for (ActivityType type : allActivityTypes()) r.optTimestamp(stampField(type));
    return u;
}

OrderedFields UserModel::toFirestoreOrdered() const
{
    QVariantList meals;
    // Each meal is nested as its own ordered field list wrapped in a QVariant.
    for (const auto &m : savedMeals) meals.append(QVariant::fromValue(m.toFirestoreOrdered()));
    QVariantMap friendMap;
    // Both true and false friends are written.
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) friendMap.insert(it.key(), it.value());

    // The order of this list is the field order of the written document. It has 32 entries and
    // none for userId or the activity stamps. The model keeps no email, so a fixed placeholder
    // text goes in that slot, and last_active falls back to createdAt when it is unset.
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("email"), QStringLiteral("REDACTED")},
        {QStringLiteral("authProvider"), authProvider},
        {QStringLiteral("createdAt"), records::timestampValue(createdAt)},
        {QStringLiteral("username"), records::optionalText(username)},
        {QStringLiteral("personalEmoji"), records::optionalText(personalEmoji)},
        {QStringLiteral("gender"), records::optionalText(gender)},
        {QStringLiteral("birthDate"), records::timestampValue(birthDate)},
        {QStringLiteral("height"), optReal(height)},
        {QStringLiteral("startingWeight"), optReal(startingWeight)},
        {QStringLiteral("currentWeight"), optReal(currentWeight)},
        {QStringLiteral("targetWeight"), optReal(targetWeight)},
        {QStringLiteral("activityLevel"), records::optionalText(activityLevel)},
        {QStringLiteral("goal"), records::optionalText(goal)},
        {QStringLiteral("isOnboarded"), isOnboarded},
        {QStringLiteral("weightChangePerWeek"), optReal(weightChangePerWeek)},
        {QStringLiteral("dietPreference"), records::optionalText(dietPreference)},
        {QStringLiteral("dailyCalories"), qint64(dailyCalories)},
        {QStringLiteral("dailyProtein"), qint64(dailyProtein)},
        {QStringLiteral("dailyCarbs"), qint64(dailyCarbs)},
        {QStringLiteral("dailyFat"), qint64(dailyFat)},
        {QStringLiteral("dailyStepsGoal"), qint64(dailyStepsGoal)},
        {QStringLiteral("dailyWaterGoal"), qint64(dailyWaterGoal)},
        {QStringLiteral("savedMeals"), meals},
        {QStringLiteral("savedMealsMigratedV2"), savedMealsMigratedV2},
        {QStringLiteral("saved_recipes"), QVariant(QVariantList(savedRecipes.cbegin(), savedRecipes.cend()))},
        {QStringLiteral("friends"), friendMap},
        {QStringLiteral("notifyMeMeals"), notifyMeMeals},
        {QStringLiteral("currentPlanId"), currentPlanId},
        {QStringLiteral("coachId"), coachId ? QVariant(qint64(*coachId)) : cloud::nullValue()},
        {QStringLiteral("preferredLanguage"), records::optionalText(preferredLanguage)},
        {QStringLiteral("last_active"), records::timestampValue(lastActive ? *lastActive : createdAt)},
    };
}

// QVariantMap is sorted by key, so the field order of toFirestoreOrdered is lost here.
QVariantMap UserModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

QStringList UserModel::friendIds() const
{
    QStringList out;
    // Keeps keys whose flag is true, in the QMap's ascending key order; false entries stay in
    // friends but are left out.
    for (auto it = friends.cbegin(); it != friends.cend(); ++it)
        if (it.value()) out << it.key();
    return out;
}

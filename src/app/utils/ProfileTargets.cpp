/*
 * Bridges a user profile and the nutrition calculator. It builds calculator inputs from a profile,
 * turns results into stored fields, and gives the profile's macros and age.
 */
#include "utils/ProfileTargets.h"

namespace nutrition {

std::optional<Inputs> profileInputs(const UserModel &profile)
{
    // A weight or height of 0 or less stands for a missing number; target weight and weekly change
    // are left for calculate to check.
    if (!profile.gender || !profile.activityLevel || !profile.birthDate || !profile.birthDate->isValid()
        || profile.currentWeightValue() <= 0 || profile.heightValue() <= 0)
        return std::nullopt;
    Inputs in;
    in.activityLevel = profile.activityLevel;
    in.birthDate = profile.birthDate;
    in.gender = profile.gender;
    in.currentWeight = profile.currentWeightValue();
    in.height = profile.heightValue();
    in.targetWeight = profile.targetWeightValue();
    in.weeklyChange = profile.weightChangePerWeekValue();
    in.dietPreference = profile.dietPreferenceText();
    return in;
}

QVariantMap targetFields(const Targets &targets)
{
    return {{QStringLiteral("dailyCalories"), qint64(targets.calories)},
            {QStringLiteral("dailyProtein"), qint64(targets.protein)},
            {QStringLiteral("dailyCarbs"), qint64(targets.carbs)},
            {QStringLiteral("dailyFat"), qint64(targets.fat)},
            {QStringLiteral("tdee"), qint64(targets.tdee)}};
}

Macros profileMacros(const std::optional<UserModel> &profile, int burned)
{
    // No profile means zero goals, which shareBurnedCalories returns unchanged.
    if (!profile) return shareBurnedCalories(0, 0, 0, burned);
    return shareBurnedCalories(profile->dailyProtein, profile->dailyCarbs, profile->dailyFat, burned);
}

int profileAge(const UserModel &profile, const QDate &today, const QTimeZone &zone)
{
    if (!profile.birthDate || !profile.birthDate->isValid()) return 0;
    // Only the years are compared, not whether the birthday has passed: born in December and asked
    // the next January gives 1.
    return today.year() - profile.birthDate->toTimeZone(zone).date().year();
}

} // namespace nutrition

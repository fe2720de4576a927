// The day the log shows and what the lists say about a day: the meals of a
// day and type, the totals, water, the streak and the averages, computed
// from the held lists on every call.

#include "controllers/MealsController.h"

#include "facility/Clock.h"
#include "models/MealTotals.h"
#include "utils/DayKey.h"
#include "utils/Session.h"

#include <algorithm>

// The day's index entries are copied out as value models by MealIndex::materialize, in the order
// ofDate gives them.
QList<MealModel> MealsController::getMealsByDate(const QString &date) const
{
    return MealIndex::materialize(m_store.ofDate(date));
}

QList<MealModel> MealsController::getMealsByDateAndType(const QString &date, const QString &mealType) const
{
    QList<MealModel> out;
    // The type must match the stored mealType string exactly, so a type spelled another way (say
    // "Breakfast" for "breakfast") matches no meal.
    for (const MealIndex::Entry &e : m_store.ofDate(date))
        if (e.meal->mealType == mealType) out.append(*e.meal);
    return out;
}

template <class F> double MealsController::sumForDate(const QString &date, F value) const
{
    double sum = 0;
    // Each meal's figure is per unit and is scaled by its quantity: a meal of 120 kcal with
    // quantityValue 2.5 adds 300.
    for (const MealIndex::Entry &e : m_store.ofDate(date)) sum += value(*e.meal) * e.meal->quantityValue();
    return sum;
}

template <class F> double MealsController::sumForType(const QString &mealType, const QString &date, F value) const
{
    double sum = 0;
    // The same per-unit scaling as sumForDate, applied only to meals whose mealType equals the
    // asked type exactly.
    for (const MealIndex::Entry &e : m_store.ofDate(date))
        if (e.meal->mealType == mealType) sum += value(*e.meal) * e.meal->quantityValue();
    return sum;
}

namespace {
// These wrappers give sumForDate and sumForType one callable per nutrient.
double caloriesOf(const MealModel &m) { return exactCalories(m); }
double proteinOf(const MealModel &m) { return exactProtein(m); }
double carbsOf(const MealModel &m) { return exactCarbs(m); }
double fatOf(const MealModel &m) { return exactFat(m); }
} // namespace

double MealsController::getTotalDailyCalories(const QString &date) const { return sumForDate(date, caloriesOf); }
double MealsController::getTotalDailyProtein(const QString &date) const { return sumForDate(date, proteinOf); }
double MealsController::getTotalDailyCarbs(const QString &date) const { return sumForDate(date, carbsOf); }
double MealsController::getTotalDailyFat(const QString &date) const { return sumForDate(date, fatOf); }

QVariantMap MealsController::getTotalDailyMacros(const QString &date) const
{
    // Each figure is a separate pass over the day's meals, so the three totals cost three walks.
    return {{QStringLiteral("protein"), getTotalDailyProtein(date)},
            {QStringLiteral("carbs"), getTotalDailyCarbs(date)},
            {QStringLiteral("fat"), getTotalDailyFat(date)}};
}

double MealsController::getTotalCalories(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, caloriesOf);
}
double MealsController::getTotalProtein(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, proteinOf);
}
double MealsController::getTotalCarbs(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, carbsOf);
}
double MealsController::getTotalFat(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, fatOf);
}

int MealsController::getTotalDailyWater(const QString &date) const
{
    int total = 0;
    // Every held water entry is scanned and its day compared as a string; a day with no entries
    // gives 0.
    for (const WaterModel &w : m_waterEntries)
        if (w.date == date) total += w.amount;
    return total;
}

QList<WaterModel> MealsController::getWaterEntriesForDate(const QString &date) const
{
    QList<WaterModel> out;
    for (const WaterModel &w : m_waterEntries)
        if (w.date == date) out.append(w);
    // Newest first; entries with equal timestamps keep their order in m_waterEntries.
    std::stable_sort(out.begin(), out.end(),
                     [](const WaterModel &a, const WaterModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

int MealsController::streakCalc() const
{
    const QString uid = Session::currentUid();
    // With nobody signed in the streak is 0, not kStreakUnknown.
    if (uid.isEmpty()) return 0;
    // Calendar days, so a day of 23 or 25 hours is neither skipped nor counted twice.
    const QDate today = Clock::today();
    StreakMemo &memo = m_streakMemo;
    // Because m_revision moves on every change of the log, a matching revision, day and user mean
    // the remembered value still holds.
    if (memo.revision == m_revision && memo.today == today && memo.uid == uid) return memo.value;
    const auto logged = [this](const QDate &d) { return m_store.loggedOn(d); };
    // An unlogged today does not end the streak, because the walk back starts at yesterday either
    // way: meals yesterday and the day before but none today give 2.
    int streak = logged(today) ? 1 : 0;
    for (QDate d = today.addDays(-1); logged(d); d = d.addDays(-1)) {
        // A logged day at or before the first held day may continue into days that are not held,
        // so the count is given up. With the whole history held, m_heldFrom is a null QDate, which
        // compares below every valid day, so this never fires.
        if (d <= m_heldFrom) {
            streak = kStreakUnknown;
            break;
        }
        ++streak;
    }
    // The unknown answer is remembered too, until the revision, the day or the user changes.
    memo = {m_revision, today, uid, streak};
    return streak;
}

int MealsController::getAverageCalories(int days) const
{
    const QDate today = Clock::today();
    double sum = 0;
    int count = 0;
    // Day i is i days back, so i = 0 is today; days of 0 or less count no day.
    for (int i = 0; i < days; ++i) {
        const double total = getTotalDailyCalories(dayKey(today.addDays(-i)));
        // Days with no calories are left out rather than counted as zero: over 7 days with only
        // 1800 and 2200 logged, the sum is 4000 over 2 days, an average of 2000.
        if (total > 0) {
            sum += total;
            ++count;
        }
    }
    // Rounded as every other shown figure, so the tab's hero and its daily
    // average box say one number.
    return int(mealfigures::average(sum, count));
}

QVariantMap MealsController::getMacroDistribution(int days) const
{
    const QDate today = Clock::today();
    double protein = 0, carbs = 0, fat = 0;
    int counted = 0;
    for (int i = 0; i < days; ++i) {
        const QString key = dayKey(today.addDays(-i));
        // A day counts here as soon as it has a meal, even one with no macros, unlike
        // getAverageCalories, which skips days with no calories.
        if (m_store.ofDate(key).isEmpty()) continue;
        protein += getTotalDailyProtein(key);
        carbs += getTotalDailyCarbs(key);
        fat += getTotalDailyFat(key);
        ++counted;
    }
    QVariantMap out{{QStringLiteral("protein"), 0.0}, {QStringLiteral("carbs"), 0.0}, {QStringLiteral("fat"), 0.0}};
    // With no day counted, all three shares stay 0.
    if (counted == 0) return out;
    protein /= counted;
    carbs /= counted;
    fat /= counted;
    // Grams are turned into energy at 4 kcal for protein and carbs and 9 for fat: 100 g protein,
    // 200 g carbs and 50 g fat give 400 + 800 + 450 = 1650, so protein is about 24.2%, carbs 48.5%
    // and fat 27.3%.
    const double energy = 4 * protein + 4 * carbs + 9 * fat;
    // Written as a negation so that a NaN energy also returns the zero shares instead of dividing.
    if (!(energy > 0)) return out;
    out.insert(QStringLiteral("protein"), protein * 4 / energy * 100);
    out.insert(QStringLiteral("carbs"), carbs * 4 / energy * 100);
    out.insert(QStringLiteral("fat"), fat * 9 / energy * 100);
    return out;
}

QVariantList MealsController::mealsByDateAndType(const QString &date, const QString &mealType) const
{
    return toVariantList(getMealsByDateAndType(date, mealType));
}

QVariantList MealsController::waterEntriesForDate(const QString &date) const
{
    return toVariantList(getWaterEntriesForDate(date));
}

void MealsController::updateSelectedDate(const QString &dayKey)
{
    // An unchanged day sends no signal, so the bindings on selectedDate are not evaluated again.
    if (dayKey == m_selectedDate) return;
    m_selectedDate = dayKey;
    emit selectedDateChanged();
}

void MealsController::updateCurrentPage(int page)
{
    // The same rule holds for the page: setting the current page again sends no signal.
    if (page == m_currentPage) return;
    m_currentPage = page;
    emit currentPageChanged();
}

/*
 * Feeds the macro pie, its legend and the daily-average box from one analytics::MacroData,
 * computed in _prepareMacroData when MealPeriodChartState asks and cached per day and period. The
 * section colors are fixed, and the legend and average rows share them, so each macro keeps one
 * color across the card. The name and unit keys go to the view untranslated.
 */
#include "MacroDistributionChartState.h"

#include "controllers/MealsController.h"
#include "facility/Clock.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "backend/MealFigures.h"

namespace {
const char *const kProtein = "#FF6B6B";
const char *const kCarbs = "#4ECDC4";
const char *const kFat = "#FFBE0B";
const char *const kCalories = "#F59E0B";
QString rounded(double v) { return QString::number(mealfigures::whole(v)); }
} // namespace

MacroDistributionChartState::MacroDistributionChartState(QObject *parent) : MealPeriodChartState(parent) {}

void MacroDistributionChartState::_prepareMacroData()
{
    const QDate today = Clock::today();
    m_data = m_cache.get(today, m_period, [&] {
        // Without a meals controller every share and average stays 0, so hasData is false.
        if (!m_meals) return analytics::MacroData::empty();
        // Today first, as the period's meals are gathered.
        QList<MealModel> meals;
        // i runs from 0, so a period of 3 gathers today and the two days before it; a period of 0
        // gathers nothing.
        for (int i = 0; i < m_period; ++i) meals += m_meals->getMealsByDate(dayKey(today.addDays(-i)));
        // The shares come from the controller for the same period, while the averages are worked
        // out from the gathered meals.
        return analytics::macroData(meals, m_meals->getMacroDistribution(m_period));
    });
    emit changed();
}

QStringList MacroDistributionChartState::titles() const
{
    QStringList out;
    // One title per share, in protein, carbs and fat order: 33.4 becomes "33%".
    for (double share : shares()) out.append(rounded(share) + QLatin1Char('%'));
    return out;
}

QStringList MacroDistributionChartState::colors() const
{
    return {QString::fromLatin1(kProtein), QString::fromLatin1(kCarbs), QString::fromLatin1(kFat)};
}

QVariantList MacroDistributionChartState::legend() const
{
    const auto row = [](const char *color, const char *key, double grams) {
        return QVariantMap{{"color", QString::fromLatin1(color)},
                           {"nameKey", QString::fromLatin1(key)},
                           {"grams", AppTranslations::tr(QStringLiteral("analytics.gramsValue"), {{"count", rounded(grams)}})}};
    };
    return {row(kProtein, "analytics.proteinLabel", m_data.avgProtein), row(kCarbs, "analytics.carbLabel", m_data.avgCarbs),
            row(kFat, "analytics.fatLabel", m_data.avgFat)};
}

QVariantList MacroDistributionChartState::averages() const
{
    const auto column = [](const char *color, const char *label, double value, const char *unit) {
        return QVariantMap{{"color", QString::fromLatin1(color)},
                           {"labelKey", QString::fromLatin1(label)},
                           {"value", rounded(value)},
                           {"unitKey", QString::fromLatin1(unit)}};
    };
    return {column(kProtein, "suggestions.proteinLabel", m_data.avgProtein, "analytics.gramUnit"),
            column(kCarbs, "suggestions.carbLabel", m_data.avgCarbs, "analytics.gramUnit"),
            column(kFat, "suggestions.fatLabel", m_data.avgFat, "analytics.gramUnit"),
            column(kCalories, "analytics.caloriesLabel", m_data.avgCalories, "analytics.calorieUnit")};
}

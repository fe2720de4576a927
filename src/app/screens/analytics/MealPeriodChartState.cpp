/*
 * Base of the meal charts. A new controller or a mealsChanged signal clears the subclass cache
 * before prepare, while setPeriod only calls prepare, so earlier periods can be reused.
 */
#include "MealPeriodChartState.h"

#include "controllers/MealsController.h"
#include "utils/Repoint.h"

MealPeriodChartState::MealPeriodChartState(QObject *parent) : QObject(parent) {}

void MealPeriodChartState::setMeals(MealsController *meals)
{
    if (!repoint(m_meals, meals, this)) return;
    if (meals)
        connect(meals, &MealsController::mealsChanged, this, [this] {
            forget();
            prepare();
        });
    forget();
    prepare();
}

void MealPeriodChartState::setPeriod(int days)
{
    if (days == m_period || days < 0) return;
    m_period = days;
    prepare();
}

void MealPeriodChartState::setTouchedIndex(int index)
{
    if (index == m_touched) return;
    m_touched = index;
    emit changed();
}

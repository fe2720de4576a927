#include "MealPeriodChartState.h"

#include "controllers/MealsController.h"
#include "facility/Registry.h"

MealPeriodChartState::MealPeriodChartState(QObject *parent)
    : QObject(parent), m_meals(Registry::find<MealsController>())
{
    if (m_meals) connect(m_meals, &MealsController::mealsChanged, this, [this] { prepare(); });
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

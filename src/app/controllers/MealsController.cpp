#include "controllers/MealsController.h"

#include "facility/Clock.h"

MealsController::MealsController(QObject *parent)
    : SignInAwareController(parent), m_selectedDate(Clock::today().toString(QStringLiteral("yyyy-MM-dd")))
{
}

void MealsController::updateSelectedDate(const QString &dayKey)
{
    if (dayKey == m_selectedDate) return;
    m_selectedDate = dayKey;
    emit selectedDateChanged();
}

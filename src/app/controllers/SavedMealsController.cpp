#include "controllers/SavedMealsController.h"

#include <stdexcept>

bool SavedMealsController::isSaved(const QString &) const { return false; }

QCoro::Task<void> SavedMealsController::saveItem(MealModel)
{
    throw std::runtime_error("Saved meals are not available yet");
    co_return;
}

QCoro::Task<void> SavedMealsController::removeItem(QString)
{
    throw std::runtime_error("Saved meals are not available yet");
    co_return;
}

#pragma once

#include "controllers/SignInAwareController.h"
#include "models/MealModel.h"

#include <QCoroTask>

// The saved meals store. Not built yet: it holds no saved meals, and saving
// or removing one answers that the store is not available.
class SavedMealsController : public SignInAwareController {
    Q_OBJECT
public:
    explicit SavedMealsController(QObject *parent = nullptr) : SignInAwareController(parent) {}

    // Whether the meal with this document id is among the saved meals.
    Q_INVOKABLE bool isSaved(const QString &mealId) const;
    QCoro::Task<void> saveItem(MealModel meal);
    QCoro::Task<void> removeItem(QString docId);

signals:
    // The saved meals changed.
    void itemsChanged();
};

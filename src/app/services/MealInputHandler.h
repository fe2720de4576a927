#pragma once

#include "facility/Registry.h"

#include <QObject>

class MealsController;
class UserController;

// The service behind every meal-logging road.
class MealInputHandler : public QObject, public Registrable {
    Q_OBJECT
public:
    // Needs MealsController and UserController registered first.
    explicit MealInputHandler(QObject *parent = nullptr);
    // Asks for the meal type, then opens the chosen road.
    Q_INVOKABLE void showMealTypeDialog(bool isCamera, bool isBarcode = false);
signals:
    void mealTypeDialogRequested(bool isCamera, bool isBarcode);
private:
    MealsController *m_meals = nullptr;
    UserController *m_user = nullptr;
};

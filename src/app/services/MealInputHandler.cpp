/*
 * Looks up the meals and user controllers in the Registry when built, and turns a meal-type
 * request into the mealTypeDialogRequested signal, which listeners use to show the dialog.
 */
#include "services/MealInputHandler.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"

MealInputHandler::MealInputHandler(QObject *parent)
    : QObject(parent), m_meals(Registry::find<MealsController>()), m_user(Registry::find<UserController>())
{
    Q_ASSERT_X(m_meals && m_user, "MealInputHandler", "MealsController and UserController must be registered first");
}

void MealInputHandler::showMealTypeDialog(bool isCamera, bool isBarcode)
{
    emit mealTypeDialogRequested(isCamera, isBarcode);
}

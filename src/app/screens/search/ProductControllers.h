#pragma once

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"

#include <QPointer>

// What the product pages and sheets use, handed on by the screen that opens
// them (search, the barcode scanner, the end of the submission flow).
struct ProductControllers {
    QPointer<UserController> user;
    QPointer<MealsController> meals;
    QPointer<SettingsController> settings;
    QPointer<ThemeController> theme;
};

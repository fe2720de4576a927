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

// The getters and setters behind a page's four controller properties (the
// Q_PROPERTY lines stay in the class, where moc reads them). The class
// holds `ProductControllers m_controllers` and a `controllersChanged` signal.
#define NALVO_PRODUCT_CONTROLLER_ACCESSORS                                                                       \
    UserController *user() const { return m_controllers.user; }                                                 \
    void setUser(UserController *c) { m_controllers.user = c; emit controllersChanged(); }                      \
    MealsController *meals() const { return m_controllers.meals; }                                              \
    void setMeals(MealsController *c) { m_controllers.meals = c; emit controllersChanged(); }                   \
    SettingsController *settings() const { return m_controllers.settings; }                                     \
    void setSettings(SettingsController *c) { m_controllers.settings = c; emit controllersChanged(); }           \
    ThemeController *theme() const { return m_controllers.theme; }                                              \
    void setTheme(ThemeController *c) { m_controllers.theme = c; emit controllersChanged(); }                   \
    const ProductControllers &controllers() const { return m_controllers; }

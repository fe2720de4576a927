#pragma once

#include <QCoroTask>

// The home-screen widget feed (app side).
class WidgetSync {
public:
    static QCoro::Task<void> init();
    // Looks up MealsController and UserController; binds once.
    static void bind();
    static bool isBound();
    // Imports water logged on the widget.
    static QCoro::Task<void> reconcileWater();
};

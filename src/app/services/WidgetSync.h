#pragma once

#include <QCoroTask>

// The home-screen widget feed (app side). The publish itself is not built
// yet: until it is, a sync is counted and writes nothing.
class WidgetSync {
public:
    static QCoro::Task<void> init();
    // Looks up MealsController and UserController; binds once.
    static void bind();
    static bool isBound();
    // Imports water logged on the widget.
    static QCoro::Task<void> reconcileWater();
    // Publishes today's figures when they changed; the stores call it after
    // their data changed, without waiting.
    static QCoro::Task<void> _sync();
    // How many publishes were asked for (diagnostics and tests).
    static int syncRequests();
};

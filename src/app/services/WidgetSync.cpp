/*
 * Keeps only process-wide flags: bind() sets the bound flag once both controllers are registered,
 * and each _sync() call only raises a counter.
 */
#include "services/WidgetSync.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"

namespace {
bool g_bound = false;
int g_syncRequests = 0;
}

QCoro::Task<void> WidgetSync::init() { co_return; }

void WidgetSync::bind()
{
    if (g_bound) return;
    // If either controller is missing, the service stays unbound, so a later call can still bind.
    if (!Registry::find<MealsController>() || !Registry::find<UserController>()) return;
    g_bound = true;
}

bool WidgetSync::isBound() { return g_bound; }

QCoro::Task<void> WidgetSync::reconcileWater() { co_return; }

QCoro::Task<void> WidgetSync::_sync()
{
    ++g_syncRequests;
    co_return;
}

int WidgetSync::syncRequests() { return g_syncRequests; }

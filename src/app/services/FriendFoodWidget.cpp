/*
 * Marks the widget bound once MealsController and UserController are both registered; until then
 * each bind call does nothing and may be retried.
 */
#include "services/FriendFoodWidget.h"

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"

namespace { bool g_bound = false; }

void FriendFoodWidget::bind()
{
    if (g_bound) return;
    if (!Registry::find<MealsController>() || !Registry::find<UserController>()) return;
    g_bound = true;
}

bool FriendFoodWidget::isBound() { return g_bound; }

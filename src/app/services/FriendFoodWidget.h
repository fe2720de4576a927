#pragma once

// The friends' latest meal photo feed for the widget.
class FriendFoodWidget {
public:
    // Looks up MealsController and UserController; binds once.
    static void bind();
    static bool isBound();
};

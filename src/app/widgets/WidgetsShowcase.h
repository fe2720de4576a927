#pragma once

#include <QCoroTask>

// The named route of the home-screen widgets showcase (WidgetsShowcaseSheet.qml).
inline constexpr const char *kWidgetsShowcaseRoute = "widgets-showcase";

// Opens the showcase as a dismissible sheet over the current page; completes
// when it closes, by Done, a drag down or a tap outside.
QCoro::Task<void> showWidgetsShowcase();

#pragma once

// Named logging categories for chatty lines: what fires on every key press,
// every frame or every camera open. Their debug lines stay silent unless
// QT_LOGGING_RULES turns them on (for example "nalvo.weight.debug=true");
// info and above always show.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcSettings) // nalvo.settings: remote flags as read
Q_DECLARE_LOGGING_CATEGORY(lcWeight)   // nalvo.weight: the weight keypad
Q_DECLARE_LOGGING_CATEGORY(lcCamera)   // nalvo.camera: camera start-up

/*
 * Defines the settings, weight and camera categories, each enabled from info level.
 */
#include "facility/LogCategories.h"

Q_LOGGING_CATEGORY(lcSettings, "nalvo.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcWeight, "nalvo.weight", QtInfoMsg)
Q_LOGGING_CATEGORY(lcCamera, "nalvo.camera", QtInfoMsg)

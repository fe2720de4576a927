#pragma once

#include "facility/LogCategories.h"

#include <QString>

// How the health service's log lines write a flag.
inline QString yesNo(bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); }

#pragma once

#include "facility/Navigator.h"

#include <QString>
#include <QVariantMap>

// A named route of a neighbouring screen; until that screen exists, a page
// titled `titleKey` that says it is coming.
void openNamedOrPlaceholder(const QString &name, Navigator::Kind kind, const QVariantMap &props, const QString &titleKey);

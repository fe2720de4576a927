#pragma once

// Steps the roads through the questionnaire share: its bottom button once it
// takes taps, the page on top and its wheels. Every step is input on the
// real window.

#include "support/RoadKit.h"

#include <QQuickItem>

namespace questionnaire {

// The bottom button labelled `label` (or named so) on the page on top, once it
// takes taps.
inline bool press(RoadKit &kit, const QString &label)
{
    QQuickItem *button = nullptr;
    kit.waitUntil([&] {
        button = nullptr;
        for (QQuickItem *i = kit.find(label); i; i = i->parentItem()) {
            const QVariant enabled = i->property("enabled_");
            if (!enabled.isValid()) continue;
            if (enabled.toBool()) button = i;
            break;
        }
        return button != nullptr;
    });
    return kit.tap(button);
}

inline bool press(RoadKit &kit, const char *key) { return press(kit, RoadKit::tr(key)); }

inline bool onPage(RoadKit &kit, const char *key) { return kit.waitFor(RoadKit::tr(key)) != nullptr; }

// Turns a wheel by whole items: a slow drag upwards, at rest before the release.
inline bool turn(RoadKit &kit, const QString &wheel, int items)
{
    QQuickItem *w = kit.waitFor(wheel);
    if (!w || !kit.scrollIntoView(w)) return false;
    for (int left = items; left > 0; left -= 4) kit.drag(w, QPointF(0, -50.0 * qMin(4, left)));
    return kit.waitUntil([w] { return !w->property("moving").toBool(); });
}

} // namespace questionnaire

#pragma once

// Steps the meal-logging roads share: home as a returning user finds it, the
// add button's panel and the meal-type dialog, and the logged meal's row on
// home with its figures. Every step is a tap or a key on the real window.

#include "support/RoadKit.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>

namespace roads {

inline QString tr(const QString &key, const QString &count = {})
{
    QString text = RoadKit::tr(key);
    if (!count.isNull()) text.replace(QLatin1String("@count"), count);
    return text;
}

// Home on the day of home-day.json, its guide welcome sheet waved away.
inline bool openHome(RoadKit &kit, const QString &lang = QStringLiteral("en"),
                     const QJsonObject &scenario = RoadKit::scenario(QStringLiteral("home-day.json")))
{
    return kit.startHome(scenario, lang);
}

// The add button, one tile of its panel, then one meal type of the dialog
// (by its label, once the dialog shows: home's sections bear the same words).
inline bool startRoad(RoadKit &kit, const QString &tileKey, const QString &mealTypeKey)
{
    if (!kit.tap(QStringLiteral("addButton")) || !kit.tap(tr(tileKey))) return false;
    if (!kit.waitFor(tr(QStringLiteral("meals.chooseMealType")))) return false;
    return kit.tap(tr(mealTypeKey)) && kit.waitGone(tr(QStringLiteral("meals.chooseMealType")));
}

// Every text shown inside `item`.
inline QStringList textsIn(QQuickItem *item)
{
    QStringList texts;
    if (!item || !item->isVisible()) return texts;
    const QVariant text = item->property("text");
    if (text.typeId() == QMetaType::QString && !text.toString().isEmpty()) texts << text.toString();
    for (QQuickItem *child : item->childItems()) texts << textsIn(child);
    return texts;
}

inline QQuickItem *ancestorNamed(QQuickItem *item, const QString &objectName)
{
    for (QQuickItem *i = item; i; i = i->parentItem())
        if (i->objectName() == objectName) return i;
    return nullptr;
}

// Every shown item (visible, on screen or not) whose text is `text`.
inline void collectTexts(QQuickItem *item, const QString &text, QList<QQuickItem *> &found)
{
    if (!item || !item->isVisible() || item->opacity() <= 0.01) return;
    if (item->property("text").toString() == text) found << item;
    for (QQuickItem *child : item->childItems()) collectTexts(child, text, found);
}

// The home row of the meal named `name` once its analysis is over,
// scrolled into view as a user would to read it.
inline QQuickItem *mealRow(RoadKit &kit, const QString &name, int ms = 15000)
{
    QQuickItem *row = nullptr;
    kit.waitUntil([&] {
        QList<QQuickItem *> texts;
        collectTexts(kit.window()->contentItem(), name, texts);
        for (QQuickItem *text : texts) {
            QQuickItem *r = ancestorNamed(text, QStringLiteral("mealListItem"));
            if (r && r->property("look").toString() == QLatin1String("normal")) {
                row = r;
                return true;
            }
        }
        return false;
    }, ms);
    return row && kit.scrollIntoView(row) ? row : nullptr;
}

// The meal type of the home section that holds `row`.
inline QString sectionOf(QQuickItem *row)
{
    for (QQuickItem *i = row; i; i = i->parentItem()) {
        const QVariant type = i->property("mealType");
        if (type.isValid() && i->objectName() != QLatin1String("mealListItem")) return type.toString();
    }
    return {};
}

// The row shows its total calories and the grams of its three macros.
inline bool rowShows(QQuickItem *row, int calories, const QList<int> &macroGrams)
{
    const QStringList texts = textsIn(row);
    if (!texts.contains(tr(QStringLiteral("meals.calorieCount"), QString::number(calories)))) return false;
    for (int grams : macroGrams)
        if (!texts.contains(QString::number(grams) + QLatin1Char('g'))) return false;
    return true;
}

} // namespace roads

#include "support/RoadKit.h"

#include <QQuickItem>
#include <QtTest>

namespace {
// How many items under `root` (itself included), shown or not, are views of
// the QML type `type`.
int countOfType(QQuickItem *root, const char *type)
{
    if (!root) return 0;
    const QByteArray name = root->metaObject()->className();
    int n = name == type || name.startsWith(QByteArray(type) + "_QMLTYPE_") ? 1 : 0;
    for (QQuickItem *child : root->childItems()) n += countOfType(child, type);
    return n;
}

// Whether an item under `root`, shown or not, reads exactly `text`.
bool holdsExactly(QQuickItem *root, const QString &text)
{
    if (!root) return false;
    if (root->property("text").toString() == text) return true;
    for (QQuickItem *child : root->childItems())
        if (holdsExactly(child, text)) return true;
    return false;
}
} // namespace

// The Moments tab's own meals: a photo meal's card is its photo with the
// meal type over it, a meal without a photo has the type in a plain header;
// each card makes only its own kind of top, also when made again after
// another tab.
class MomentsRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Sara's lunch has a photo (it cannot be loaded: the card shows its
    // broken-image mark), her breakfast has none.
    bool cardsMakeTheirOwnTops()
    {
        QQuickItem *lunch = kit.waitFor(QStringLiteral("mealCard-tl-1"));
        QQuickItem *breakfast = kit.waitFor(QStringLiteral("mealCard-tl-2"));
        return lunch && breakfast && countOfType(lunch, "TimelinePhoto") == 1
               && !holdsExactly(lunch, RoadKit::tr("meals.lunch")) && countOfType(breakfast, "TimelinePhoto") == 0
               && holdsExactly(breakfast, RoadKit::tr("meals.breakfast"));
    }

private slots:
    void cleanup() { kit.stop(); }

    void eachCardMakesItsOwnTop()
    {
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("friends-one.json"))));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("myMealsList")));
        ROAD_VERIFY(kit, cardsMakeTheirOwnTops());
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, cardsMakeTheirOwnTops());
    }
};

QTEST_MAIN(MomentsRoad)
#include "test_road_moments.moc"

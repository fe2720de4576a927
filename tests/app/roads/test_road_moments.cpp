#include "support/RoadKit.h"

#include "cloud/Database.h"
#include "cloud/Timestamp.h"
#include "facility/Clock.h"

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

    // The log changing while Moments is shown (a photo meal the analysis
    // writes, a meal deleted on another phone) shows on the tab at once, the
    // new meal on top, and so it stays after Home and back.
    void followsTheLogWhileShown()
    {
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("friends-one.json"))));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("mealCard-tl-2")));
        cloud::Database *db = cloud::Database::instance();
        QVariantMap meal = QCoro::waitFor(db->doc(QStringLiteral("meals/tl-2")).get()).data();
        meal.insert(QStringLiteral("name"), QStringLiteral("Fresh fattoush"));
        meal.insert(QStringLiteral("timestamp"), QVariant::fromValue(cloud::Timestamp::fromDateTime(Clock::now())));
        QCoro::waitFor(db->doc(QStringLiteral("meals/tl-new")).set(meal));
        QCoro::waitFor(db->doc(QStringLiteral("meals/tl-2")).remove());

        const auto shownRight = [this] {
            QQuickItem *fresh = kit.find(QStringLiteral("mealCard-tl-new"));
            QQuickItem *lunch = kit.findAnywhere(QStringLiteral("mealCard-tl-1"));
            return fresh && lunch && fresh->mapToScene({0, 0}).y() < lunch->mapToScene({0, 0}).y()
                   && !kit.findAnywhere(QStringLiteral("mealCard-tl-2"));
        };
        ROAD_VERIFY(kit, kit.waitUntil(shownRight));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitUntil(shownRight));
    }
};

QTEST_MAIN(MomentsRoad)
#include "test_road_moments.moc"

#include "support/RoadKit.h"

#include "cloud/Database.h"
#include "cloud/Timestamp.h"
#include "facility/Clock.h"
#include "support/MessageLog.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QQuickWindow>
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

constexpr int kLongLogDays = 3 * 365;

// Three years of photo meals, one or two a day, up to the scenario's evening.
QJsonObject longPhotoLog()
{
    QJsonObject json = RoadKit::scenario(QStringLiteral("friends-one.json"));
    QJsonObject docs{{QStringLiteral("users/$uid"), json.value(QStringLiteral("documents")).toObject().value(QStringLiteral("users/$uid"))}};
    const QDate last(2026, 3, 1);
    static const char *const types[] = {"breakfast", "lunch", "dinner", "snack"};
    for (int d = 0; d < kLongLogDays; ++d) {
        const QDate day = last.addDays(-d);
        for (int n = 0; n < 1 + d % 2; ++n) {
            const QDateTime at(day, QTime(9 + 5 * n, (d * 7) % 60));
            docs.insert(QStringLiteral("meals/long-%1-%2").arg(d).arg(n),
                        QJsonObject{{QStringLiteral("userId"), QStringLiteral("$uid")},
                                    {QStringLiteral("date"), day.toString(Qt::ISODate)},
                                    {QStringLiteral("timestamp"), QJsonObject{{QStringLiteral("__timestamp"), at.toString(Qt::ISODate)}}},
                                    {QStringLiteral("imageUrl"), QJsonValue::Null},
                                    {QStringLiteral("name"), QStringLiteral("Kabsa %1").arg(d)},
                                    {QStringLiteral("calories"), 400 + d % 90},
                                    {QStringLiteral("protein"), 30},
                                    {QStringLiteral("carbs"), 50},
                                    {QStringLiteral("fat"), 12},
                                    {QStringLiteral("quantity"), 1},
                                    {QStringLiteral("mealType"), QString::fromLatin1(types[(d + n) % 4])},
                                    {QStringLiteral("source"), QStringLiteral("camera")},
                                    {QStringLiteral("status"), QStringLiteral("completed")}});
        }
    }
    json.insert(QStringLiteral("documents"), docs);
    return json;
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

    // The tab host's page on screen is `file`, complete.
    bool tabShows(const char *file) const
    {
        QQuickItem *host = kit.findAnywhere(QStringLiteral("tabScreen"));
        return host && host->property("source").toUrl().path().endsWith(QLatin1String(file))
               && host->property("status").toInt() == 1;
    }

    // Waits for `frames` frames to be shown (fewer when nothing is drawn).
    void frames(int frames)
    {
        QSignalSpy swapped(kit.window(), &QQuickWindow::frameSwapped);
        while (swapped.size() < frames && swapped.wait(500)) {}
    }

    // Moments on screen with every day of the long log, standing at its top:
    // today's header first in the list.
    QString momentsPlace() const
    {
        QQuickItem *list = kit.find(QStringLiteral("myMealsList"));
        if (!list) return QStringLiteral("no list");
        const int days = list->property("count").toInt();
        if (days != kLongLogDays) return QStringLiteral("%1 days").arg(days);
        const qreal top = list->property("contentY").toReal() - list->property("originY").toReal();
        QQuickItem *today = kit.find(RoadKit::tr("timeline.today"));
        const qreal listTop = list->mapToScene({0, 0}).y();
        const qreal todayAt = today ? today->mapToScene({0, 0}).y() - listTop : -1;
        if (qFuzzyIsNull(top) && todayAt >= 0 && todayAt < 40) return QStringLiteral("today");
        return QStringLiteral("%1 px down, today's header %2").arg(top).arg(today ? QString::number(todayAt) : QStringLiteral("not shown"));
    }

private slots:
    void cleanup() { kit.stop(); }

    // On a log of several years, whose days come to the list a run at a
    // time, Moments opens at today every time: the runs that come below the
    // first never move the list. Home and the other tabs in between.
    void opensAtTodayOnALongLog()
    {
        QVERIFY(kit.startHome(longPhotoLog()));
        const char *const others[] = {"navItem0", "navItem4", "navItem3", "navItem0", "navItem2", "navItem0"};
        for (const char *other : others) {
            QVERIFY(kit.tap(QStringLiteral("navItem1")));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return tabShows("/TimelineScreen.qml") && kit.find(QStringLiteral("myMealsList"))
                                                   && kit.find(QStringLiteral("myMealsList"))->property("count").toInt() == kLongLogDays; }, 20000));
            frames(2);
            QCOMPARE(momentsPlace(), QStringLiteral("today"));
            QVERIFY(kit.tap(QString::fromLatin1(other)));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return !tabShows("/TimelineScreen.qml"); }, 20000));
        }
    }

    // Tabs tapped faster than Moments builds its days: the page left while
    // its rows are still being made goes without a word, and Moments still
    // opens whole at today.
    void quickTabsLeaveNothingHalfMade()
    {
        MessageLog log;
        QVERIFY(kit.startHome(longPhotoLog()));
        const char *const others[] = {"navItem0", "navItem4", "navItem3", "navItem2"};
        for (int round = 0; round < 12; ++round) {
            kit.tapNow(kit.find(QStringLiteral("navItem1")));
            frames(1 + round % 6);
            kit.tapNow(kit.find(QString::fromLatin1(others[round % 4])));
            frames(round % 3);
        }
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return tabShows("/TimelineScreen.qml") && kit.find(QStringLiteral("myMealsList"))
                                               && kit.find(QStringLiteral("myMealsList"))->property("count").toInt() == kLongLogDays; }, 20000));
        frames(2);
        QCOMPARE(momentsPlace(), QStringLiteral("today"));
        QCOMPARE(log.containing(QStringLiteral("incubation")), QStringList());
        QCOMPARE(log.containing(QStringLiteral("Cannot create delegate")), QStringList());
    }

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

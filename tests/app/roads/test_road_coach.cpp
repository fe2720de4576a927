#include "support/RoadKit.h"

#include <QQuickItem>
#include <QtTest>

// The coach by touch and keys: a question typed and sent, the reply
// streaming in with a recipe card, the recipe saved and logged, and the
// logged meal on home, in English and in Arabic.
class CoachRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    static QString textOf(QQuickItem *item) { return item ? item->property("text").toString() : QString(); }

    bool openHome(const QString &lang)
    {
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("home-day.json"));
        // The reply waits a moment before its end, so its streaming can be seen.
        scenario[QStringLiteral("backend")] =
            QJsonObject{{QStringLiteral("chat"), QJsonObject{{QStringLiteral("holdBeforeDoneMs"), 1500}}}};
        return kit.startHome(scenario, lang);
    }

private slots:
    void cleanup() { kit.stop(); }

    void askSaveAndLogARecipe_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("question");
        QTest::newRow("en") << "en" << "A recipe for dinner?";
        QTest::newRow("ar") << "ar" << "اقترح وصفة للعشاء";
    }
    void askSaveAndLogARecipe()
    {
        QFETCH(QString, lang);
        QFETCH(QString, question);
        QVERIFY(openHome(lang));
        // A first visit: the coach is chosen first.
        QVERIFY(kit.tap(QStringLiteral("navItem3")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("coachSelect")));
        ROAD_VERIFY(kit, kit.tap(QStringLiteral("chatButton")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatScreen")));

        QVERIFY(kit.tap(QStringLiteral("composerField")));
        kit.type(question);
        QVERIFY(kit.tap(QStringLiteral("composerButton")));
        ROAD_VERIFY(kit, kit.waitFor(question));

        // While the reply is open the composer offers stop; the card comes in
        // before the reply ends.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("recipeSave")));
        QVERIFY(kit.find(QStringLiteral("■")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("chat.disclaimer"))));
        QVERIFY(kit.find(QStringLiteral("↑")));
        const QString title = textOf(kit.find(QStringLiteral("recipeTitle")));
        QVERIFY(!title.isEmpty());

        QVERIFY(kit.tap(QStringLiteral("recipeSave")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("chat.card.recipe.saved_toast"))));
        ROAD_VERIFY(kit, kit.waitUntil([this] {
            return kit.find(QStringLiteral("recipeSave"))
                   && kit.find(QStringLiteral("recipeSave"))->property("label").toString()
                          == RoadKit::tr(QStringLiteral("chat.card.recipe.saved"));
        }));

        QVERIFY(kit.tap(QStringLiteral("recipeAddToMeal")));
        QVERIFY(kit.tap(QStringLiteral("mealTypeTile_lunch")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("chat.card.recipe.added_toast"))));

        kit.key(Qt::Key_Back);
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        QQuickItem *logged = nullptr;
        ROAD_VERIFY(kit, kit.waitUntil([&] { return (logged = kit.findAnywhere(title)); }));
        QVERIFY(kit.scrollIntoView(logged));
        ROAD_VERIFY(kit, kit.find(title));
    }
};

QTEST_MAIN(CoachRoad)
#include "test_road_coach.moc"

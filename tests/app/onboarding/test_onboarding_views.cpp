// The questionnaire's pages as views: each loads without a view error and
// draws light in the dark theme; a question's button acts only once an
// answer is chosen.

#include "app/kit/KitTestEnv.h"
#include "controllers/AssistantController.h"
#include "controllers/DietPlanController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"

#include <QQmlExpression>

#include <functional>

// Each test runs between init and cleanup. Every page is shown in a freshly set up environment,
// with the dark theme on and the warning list empty.
class OnboardingViewsTest : public QObject {
    Q_OBJECT
    KitTestEnv env;
    // The QML engine's warnings, as text, that arrived since init. pageLoadsLight fails with all
    // of them joined as its message if any arrived.
    QStringList warnings;

    // The opacity an item is drawn with: its own times its parents'.
    static qreal shownOpacity(const QQuickItem *item)
    {
        // Starts at 1, so a null item gives fully shown.
        qreal opacity = 1;
        // Multiplies up the parent chain. For example, an item at 0.5 inside a parent at 0.5 gives
        // 0.25, which is what the tile fade-in is measured by.
        for (; item; item = item->parentItem()) opacity *= item->opacity();
        return opacity;
    }

    QString topName() const
    {
        Navigator *nav = Navigator::instance();
        // The top route is the row at depth − 1. An empty stack gives an empty name rather than
        // reading a row that does not exist.
        return nav->depth() ? nav->data(nav->index(nav->depth() - 1), Navigator::NameRole).toString() : QString();
    }

private slots:
    void init()
    {
        // setUp comes first because the three controllers below are built from the UserController
        // the registry holds after it.
        env.setUp();
        Registry::put(new DietPlanController(Registry::find<UserController>()));
        Registry::put(new AssistantController(Registry::find<UserController>()));
        Registry::put(new WorkoutPlansController(Registry::find<UserController>()));
        Registry::put(new SettingsController);
        // Toggles only when not already dark. An unconditional toggle would flip a dark theme back
        // to light, so each test starts dark whatever the previous test left.
        if (!Registry::find<ThemeController>()->isDarkMode()) Registry::find<ThemeController>()->toggleTheme();
        warnings.clear();
        // Connected after the list is cleared, so only this test's warnings count. Each error in a
        // batch is kept as its own string.
        connect(env.engine.get(), &QQmlEngine::warnings, this, [this](const QList<QQmlError> &list) {
            for (const QQmlError &e : list) warnings.append(e.toString());
        });
    }
    void cleanup() { env.tearDown(); }

    void pageLoadsLight_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("rightToLeft");
        // Two rows per questionnaire page type: one left-to-right and one right-to-left. The two
        // extra rows below each cover a single direction.
        for (const QString &type : OnboardingFlow::pageTypes()) {
            QTest::newRow(qPrintable(type + " en")) << type << false;
            QTest::newRow(qPrintable(type + " ar")) << type << true;
        }
        QTest::newRow("EditMacroBottomSheet") << "EditMacroBottomSheet" << false;
        QTest::newRow("PushPermissionPrompt") << "PushPermissionPrompt" << true;
    }
    void pageLoadsLight()
    {
        QFETCH(QString, type);
        QFETCH(bool, rightToLeft);
        // The page is named "page" so KitTestEnv::find can reach it inside the shown root.
        QQuickItem *root = env.show(type.toUtf8() + " { objectName: \"page\"; anchors.fill: parent }", rightToLeft);
        QVERIFY(root);
        // Drawn once: every binding of the first frame has run.
        QSignalSpy drawn(env.window.get(), &QQuickWindow::frameSwapped);
        env.window->update();
        // wait() returns false if no frame is swapped within its default time, failing the row.
        QVERIFY(drawn.wait());
        QQuickItem *page = KitTestEnv::find(root, "page");
        QVERIFY(page);
        // Only types ending in Screen, Soulful or Designed are checked. Their Theme.dark must read
        // false in the page's own context even though init switched the app to dark.
        if (type.endsWith("Screen") || type.endsWith("Soulful") || type.endsWith("Designed")) {
            QQmlExpression dark(qmlContext(page), page, "Theme.dark");
            QCOMPARE(dark.evaluate(), QVariant(false));
        }
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join('\n')));
    }

    // Every answer's emoji is one colour glyph: a joined sequence ("🏋️‍♂️")
    // that fell apart would be as wide as two.
    void tileEmojiIsOneGlyph_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<int>("tiles");
        QTest::newRow("equipment") << QByteArray("WorkoutPrefsScreen { startPlace: \"home\";") << 5;
        QTest::newRow("diets") << QByteArray("DietSelectionScreen {") << 5;
        QTest::newRow("frequency") << QByteArray("WorkoutFrequencyScreen {") << 4;
        QTest::newRow("gender") << QByteArray("GenderScreen {") << 2;
    }
    void tileEmojiIsOneGlyph()
    {
        QFETCH(QByteArray, page);
        QFETCH(int, tiles);
        // The data rows leave the page's braces open. The equipment row can therefore carry its
        // startPlace setting, and this closing brace ends every row.
        QQuickItem *root = env.show(page + " anchors.fill: parent }");
        QVERIFY(root);
        QList<QQuickItem *> emoji;
        // A recursive lambda needs std::function to name itself. The walk is depth-first through
        // childItems and keeps only visible items named tileEmoji.
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("tileEmoji") && item->isVisible()) emoji.append(item);
            for (QQuickItem *child : item->childItems()) collect(child);
        };
        collect(root);
        // Hidden tiles are not counted, so the count is the number of answers the page shows.
        QCOMPARE(emoji.size(), tiles);
        for (QQuickItem *e : emoji) {
            const int size = e->property("size").toInt();
            // A single glyph stays under one and a half times its size: for size 40 the width must
            // be above 0 and below 60. The item's text becomes the failure message.
            QVERIFY2(e->implicitWidth() > 0 && e->implicitWidth() < 1.5 * size, qPrintable(e->property("text").toString()));
            QCOMPARE(QQmlExpression(qmlContext(e), e, "font.family").evaluate().toString(), QString("Noto Color Emoji"));
        }
    }

    // Goals are line icons in the theme's colours: the chosen tile's in the
    // accent, the others in the text colour; the goal page after shows its
    // own picture (people for a role model, a star for an unknown goal).
    void goalIconsAreLineIconsInTheAccent()
    {
        // The choice "fitness" is what selects the dumbbell tile below as the chosen one.
        QQuickItem *root = env.show("GoalsSelectionScreen { objectName: \"page\"; anchors.fill: parent; choice: \"fitness\" }");
        QVERIFY(root);
        QList<QQuickItem *> icons;
        const std::function<void(QQuickItem *)> collect = [&](QQuickItem *item) {
            if (item->objectName() == QLatin1String("tileIcon") && item->isVisible()) icons.append(item);
            for (QQuickItem *child : item->childItems()) collect(child);
        };
        collect(root);
        QStringList names;
        for (QQuickItem *icon : icons) names.append(icon->property("name").toString());
        // The names follow the depth-first walk, so their order is the tiles' order in the item
        // tree.
        QCOMPARE(names, QStringList({"tshirt", "heart", "child", "dumbbell", "heartbeat"}));
        QQuickItem *page = KitTestEnv::find(root, "page");
        const QColor accent = QQmlExpression(qmlContext(page), page, "Theme.accent").evaluate().value<QColor>();
        const QColor text = QQmlExpression(qmlContext(page), page, "Theme.textPrimary").evaluate().value<QColor>();
        for (QQuickItem *icon : icons)
            QCOMPARE(icon->property("color").value<QColor>(), icon->property("name") == "dumbbell" ? accent : text);

        // An empty goal falls back to the star. Each pass shows a fresh WeightTransitionScreen,
        // and each must draw its icon in the accent at size 40.
        for (const auto &[goal, name] : {std::pair{"role_model", "people"}, std::pair{"", "star"}, std::pair{"health", "heartbeat"}}) {
            QQuickItem *shown = env.show(QByteArray("WeightTransitionScreen { anchors.fill: parent; goal: \"") + goal + "\" }");
            QVERIFY(shown);
            QQuickItem *icon = KitTestEnv::find(shown, "goalIcon");
            QVERIFY(icon);
            QCOMPARE(icon->property("name").toString(), QString(name));
            QCOMPARE(icon->property("color").value<QColor>(), accent);
            QCOMPARE(icon->property("size").toInt(), 40);
        }
    }

    void questionButtonWaitsForAnAnswer()
    {
        QQuickItem *root = env.show("GenderScreen { objectName: \"page\"; anchors.fill: parent }");
        QVERIFY(root);
        QQuickItem *page = KitTestEnv::find(root, "page");
        // The button and the female tile are looked up by object name in the shown tree. All three
        // lookups must succeed before anything is clicked.
        QQuickItem *button = KitTestEnv::find(root, "onbButton");
        QQuickItem *female = KitTestEnv::find(root, "gender.female");
        QVERIFY(page && button && female);
        // The tiles slide in; the last one has arrived when it is fully shown.
        QTRY_COMPARE(shownOpacity(female), 1.0);
        const auto click = [this](QQuickItem *item) {
            // The click lands at the item's centre, mapped into scene coordinates, because
            // mouseClick works on window positions.
            QTest::mouseClick(env.window.get(), Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        click(button); // a tap is handled at its release: nothing opened
        // A stack depth of 0 shows that the button did nothing without an answer.
        QCOMPARE(Navigator::instance()->depth(), 0);
        click(female);
        // The page's choice holds the tapped tile's object name.
        QCOMPARE(page->property("choice").toString(), QString("gender.female"));
        click(button);
        // With an answer chosen, the same button opens the frequency question as the top route.
        QCOMPARE(topName(), onb::routeName("WorkoutFrequencyScreen"));
    }
};

QTEST_MAIN(OnboardingViewsTest)
#include "test_onboarding_views.moc"

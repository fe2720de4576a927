#include "KitTestEnv.h"

#include "controllers/AuthController.h"
#include "controllers/ChromeController.h"
#include "controllers/SettingsController.h"
#include "device/CrashReporter.h"
#include "device/Haptics.h"
#include "translations/AppTranslations.h"
#include "screens/home/MainNavigationState.h"
#include "support/Registered.h"

#include <QSignalSpy>

class ShellTest : public QObject {
    Q_OBJECT
    KitTestEnv env;

    static QPointF centreOf(QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    }
    void tap(QQuickItem *item) { QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, centreOf(item).toPoint()); }
    // The tab screen the main navigation shows, and where it came from.
    QObject *screenItem(QQuickItem *root) { return env.find(root, "tabScreen")->property("item").value<QObject *>(); }
    QString screenSource(QQuickItem *root) { return env.find(root, "tabScreen")->property("source").toString(); }

private slots:
    void init() { env.setUp(); }
    void cleanup() { env.tearDown(); }

    // The main navigation keeps the controllers of start-up; its
    // ChromeController belongs to the home page it came up on and leaves
    // with it, and the next main navigation starts with the bar shown.
    void chromeControllerLeavesWithItsPage()
    {
        auto *startUpNav = Registry::find<NavigationController>();
        startUpNav->changePage(3);
        auto *nav = Navigator::instance();
        nav->renewHomePage(); // the gate shows the main navigation

        auto first = std::make_unique<MainNavigationState>(startUpNav, nullptr, nullptr, nullptr);
        QCOMPARE(first->navigation(), startUpNav);
        QPointer<ChromeController> chrome = Registry::find<ChromeController>();
        QVERIFY(chrome);
        QCOMPARE(first->chrome(), chrome.data());
        QVERIFY(ChromeAccess::instance()->available());
        ChromeAccess::instance()->setNavHidden(true);
        QVERIFY(chrome->navHidden());
        QVERIFY(ChromeAccess::instance()->navHidden());

        // A second main navigation on the same page keeps the one registered.
        MainNavigationState second;
        QCOMPARE(second.chrome(), chrome.data());

        // A page pushed above does not take it away.
        const int page = nav->push(QStringLiteral("qrc:/Nalvo/screens/settings/SettingsScreen.qml"));
        nav->close(page);
        QVERIFY(Registry::isRegistered<ChromeController>());

        nav->renewHomePage(); // signed out: the home page is replaced
        QVERIFY(!Registry::isRegistered<ChromeController>());
        QVERIFY(!ChromeAccess::instance()->available());
        QVERIFY(!ChromeAccess::instance()->navHidden());
        ChromeAccess::instance()->setNavHidden(true); // nobody to tell: nothing happens
        QTRY_VERIFY(chrome.isNull());

        // The tab survives; the next main navigation shows the bar.
        QCOMPARE(Registry::find<NavigationController>(), startUpNav);
        QCOMPARE(startUpNav->currentIndex(), 3);
        MainNavigationState next;
        QVERIFY(next.chrome());
        QVERIFY(next.chrome() != nullptr && !next.chrome()->navHidden());
        QVERIFY(ChromeAccess::instance()->available());
    }

    void screenOfEachTab_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("screen");
        QTest::newRow("0") << 0 << "qrc:/Nalvo/screens/home/HomeScreen.qml";
        QTest::newRow("1") << 1 << "qrc:/Nalvo/screens/timeline/TimelineScreen.qml";
        QTest::newRow("2") << 2 << "qrc:/Nalvo/screens/suggestions/MealSuggestionScreen.qml";
        QTest::newRow("3") << 3 << "qrc:/Nalvo/screens/coach/CoachHomeScreen.qml";
        QTest::newRow("4") << 4 << "qrc:/Nalvo/screens/analytics/AnalyticsScreen.qml";
        QTest::newRow("7") << 7 << "qrc:/Nalvo/screens/home/HomeScreen.qml";
        QTest::newRow("-1") << -1 << "qrc:/Nalvo/screens/home/HomeScreen.qml";
    }
    void screenOfEachTab()
    {
        QFETCH(int, index);
        QFETCH(QString, screen);
        QCOMPARE(MainNavigationState::screenFor(index).toString(), screen);
    }

    void barItemsAndAvatarEmoji()
    {
        MainNavigationState state;
        const QVariantList items = state.items();
        QCOMPARE(items.size(), 5);
        QCOMPARE(items[0].toMap().value("labelKey").toString(), "nav.home");
        QCOMPARE(items[3].toMap().value("emoji").toString(), QString::fromUtf8("✨")); // no coach chosen
        QCOMPARE(items[3].toMap().value("avatar").toString(), QString());
        QCOMPARE(ProfileAvatarState::emojiFor({{"personalEmoji", QString::fromUtf8("🦊")}}), QString::fromUtf8("🦊"));
        QCOMPARE(ProfileAvatarState::emojiFor({{"personalEmoji", "  "}}), QString::fromUtf8("👤"));
        QCOMPARE(ProfileAvatarState::emojiFor({}), QString::fromUtf8("👤"));
        QCOMPARE(ProfileAvatarState().pendingCount(), 0);
    }

    // Tapping items changes the tab; the screen is built anew each time; in
    // right-to-left the first item is the rightmost and the pill follows it,
    // while the add button stays at the right edge.
    void tabBar_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void tabBar()
    {
        QFETCH(bool, rtl);
        Navigator::instance()->renewHomePage();
        QQuickItem *root = env.show("MainNavigation { anchors.fill: parent }", rtl);
        QVERIFY(root);
        auto *nav = Registry::find<NavigationController>();
        QQuickItem *home = env.find(root, "navItem0");
        QQuickItem *analytics = env.find(root, "navItem4");
        QQuickItem *pill = env.find(root, "pill");
        QQuickItem *add = env.find(root, "addButton");
        QVERIFY(home && analytics && pill && add);
        QCOMPARE(rtl, centreOf(home).x() > centreOf(analytics).x());
        QVERIFY(centreOf(add).x() > 390 - 56 - 16); // the right edge either way
        QTRY_COMPARE(centreOf(pill).x(), centreOf(home).x());
        QCOMPARE(nav->tabKeys().at(0)->target(), home);
        QCOMPARE(nav->addButtonKey()->target(), add);

        QTRY_VERIFY(screenItem(root)); // the first screen is built behind the shell's first frame
        QPointer<QObject> firstHome = screenItem(root);
        tap(analytics);
        QCOMPARE(nav->currentIndex(), 4);
        QTRY_COMPARE(centreOf(pill).x(), centreOf(analytics).x());
        QCOMPARE(screenSource(root), QString("qrc:/Nalvo/screens/analytics/AnalyticsScreen.qml"));
        tap(home);
        QCOMPARE(nav->currentIndex(), 0);
        QTRY_VERIFY(firstHome.isNull()); // rebuilt from scratch, not kept
        QVERIFY(screenItem(root));

        nav->changePage(7);
        QCOMPARE(screenSource(root), QString("qrc:/Nalvo/screens/home/HomeScreen.qml"));
        QVERIFY(!pill->isVisible()); // no item is current
    }

    // Hidden, the bar and the add button fade and slide away and take no
    // taps; shown again they come back.
    void hiddenBarTakesNoTaps()
    {
        Navigator::instance()->renewHomePage();
        QQuickItem *root = env.show("MainNavigation { anchors.fill: parent }");
        QVERIFY(root);
        auto *nav = Registry::find<NavigationController>();
        QQuickItem *strip = env.find(root, "navStrip");
        QQuickItem *timeline = env.find(root, "navItem1");
        const qreal shownY = 844 - 10 - 66;
        QTRY_COMPARE(strip->y(), shownY);
        const QPointF shownAt = centreOf(timeline);

        ChromeAccess::instance()->setNavHidden(true);
        QVERIFY(!strip->isEnabled());
        QTRY_COMPARE(strip->opacity(), 0.0);
        QTRY_COMPARE(strip->y(), shownY + strip->height() * 1.4);
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, shownAt.toPoint());
        QCOMPARE(nav->currentIndex(), 0);
        QCOMPARE(Navigator::instance()->depth(), 0); // the add button did not open anything either

        ChromeAccess::instance()->setNavHidden(false);
        QTRY_COMPARE(strip->opacity(), 1.0);
        QTRY_COMPARE(strip->y(), shownY);
        tap(timeline);
        QCOMPARE(nav->currentIndex(), 1);
    }

    // The add button opens the panel's sheet once; while it is open further
    // taps do nothing; when it closes the button turns back.
    void addButtonOpensOnce()
    {
        Navigator::instance()->renewHomePage();
        registered::mealInput(); // the panel's tiles hand over to the meal roads
        QQuickItem *root = env.show("MainNavigation { anchors.fill: parent }");
        QVERIFY(root);
        QQuickItem *add = env.find(root, "addButton");
        tap(add);
        QCOMPARE(Navigator::instance()->depth(), 1);
        QVERIFY(add->property("open").toBool());
        tap(add); // open: nothing new
        QCOMPARE(Navigator::instance()->depth(), 1);
        Navigator::instance()->pop();
        QTRY_VERIFY(!add->property("open").toBool());
    }

    // Only a completed tap counts; dragging off cancels it, and a card
    // without an action does not react at all.
    void pressableScale()
    {
        QQuickItem *root = env.show(R"(
            id: probe
            property int taps: 0
            property int innerTaps: 0
            AppCard { objectName: "tappable"; x: 20; y: 20; width: 200; height: 100; tapAction: () => taps++ }
            AppCard { objectName: "still"; x: 20; y: 200; width: 200; height: 100 }
            AppCard {
                x: 20; y: 400; width: 200; height: 100; tapAction: () => probe.taps++
                MouseArea { objectName: "inner"; width: 60; height: 40; onClicked: probe.innerTaps++ }
            }
        )");
        QVERIFY(root);
        QSignalSpy haptics(Haptics::instance(), &Haptics::played);
        QQuickItem *card = env.find(root, "tappable");
        auto *w = env.window.get();
        tap(card);
        QCOMPARE(root->property("taps").toInt(), 1);
        QCOMPARE(haptics.count(), 1);

        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(120, 70));
        QVERIFY(card->property("pressed").toBool());
        QTest::mouseMove(w, QPoint(120, 150));
        QVERIFY(!card->property("pressed").toBool()); // springs back at once
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(120, 150));
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(120, 70));
        QTest::mouseMove(w, QPoint(150, 70)); // off by more than the slop, still inside
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(150, 70));
        QCOMPARE(root->property("taps").toInt(), 1);

        QQuickItem *still = env.find(root, "still");
        QTest::mousePress(w, Qt::LeftButton, {}, QPoint(120, 250));
        QVERIFY(!still->property("pressed").toBool());
        QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(120, 250));
        QCOMPARE(haptics.count(), 1);

        // A button inside a tappable card keeps its own taps.
        tap(env.find(root, "inner"));
        QCOMPARE(root->property("innerTaps").toInt(), 1);
        QCOMPARE(root->property("taps").toInt(), 1);
    }

    // The segmented control reports taps and moves only when its caller
    // binds the new value; with no match nothing is bold and the thumb rests
    // on the first option, at the right in right-to-left.
    void segmentedControl_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("ltr") << false;
        QTest::newRow("rtl") << true;
    }
    void segmentedControl()
    {
        QFETCH(bool, rtl);
        QQuickItem *root = env.show(R"(
            property var reported: []
            NalvoSegmentedControl {
                objectName: "control"
                y: 20; width: 300
                selected: 14
                options: [ { value: 7, label: "Week" }, { value: 30, label: "Month" }, { value: 365, label: "Year" } ]
                changeAction: v => reported = reported.concat([v])
            }
        )", rtl);
        QVERIFY(root);
        QQuickItem *control = env.find(root, "control");
        QCOMPARE(control->property("selectedIndex").toInt(), -1);
        const qreal w = control->width();
        // The first option's third of the track, from the start edge.
        const QPoint first = control->mapToScene(QPointF(rtl ? w - w / 6 : w / 6, control->height() / 2)).toPoint();
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, first);
        QCOMPARE(root->property("reported").toList(), QVariantList{7});
        QCOMPARE(control->property("selectedIndex").toInt(), -1); // not until the caller binds it
        control->setProperty("selected", 7);
        QTest::mouseClick(env.window.get(), Qt::LeftButton, {}, first); // the selected one: nothing
        QCOMPARE(root->property("reported").toList(), QVariantList{7});
    }

    // At 240 the plus is inert; at 121 a minus reports 120.
    void stepper()
    {
        QQuickItem *root = env.show(R"(
            property var reported: []
            NalvoStepper {
                objectName: "stepper"
                y: 20; width: 300
                value: 240; minimum: 120; maximum: 240
                changeAction: v => reported = reported.concat([v])
            }
        )");
        QVERIFY(root);
        QQuickItem *stepper = env.find(root, "stepper");
        QQuickItem *plus = env.find(stepper, "plus");
        QQuickItem *minus = env.find(stepper, "minus");
        QVERIFY(!plus->property("enabledFlag").toBool());
        tap(plus);
        QCOMPARE(root->property("reported").toList(), QVariantList{});
        stepper->setProperty("value", 121);
        tap(minus);
        QCOMPARE(root->property("reported").toList(), QVariantList{120});
        stepper->setProperty("value", 120);
        QVERIFY(!minus->property("enabledFlag").toBool());
    }

    // Colours follow the theme, except below an item that is light only,
    // and follow an item that moves out from under it.
    void themeFollowsLightOnly()
    {
        QQuickItem *root = env.show(R"(
            AppText { objectName: "free"; text: "a" }
            Item { objectName: "light"; Theme.lightOnly: true; AppText { objectName: "held"; text: "b" } }
        )");
        QVERIFY(root);
        QQuickItem *free = env.find(root, "free");
        QQuickItem *held = env.find(root, "held");
        const auto colour = [](QQuickItem *text) { return text->property("color").value<QColor>(); };
        QCOMPARE(colour(free), AppTheme::light().textPrimary);
        Registry::find<ThemeController>()->toggleTheme();
        QCOMPARE(colour(free), AppTheme::dark().textPrimary);
        QCOMPARE(colour(held), AppTheme::light().textPrimary);
        held->setParentItem(root);
        QCOMPARE(colour(held), AppTheme::dark().textPrimary);
    }

    // A view's warning lands in the crash log as a warning: the view goes on,
    // so nothing in it is labelled fatal.
    void viewWarningsAreNotFatal()
    {
        AppRuntime::reportViewErrors(env.engine.get());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("noSuchThing is not defined"));
        QQuickItem *root = env.show(R"(Item { width: noSuchThing.width })");
        QVERIFY(root);
        QFile log(CrashReporter::logPath());
        QVERIFY(log.open(QIODevice::ReadOnly | QIODevice::Text));
        const QStringList lines = QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].contains(QRegularExpression(" warning: .*noSuchThing is not defined")), qPrintable(lines[0]));
    }

    // A text bound to Tr.t is looked up again when the translations change.
    void textsFollowTheLanguage()
    {
        auto *language = Registry::find<LanguageController>();
        language->setLanguage(QStringLiteral("ar_SA"));
        QQuickItem *root = env.show(R"(AppText { objectName: "done"; text: Tr.t("common.done") })");
        QVERIFY(root);
        QQuickItem *text = env.find(root, "done");
        QCOMPARE(text->property("text").toString(), QStringLiteral("تم"));
        language->setLanguage(QStringLiteral("en_US"));
        env.engine->findChild<I18n *>()->refresh();
        QCOMPARE(text->property("text").toString(), QStringLiteral("Done"));
    }

    // Start-up makes the fonts of the signed-out page's text styles before
    // the page: every text the page draws uses one of them.
    // The signed-out page's buttons, built without Qt Quick Controls, open
    // their sheets on a tap and, when focused, on Space.
    void signedOutButtonsOpenTheirSheets()
    {
        Registry::put(new AuthController(Registry::find<UserController>()));
        QQuickItem *root = env.show("MainAuthPage { anchors.fill: parent }");
        QVERIFY(root);
        QSignalSpy opened(Navigator::instance(), &Navigator::routeOpened);
        tap(env.find(root, "languagePill"));
        QCOMPARE(opened.count(), 1);
        QVERIFY(opened.last().at(1).toString().endsWith(QLatin1String("/LanguageSelectorSheet.qml")));

        const QString emailLabel = AppTranslations::tr(QStringLiteral("auth.signup_with_email"));
        QQuickItem *email = nullptr;
        for (QQuickItem *item : root->findChildren<QQuickItem *>())
            if (item->property("label").toString() == emailLabel) email = item;
        QVERIFY(email);
        email->forceActiveFocus();
        QTest::keyClick(env.window.get(), Qt::Key_Space);
        QCOMPARE(opened.count(), 2);
        QVERIFY(opened.last().at(1).toString().endsWith(QLatin1String("/SignupBottomSheet.qml")));
    }

    void signedOutPageUsesItsStyles()
    {
        Registry::put(new AuthController(Registry::find<UserController>()));
        QQuickItem *root = env.show("MainAuthPage { anchors.fill: parent }");
        QVERIFY(root);
        // Every text on the page is listed under its style, and every listed
        // text is on the page in that style.
        const auto styles = NelvoAppState::textStylesFor(NelvoAppState::SignedOut);
        QSet<QString> shown;
        int texts = 0;
        for (QQuickItem *item : root->findChildren<QQuickItem *>()) {
            if (!item->inherits("QQuickText") || !item->isVisible()) continue;
            const QFont font = item->property("font").value<QFont>();
            const QString text = item->property("text").toString();
            bool known = false;
            for (const NelvoAppState::TextStyle &s : styles) {
                if (s.pixelSize != font.pixelSize() || s.weight != font.weight()) continue;
                for (const QString &listed : s.texts) {
                    if (!text.contains(listed)) continue;
                    known = true;
                    shown.insert(QString::number(s.pixelSize) + QString::number(s.weight) + listed);
                }
            }
            QVERIFY2(known, qPrintable(text));
            ++texts;
        }
        QVERIFY(texts >= 8);
        for (const NelvoAppState::TextStyle &s : styles)
            for (const QString &listed : s.texts)
                QVERIFY2(shown.contains(QString::number(s.pixelSize) + QString::number(s.weight) + listed), qPrintable(listed));
    }
};

QTEST_MAIN(ShellTest)
#include "test_shell.moc"

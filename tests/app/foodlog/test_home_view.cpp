// The home screen as a view: taps and drags on the meals tab, the macro
// cards and the date strip.

#include "AppRuntime.h"
#include "support/Registered.h"
#include "FoodlogFixture.h"

#include "app/kit/KitTestEnv.h"
#include "controllers/FitnessController.h"
#include "controllers/SettingsController.h"
#include "services/HealthService.h"
#include "coordinators/MealInputHandler.h"
#include "services/MealImageCache.h"

// Each test gets a fresh fixture, clock, registry and window from init, and cleanup tears them
// down in reverse, so no state leaks from one test into the next.
class HomeViewTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    // The engine and window are owned here and rebuilt for every test; cleanup resets the window
    // before the engine, so the home item, a child of the window, is destroyed while the engine
    // that created it still exists.
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *home = nullptr;
    MealsController *meals = nullptr;

    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    QPoint centerOf(QQuickItem *item)
    {
        // The centre is mapped to scene coordinates. The QTest mouse calls take window
        // coordinates, and these match because the home item fills the window from its origin.
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Scrolls the page so that `item` is on screen.
    void reveal(QQuickItem *item)
    {
        QQuickItem *scroll = find("homeScroll");
        // The item's top is measured in the flickable's content coordinates, so the result does
        // not depend on how far the page is already scrolled.
        const qreal y = item->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), QPointF(0, 0)).y();
        // This leaves the item 200 px below the top of the viewport. For example, an item at
        // content y 900 gives contentY 700; an item in the first 200 px clamps to 0 instead of a
        // negative offset.
        scroll->setProperty("contentY", qMax(0.0, y - 200));
        // The short wait lets the scene lay out again, so positions read after this reflect the
        // new scroll.
        QTest::qWait(50);
    }

    // A drag towards the start of the row.
    void drag(QQuickItem *row)
    {
        reveal(row);
        const QPoint start = centerOf(row);
        QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
        // The drag moves 10 px at a time up to 200 px, with a 5 ms delay between steps, so the
        // row's drag handling sees a continuous motion rather than one jump.
        for (int dx = 10; dx <= 200; dx += 10) QTest::mouseMove(window.get(), start - QPoint(dx, 0), 5);
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start - QPoint(200, 0));
    }

private slots:
    void init()
    {
        f.open();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        // Pinning the clock to a fixed noon in a fixed zone makes today and its dayKey independent
        // of the host machine.
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")));
        f.uid = f.signUp("sara@example.com");
        const QDate today = Clock::today();
        const QDateTime noon(today, QTime(12, 0), Clock::zone());
        // There are two lunches, 600 and 300 kcal, one hour apart. Their total of 900 is what
        // macroCardOpensItsDialog checks.
        f.put("meals/l1", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 600, noon));
        f.put("meals/l2", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 300, noon.addSecs(3600)));

        // The registry is filled before the HomeScreen component is created below.
        Registry::setCurrentPage(0);
        Registry::put(new ThemeController);
        Registry::put(new LanguageController);
        AppRuntime::registerUserControllers();
        meals = f.startMeals();
        Registry::put(new SettingsController);
        Registry::put(new NavigationController);
        Registry::put(new HealthService);
        registered::fitness(Registry::find<HealthService>());
        registered::mealInput();
        // The meals controller loads the stored meals asynchronously. Waiting here means every
        // test starts with both lunch rows available.
        QTRY_COMPARE(meals->lunchMeals().size(), 2);

        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
        QQmlComponent component(engine.get(), QUrl("qrc:/Nalvo/screens/home/HomeScreen.qml"));
        QObject *object = component.create();
        QVERIFY2(object, qPrintable(component.errorString()));
        window = std::make_unique<QQuickWindow>();
        // The window has a fixed phone-sized viewport, and home is sized to match, so the
        // coordinates from centerOf and the 200 px offset in reveal are the same on every run.
        window->resize(390, 844);
        home = qobject_cast<QQuickItem *>(object);
        home->setParent(window.get());
        home->setParentItem(window->contentItem());
        home->setSize(QSizeF(390, 844));
        window->show();
        // Mouse events are only delivered once the window is exposed.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        window.reset();
        engine.reset();
        // The navigator is a shared instance, so it is reset here to let the next test start at
        // depth 0.
        Navigator::resetForTests();
        f.close();
    }

    // The add button opens the sheet and leaves the section as it was; a tap
    // elsewhere on the header folds the rows away.
    void sectionHeader()
    {
        QTRY_VERIFY(find("mealListItem"));
        QQuickItem *add = find("sectionAdd");
        QVERIFY(add);
        reveal(add);
        // The expanded state lives on the header's parent item, not on the header itself.
        QQuickItem *section = find("sectionHeader")->parentItem();
        QCOMPARE(section->property("expanded").toBool(), true);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(add));
        // A depth of 1 means exactly one route was pushed, here the add sheet.
        QTRY_COMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(section->property("expanded").toBool(), true);
        QCOMPARE(meals->currentPage(), 0);
        Navigator::instance()->popToHome();
        QTRY_COMPARE(Navigator::instance()->depth(), 0);

        // The summary is a part of the header that is not the add button.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(find("sectionSummary")));
        QTRY_COMPARE(section->property("expanded").toBool(), false);
        QCOMPARE(Navigator::instance()->depth(), 0);
    }

    // A drag towards the start uncovers Delete; a scroll of the page closes it.
    void rowSlidesAside()
    {
        QTRY_VERIFY(find("mealListItem"));
        QQuickItem *row = find("mealListItem");
        drag(row);
        QTRY_COMPARE(row->property("open").toBool(), true);
        QVERIFY(find("deleteAction")->isVisible());

        QQuickItem *scroll = find("homeScroll");
        // The flickable's movementStarted signal is invoked directly, which stands in for a real
        // scroll gesture.
        QMetaObject::invokeMethod(scroll, "movementStarted");
        QTRY_COMPARE(row->property("open").toBool(), false);
    }

    // While the delete sheet of one meal is open, another meal of the day
    // finishes its analysis: the row stays open and the answer deletes the meal.
    void deleteAnsweredAfterAnotherMealChanged()
    {
        QTRY_VERIFY(find("mealListItem"));
        // QPointer becomes null if the row is destroyed, which lets the check further down tell
        // whether the model update rebuilt the row.
        QPointer<QQuickItem> row = find("mealListItem");
        const QString id = row->property("rowState").value<QObject *>()->property("mealId").toString();
        const QString other = id == "l1" ? "l2" : "l1";
        QVariantMap analysed = f.read("meals/" + other);
        // The other meal is set to processing through the fixture's store, and the controller
        // picks up the change.
        analysed.insert("status", "processing");
        f.put("meals/" + other, analysed);
        // statusOf returns an empty string when no lunch has that id.
        const auto statusOf = [this](const QString &mealId) {
            for (const MealModel &m : meals->lunchMeals())
                if (m.id == mealId) return m.status;
            return QString();
        };
        QTRY_COMPARE(statusOf(other), QString("processing"));
        drag(row);
        QTRY_COMPARE(row->property("open").toBool(), true);
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(find("deleteAction")));
        QTRY_COMPARE(Navigator::instance()->depth(), 1);

        analysed.insert("status", "completed");
        analysed.insert("name", "Grilled fish");
        f.put("meals/" + other, analysed);
        QTRY_COMPARE(statusOf(other), QString("completed"));
        // The short wait gives the view time to react to the completed meal before the row is
        // checked.
        QTest::qWait(50);
        QVERIFY(row);
        QCOMPARE(row->property("open").toBool(), true);

        // The sheet's Delete button.
        Navigator *nav = Navigator::instance();
        // The delete sheet is the only route, at index 0. Closing it with true answers it as
        // accepted.
        nav->close(nav->data(nav->index(0), Navigator::RouteIdRole).toInt(), true);
        // Once the document is deleted, reading it back yields an empty map.
        QTRY_VERIFY(f.read("meals/" + id).isEmpty());
        QTRY_COMPARE(meals->lunchMeals().size(), 1);
        QCOMPARE(meals->lunchMeals().first().id, other);
    }

    void macroCardOpensItsDialog()
    {
        QTRY_VERIFY(find("macroCard"));
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centerOf(find("macroCard")));
        QTRY_COMPARE(Navigator::instance()->depth(), 1);
        Navigator *nav = Navigator::instance();
        const QVariantMap props = nav->data(nav->index(0), Navigator::PropsRole).toMap();
        // The 900 is the sum of the two lunches written in init.
        QCOMPARE(props.value("eaten").toInt(), 45); // 900 kcal / 20 of protein
        QVERIFY(!props.value("over").toBool());
    }

    void stripTapMovesTheLog()
    {
        QQuickItem *strip = find("dateStrip");
        QTRY_VERIFY(strip);
        // Entries from the start of the visible part: a tap on the first one.
        const QPoint first = strip->mapToScene(QPointF(20, 40)).toPoint();
        const QString before = meals->selectedDate();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, first);
        QTRY_VERIFY(meals->selectedDate() != before);
        // The first visible entry is an earlier day than today.
        QVERIFY(QDate::fromString(meals->selectedDate(), "yyyy-MM-dd") < Clock::today());
    }
};

QTEST_MAIN(HomeViewTest)
#include "test_home_view.moc"

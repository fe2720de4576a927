/*
 * Starts the app's controllers on the local cloud storage in start-up order with the widget feeds
 * bound. It then watches the shared store and the reload log from the widget program's side. init
 * opens the fixture at evening, signs up, and writes a friend's profile and the user's profile
 * with 1900 daily calories, then waits for that goal to reach the store. The test logs a meal and
 * water, lets a friend post a photo meal, and imports water the widget queued when the app returns
 * to the foreground.
 */
#include "WidgetFixture.h"

#include "NelvoAppState.h"
#include "cloud/Storage.h"
#include "facility/AppLifecycle.h"
#include "facility/DataDir.h"
#include "models/MealModel.h"

#include <QBuffer>
#include <QImageWriter>

// The app's start-up on the local cloud, seen from the widget program's side:
// what arrives in the shared store and which reloads it is asked for.
class TestWidgetFeedE2E : public QObject, WidgetFixture {
    Q_OBJECT
    std::unique_ptr<cloud::Storage> storage;
    // Built from the registered controllers and released first in cleanup, before the fixture
    // closes.
    std::unique_ptr<NelvoAppState> app;

private slots:
    void init()
    {
        openAtEvening();
        storage = std::make_unique<cloud::Storage>(DataDir::path());
        cloud::Storage::setInstance(storage.get());
        signUp();
        writeProfile("friend1", {{"name", "Huda"}});
        writeProfile(uid, {{"friends", QVariantMap{{"friend1", true}}}, {"dailyCalories", 1900}});
        // Start-up steps 6 to 9, then the root view's state.
        AppRuntime::Controllers controllers = AppRuntime::registerControllers();
        // The feeds are bound only after WidgetSync::init has finished.
        QCoro::waitFor(WidgetSync::init());
        AppRuntime::bindWidgetFeeds(controllers);
        AppRuntime::registerLateControllers(controllers);
        app = std::make_unique<NelvoAppState>(AppRuntime::forAppState(controllers));
        user = Registry::find<UserController>();
        meals = Registry::find<MealsController>();
        QTRY_COMPARE(store().integer("calorieGoal"), 1900);
    }
    void cleanup()
    {
        app.reset();
        close();
        // The storage instance is cleared before the storage object it points to is destroyed.
        cloud::Storage::setInstance(nullptr);
        storage.reset();
    }

    void theWidgetsFollowTheLog()
    {
        const QStringList kinds = WidgetReload::kinds();
        // Clearing the console drops the start-up reloads, so reloads() below holds only those
        // from this meal and water.
        consoleLines().clear();
        MealModel meal = MealModel::create();
        meal.userId = uid;
        meal.date = todayKey();
        meal.name = "Rice";
        meal.calories = records::Num::real(640.4);
        meal.protein = records::Num::real(20);
        QCoro::waitFor(meals->addMeal(meal));
        QCoro::waitFor(meals->addWater(250, todayKey()));
        QTRY_COMPARE(store().integer("waterConsumedMl"), 250);
        QTRY_VERIFY(!WidgetSync::isWriting()); // its reloads too
        // 640.4 kcal is stored as 640.
        QCOMPARE(store().integer("caloriesConsumed"), 640);
        QCOMPARE(store().integer("protein"), 20);
        QCOMPARE(store().integer("streak"), 1);
        QCOMPARE(store().text("lang"), "ar");
        // The first and last kinds share one generation, so every kind was reloaded the same
        // number of times.
        QCOMPARE(WidgetReload::generation(folder(), kinds.first()), WidgetReload::generation(folder(), kinds.last()));
        const QStringList asked = reloads();
        QVERIFY(!asked.isEmpty() && asked.size() % kinds.size() == 0);
        // The reloads come in whole rounds, each in kinds() order.
        for (qsizetype i = 0; i < asked.size(); i += kinds.size()) QCOMPARE(asked.mid(i, kinds.size()), kinds);

        // A friend's photo meal: the four friend keys and one reload of its widget.
        QImage picture(900, 1200, QImage::Format_RGB32);
        picture.fill(Qt::red);
        QBuffer bytes;
        bytes.open(QIODevice::WriteOnly);
        QImageWriter(&bytes, "jpeg").write(picture);
        // The photo is stored first at the path the meal's imageUrl names, so the feed can fetch
        // it for friendFoodImage.
        QCoro::waitFor(storage->putData("meal_images/friend1/p.jpg", bytes.data()));
        consoleLines().clear();
        MealModel photo = MealModel::create();
        photo.userId = "friend1";
        photo.date = todayKey();
        photo.name = "Soup";
        photo.emoji = "🍲";
        photo.source = "camera";
        photo.imageUrl = "meal_images/friend1/p.jpg";
        put("meals/photo1", photo.toFirestore());
        // A friend's meal reloads only the friend-food widget.
        QTRY_COMPARE(reloads(), QStringList{WidgetReload::kFriendFood});
        QVERIFY(!store().text("friendFoodImage").value_or("").isEmpty());
        QCOMPARE(store().text("friendName"), "Huda");
        // friendMeal joins the emoji and the name with a space.
        QCOMPARE(store().text("friendMeal"), "🍲 Soup");
        QCOMPARE(store().integer("friendTimeMs"), photo.timestamp.toMSecsSinceEpoch());

        // Water logged on the widget, imported on a return to the front.
        queue(R"([{"amount":100,"ts":1},{"amount":200,"ts":2,"date":"2026-03-01"},{"amount":300,"ts":3}])");
        // Pausing and then resuming starts the import. The three queued entries join the 250 ml
        // logged above, making 100 + 200 + 250 + 300 = 850 ml for today.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QTRY_COMPARE(queued(), "[]");
        QCOMPARE(waterDocuments(), (QStringList{"100@2026-03-01", "200@2026-03-01", "250@2026-03-01", "300@2026-03-01"}));
        QTRY_COMPARE(store().integer("waterConsumedMl"), 850);
    }
};

QTEST_MAIN(TestWidgetFeedE2E)
#include "test_widget_feed_e2e.moc"

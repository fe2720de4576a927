// The app and the widget program on one data folder, meeting only as they do
// in use: the shared store, the reload channel and the app's local socket.

#include "app/widgets/WidgetFixture.h"

#include "NelvoAppState.h"
#include "WaterLogIntent.h"
#include "WidgetHost.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "controllers/NavigationController.h"
#include "facility/AppInstance.h"
#include "facility/AppLifecycle.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "models/MealModel.h"
#include "coordinators/MealInputHandler.h"

#include <QSignalSpy>

class TestWidgetsE2E : public QObject, WidgetFixture {
    Q_OBJECT
    std::unique_ptr<NelvoAppState> app;
    std::unique_ptr<AppInstance> instance;

private slots:
    void init()
    {
        openAtEvening();
        signUp();
        writeProfile(uid, {{"dailyCalories", 1900}, {"dailyWaterGoal", 3000}});
        AppRuntime::Controllers controllers = AppRuntime::registerControllers();
        QCoro::waitFor(WidgetSync::init());
        WidgetSync::bind({controllers.meals, controllers.users.user, controllers.plans, controllers.language,
                          controllers.health});
        AppRuntime::registerLateControllers(controllers);
        app = std::make_unique<NelvoAppState>(AppRuntime::forAppState(controllers));
        user = Registry::find<UserController>();
        meals = Registry::find<MealsController>();
        Navigator::instance()->setMounted(true);
        // The runner's part: its socket hands links to the app.
        instance = std::make_unique<AppInstance>();
        QVERIFY(instance->listen(DataDir::path()));
        connect(instance.get(), &AppInstance::linkReceived, app.get(),
                [this](const QString &link) { app->handleWidgetUri(QUrl(link)); });
        QTRY_COMPARE(store().integer("calorieGoal"), 1900);
    }
    void cleanup()
    {
        instance.reset();
        app.reset();
        close();
    }

    void appAndWidgetsTogether()
    {
        QCOMPARE(WidgetStore::folder(DataDir::path()), folder());
        WidgetHost host({DataDir::path(), {}});
        QSignalSpy reloaded(&host, &WidgetHost::kindReloaded);

        // The app's snapshot reaches all five widgets through the channel.
        MealModel meal = MealModel::create();
        meal.userId = uid;
        meal.date = todayKey();
        meal.name = "Rice";
        meal.calories = records::Num::real(640.4);
        QCoro::waitFor(meals->addMeal(meal));
        QCoro::waitFor(meals->addWater(250, todayKey()));
        QTRY_COMPARE(host.record("NalvoCalorieWidget").value<NalvoData>().consumed, 640);
        QCOMPARE(host.record("NalvoCalorieWidget").value<NalvoData>().goal, 1900);
        QTRY_COMPARE(host.record("NalvoWaterWidget").value<WaterData>().consumed, 250);
        QCOMPARE(host.record("NalvoWaterWidget").value<WaterData>().goal, 3000);
        // The reloads land one by one after the store, each seen as it lands.
        const auto reloadedKinds = [&] {
            QStringList kinds;
            for (const auto &args : reloaded) kinds << args[0].toString();
            return kinds;
        };
        for (const QString &kind : WidgetReload::kinds()) QTRY_VERIFY2(reloadedKinds().contains(kind), qPrintable(kind));
        QVERIFY(host.record("NalvoQuickLogWidget").value<QuickLogData>().isArabic);

        // Two taps raise the widget's total at once and queue two entries.
        QSignalSpy logged(&host, &WidgetHost::waterLogged);
        host.logWater(250);
        host.logWater(250);
        QTRY_COMPARE(logged.size(), 2);
        QCOMPARE(host.record("NalvoWaterWidget").value<WaterData>().consumed, 750);
        QCOMPARE(QJsonDocument::fromJson(queued().toUtf8()).array().size(), 2);

        // Back to the front, the app imports them and the widget settles on its figure.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QTRY_COMPARE(queued(), "[]");
        QCOMPARE(waterDocuments(), (QStringList{"250@2026-03-01", "250@2026-03-01", "250@2026-03-01"}));
        QTRY_COMPARE(host.record("NalvoWaterWidget").value<WaterData>().consumed, 750);

        // "describe" opens today's description road in the running app.
        meals->updateSelectedDate("2026-02-27");
        QSignalSpy opened(Navigator::instance(), &Navigator::routeOpened);
        host.open(QuickLogData::link("describe"));
        QTRY_COMPARE(opened.size(), 1);
        QCOMPARE(opened[0][1].toString(), QString::fromLatin1(MealInputHandler::mealTypeDialogSource));
        QCOMPARE(meals->selectedDate(), todayKey());
        Navigator::instance()->close(opened[0][0].toInt(), QStringLiteral("lunch"));
        QTRY_COMPARE(opened.size(), 2);
        QCOMPARE(opened[1][1].toString(), QString::fromLatin1(MealInputHandler::describeSheetSource));

        // The friends widget's link switches to the timeline tab.
        auto *nav = Registry::find<NavigationController>();
        QVERIFY(nav);
        host.open(QStringLiteral("nalvo://open?go=timeline"));
        QTRY_COMPARE(nav->currentIndex(), 1);
    }

    // A tap on a queue holding a bad element among good ones: the widget keeps
    // the queue and the app imports every good entry, dropping only the bad one.
    void aBadEntryCostsNoWater()
    {
        queue(R"([{"amount":300,"ts":1,"date":"2026-03-01"},7])");
        QCOMPARE(WaterLogIntent(250).perform(DataDir::path()).result(), WaterLogIntent::Outcome::Logged);
        QCoro::waitFor(WidgetSync::reconcileWater());
        QCOMPARE(waterDocuments(), (QStringList{"250@2026-03-01", "300@2026-03-01"}));
        QCOMPARE(queued(), "[]");
    }
};

QTEST_MAIN(TestWidgetsE2E)
#include "test_widgets_e2e.moc"

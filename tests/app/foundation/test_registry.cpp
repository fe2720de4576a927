#include "AppRuntime.h"
#include "device/PushService.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "coordinators/FriendFoodWidget.h"
#include "coordinators/WidgetSync.h"
#include "store/KeyValueStore.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
int g_inits = 0;
int g_closes = 0;
}

class Probe : public QObject, public Registrable {
    Q_OBJECT
public:
    explicit Probe(int tag) : tag(tag) {}
    void onInit() override { ++g_inits; }
    void onClose() override { ++g_closes; }
    int tag;
};

class RegistryTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void init()
    {
        Registry::resetForTests();
        Navigator::resetForTests();
        g_inits = g_closes = 0;
    }

    void secondRegistrationKeepsTheFirstAndSkipsItsHook()
    {
        QPointer<Probe> first = Registry::put(new Probe(1));
        QCOMPARE(g_inits, 1);
        QPointer<Probe> dropped = new Probe(2);
        Probe *kept = Registry::put(dropped.data());
        QCOMPARE(kept, first.data());
        QCOMPARE(Registry::find<Probe>()->tag, 1);
        QCOMPARE(g_inits, 1);          // the dropped one never ran its hook
        QVERIFY(dropped.isNull());     // and is gone
    }

    void objectsOfAPageLeaveWithIt()
    {
        auto *nav = Navigator::instance();
        const int home = nav->renewHomePage();
        Registry::put(new Probe(1));   // registered while the home page is current
        QVERIFY(Registry::isRegistered<Probe>());
        const int page = nav->push(QStringLiteral("qrc:/x.qml"));
        QCOMPARE(Registry::currentPage(), page);
        nav->pop();
        QVERIFY(Registry::isRegistered<Probe>()); // belongs to the home page, not to the pushed one
        nav->renewHomePage();                     // the gate switched: the old home page is disposed
        QVERIFY(!Registry::isRegistered<Probe>());
        QCOMPARE(g_closes, 1);
        Q_UNUSED(home);
    }

    void objectsRegisteredWithNoPageStay()
    {
        Registry::setCurrentPage(0);
        Registry::put(new Probe(1));
        Navigator::instance()->renewHomePage();
        Registry::disposePage(Navigator::instance()->homePageId());
        QVERIFY(Registry::isRegistered<Probe>());
    }

    // Step 10 sets the push service up with the id of the settings: the
    // environment first, then the config file, then the local stand-in's.
    void pushServiceTakesItsIdFromTheSettings_data()
    {
        QTest::addColumn<QByteArray>("env");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("appId");
        QTest::newRow("nothing set") << QByteArray() << QByteArray() << AppRuntime::kDefaultPushAppId;
        QTest::newRow("config file") << QByteArray() << QByteArray(R"({"push_app_id": "from-file"})") << "from-file";
        QTest::newRow("environment wins") << QByteArray("from-env") << QByteArray(R"({"push_app_id": "from-file"})")
                                          << "from-env";
    }
    void pushServiceTakesItsIdFromTheSettings()
    {
        QFETCH(QByteArray, env);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        DataDir::set(dir.path());
        QFile conf(dir.filePath("nalvo.conf"));
        if (!file.isEmpty()) QVERIFY(conf.open(QIODevice::WriteOnly) && conf.write(file) > 0);
        conf.close();
        QVERIFY(Config::loadFile(conf.fileName()));
        if (env.isEmpty()) qunsetenv("NALVO_PUSH_APP_ID");
        else qputenv("NALVO_PUSH_APP_ID", env);
        AppRuntime::initPushService();
        qunsetenv("NALVO_PUSH_APP_ID");
        Config::reset();
        QTEST(PushService::appId(), "appId");
    }

    void startUpRegistersInOrder()
    {
        QVERIFY(m_dir.isValid());
        DataDir::set(m_dir.path());
        AppRuntime::Controllers controllers = AppRuntime::registerControllers();
        AppRuntime::bindWidgetFeeds(controllers);
        AppRuntime::registerLateControllers(controllers);
        const QStringList expected{
            "ThemeController", "LanguageController", "WeightLogController", "ActivityLogController",
            "UserController", "FriendsController", "AuthController", "MealsController",
            "SavedMealsController", "RecipesController", "MealPlansController", "NutriFeedbackController",
            "DietPlanController", "WorkoutPlansController", "ExerciseSessionController", "AssistantController",
            "LocationService", "ChatController", "HealthService", "SettingsController", "FitnessController",
            "NavigationController", "MealInputHandler", "GuideController"};
        QCOMPARE(Registry::registrationOrder(), expected);
        QVERIFY(WidgetSync::isBound());
        QVERIFY(FriendFoodWidget::isBound());
    }
};

QTEST_MAIN(RegistryTest)
#include "test_registry.moc"

#include "services/LocationService.h"
#include "controllers/AssistantController.h"
#include "SettingsFixture.h"

#include "backend/BackendServer.h"
#include "backend/ChatRoute.h"
#include "backend/FriendRoutes.h"
#include "cloud/Storage.h"
#include "controllers/ActivityLogController.h"
#include "controllers/AssistantController.h"
#include "controllers/AuthController.h"
#include "controllers/ChatController.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/FriendsController.h"
#include "controllers/GuideController.h"
#include "controllers/MealsController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/WeightLogController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "device/PushService.h"
#include "store/KeyValueStore.h"
#include "models/ProductRecord.h"
#include "screens/search/ProductReportSheetState.h"
#include "screens/settings/AddFriendSheetState.h"
#include "screens/settings/FriendsGroupState.h"
#include "screens/settings/SettingsScreenState.h"
#include "services/HealthService.h"
#include "services/ReactionService.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>

// Deleting an account leaves nothing in the database or in storage that
// names it, whichever collection holds it: the data is made by the app's
// own writers (and the backend's services where the backend writes), then
// every collection the store holds is walked. Friends keep their accounts
// with the deleted one gone from their lists.
class AccountDeletionTest : public QObject {
    Q_OBJECT
    SettingsFixture f;
    std::unique_ptr<BackendServer> backend;
    std::unique_ptr<cloud::Storage> storage;
    QString sara, bob, carol, dave;

    // The collections the data below fills for Sara; the walk checks that
    // they are exactly those that name her before the deletion.
    const QStringList covered{
        "chat_usage",   "exercise_sessions", "fitness_activities", "friendRequests", "meal_plans",
        "meals",        "memories",          "messages",           "nutri_feedback", "plan_days",
        "products",     "reportedProductIssues", "saved_groups",   "saved_meals",    "steps",
        "threads",      "user_plans",        "user_recipes",       "users",          "water",
        "weight_records",
    };

    // "collection/id" of every stored document whose id, a field name or a
    // value anywhere inside it holds `id`.
    QStringList documentsNaming(const QString &id)
    {
        QStringList found;
        for (const QString &name : QCoro::waitFor(f.db->listCollections())) {
            const cloud::QuerySnapshot all = QCoro::waitFor(f.db->collection(name).get());
            for (const cloud::DocumentSnapshot &doc : all.docs())
                if (doc.id().contains(id) || names(doc.data(), id)) found << name + "/" + doc.id();
        }
        return found;
    }
    static bool names(const QVariant &value, const QString &id)
    {
        if (value.typeId() == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            for (auto it = map.cbegin(); it != map.cend(); ++it)
                if (it.key().contains(id) || names(it.value(), id)) return true;
            return false;
        }
        if (value.typeId() == QMetaType::QVariantList) {
            const QVariantList list = value.toList();
            return std::any_of(list.cbegin(), list.cend(), [&](const QVariant &v) { return names(v, id); });
        }
        return value.typeId() == QMetaType::QString && value.toString().contains(id);
    }
    QStringList storedFilesNaming(const QString &id)
    {
        QStringList found;
        QDirIterator it(storage->rootDir(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (path.contains(id)) found << path;
        }
        return found;
    }

    // The data folder's files (the database's log among them) whose bytes hold `text`.
    static QStringList filesHolding(const QString &text)
    {
        QStringList found;
        QDirIterator it(DataDir::path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8())) found << file.fileName();
        }
        return found;
    }
    static QStringList lightKeysNaming(const QString &id)
    {
        QJsonObject keys;
        QFile file(LightStore::instance()->filePath());
        if (file.open(QIODevice::ReadOnly)) keys = QJsonDocument::fromJson(file.readAll()).object();
        return keys.keys().filter(id);
    }

    void signInAs(const QString &email, const QString &uid)
    {
        f.signIn(email);
        QTRY_VERIFY(f.user->uid() == uid && f.user->hasProfile());
    }
    void askFriend(const QString &username)
    {
        AddFriendSheetState add(f.user, f.users.friends);
        add.setText("@" + username);
        QCoro::waitFor(add._send());
        QCOMPARE(toastMessage(), QString("Friend request sent successfully"));
    }
    static MealModel meal(const QString &uid, const QString &name, const QString &source, const QString &image = {})
    {
        MealModel m;
        m.userId = uid;
        m.name = name;
        m.date = "2026-04-20";
        m.timestamp = Clock::now();
        m.calories = records::Num::real(500);
        m.protein = records::Num::real(25);
        m.carbs = records::Num::real(60);
        m.fat = records::Num::real(15);
        m.mealType = "lunch";
        m.source = source;
        if (!image.isEmpty()) m.imageUrl = image;
        m.status = "completed";
        return m;
    }
    QString photoFile()
    {
        const QString file = DataDir::file("plate.jpg");
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::darkYellow);
        image.save(file, "JPG");
        return file;
    }

    // Bob is Sara's friend and has a photo meal she reacted to; Sara asked
    // Carol and Dave asked Sara, both still pending; then Sara fills every
    // collection that keeps something of hers.
    void makeSaraAndFriends()
    {
        const QDateTime now(QDate(2026, 4, 20), QTime(9, 0), QTimeZone("Asia/Riyadh"));
        f.open(now, {{"username", "sara"}});
        sara = f.uid;
        backend = std::make_unique<BackendServer>(f.auth.get(), f.db.get());
        addFriendRoutes(*backend);
        addChatRoutes(*backend);
        ChatResponder::of(*backend)->deltaGapMs = 0;
        QVERIFY(backend->listen(0));
        Config::reset();
        Config::setLocalBackendUrl(backend->baseUrl());
        storage = std::make_unique<cloud::Storage>(DataDir::path());
        cloud::Storage::setInstance(storage.get());

        auto *meals = Registry::put(new MealsController);
        Registry::put(new SavedMealsController);
        Registry::put(new RecipesController);
        Registry::put(new NutriFeedbackController);
        Registry::put(new WorkoutPlansController(Registry::find<UserController>()));
        Registry::put(new ExerciseSessionController);
        Registry::put(new AssistantController(Registry::find<UserController>()));
        auto *chat = Registry::put(new ChatController(Registry::find<UserController>(), Registry::find<AssistantController>(), Registry::find<LocationService>()));
        Registry::put(new AuthController(Registry::find<UserController>()));
        Registry::put(new GuideController(LightStore::instance(), Registry::find<UserController>()));

        bob = f.signUp("bob@example.com");
        f.writeProfile(bob, {{"name", "Bob"}, {"username", "bob"}});
        carol = f.signUp("carol@example.com");
        f.writeProfile(carol, {{"name", "Carol"}, {"username", "carol"}});
        dave = f.signUp("dave@example.com");
        f.writeProfile(dave, {{"name", "Dave"}, {"username", "dave"}});

        signInAs("dave@example.com", dave);
        askFriend("sara");
        signInAs("bob@example.com", bob);
        const QString bobsMeal = QCoro::waitFor(meals->addMeal(meal(bob, "Kabsa", "camera")));
        signInAs("sara@example.com", sara);
        askFriend("bob");
        askFriend("carol");
        signInAs("bob@example.com", bob);
        {
            QTRY_COMPARE(Registry::find<FriendsController>()->incomingRequests().size(), 1);
            FriendsGroupState group(f.user, f.users.friends);
            group.accept(Registry::find<FriendsController>()->incomingRequests().first().id);
            QTRY_COMPARE(f.read("users/" + bob).value("friends").toMap(), QVariantMap({{sara, true}}));
        }
        f.uid = sara;
        signInAs("sara@example.com", sara);
        QVERIFY(QCoro::waitFor(ReactionService::addReaction("😋", bobsMeal, bob)));

        // Her own log, with a photo stored where the camera uploads it, and
        // one whose meal never came.
        const QString photo = "meal_images/" + sara + "_1776664800000.jpg";
        QCoro::waitFor(storage->putFile(photo, photoFile()));
        QCoro::waitFor(storage->putFile("meal_images/" + sara + "_1776664900000.jpg", photoFile()));
        const QString lunch = QCoro::waitFor(meals->addMeal(meal(sara, "Salad", "camera", photo)));
        QCoro::waitFor(meals->addWater(250, "2026-04-20"));
        StepsModel steps;
        steps.userId = sara;
        steps.date = "2026-04-20";
        steps.steps = 4200;
        steps.timestamp = Clock::now();
        steps.source = "healthkit";
        HealthService health;
        QCoro::waitFor(health.saveStepsToFirestore(steps));
        WeightRecordModel weight;
        weight.userId = sara;
        weight.date = "2026-04-20";
        weight.timestamp = Clock::now();
        weight.weight = 64.5;
        QCoro::waitFor(Registry::find<WeightLogController>()->addWeightRecord(weight));
        ActivityModel run;
        run.userId = sara;
        run.date = "2026-04-20";
        run.timestamp = Clock::now();
        run.name = "Run";
        run.activityType = "running";
        run.caloriesBurned = 300;
        QCoro::waitFor(Registry::find<ActivityLogController>()->addFitnessActivity(run));

        // Saved meals, recipes, feedback, a product report.
        auto *saved = Registry::find<SavedMealsController>();
        MealModel favourite = meal(sara, "Salad", "camera", photo);
        favourite.id = lunch;
        QCoro::waitFor(saved->saveItem(favourite));
        QCoro::waitFor(saved->createGroup("Lunches", "🥗", {lunch}));
        RecipeModel recipe;
        recipe.id = "ai_0123456789abcdef";
        recipe.nameEn = "Lentil soup";
        recipe.source = QString("coach_ai");
        QCoro::waitFor(Registry::find<RecipesController>()->saveUserRecipe(recipe));
        QVERIFY(QCoro::waitFor(Registry::find<NutriFeedbackController>()->submit({"taste"}, "More soups")));
        // A product Sara added, as the backend's product service stores it.
        f.put("products/code_6281", {{"barcode", "6281"}, {"product_name_ar", "لبن"}, {"product_name_en", "Laban"},
                                     {"added_by", sara}});
        {
            ProductReportSheetState report(ProductRecord(f.read("products/code_6281")));
            report.setControllers({Registry::find<UserController>()});
            report.setIssue(0);
            QVERIFY(QCoro::waitFor(report._submit()));
        }

        // A workout plan with its days and a logged exercise.
        PlanExercise squat;
        squat.exerciseId = "squat";
        squat.targetSets = 3;
        squat.targetReps = "10";
        const QString planId = QCoro::waitFor(Registry::find<WorkoutPlansController>()->createManualPlan(
            "Mine", Clock::now(), {{Clock::now().date().dayOfWeek(), {{squat}, "Legs"}}}, 1));
        SetEntryV2 set;
        set.reps = 10;
        set.weightKg = 40.0;
        QCoro::waitFor(Registry::find<ExerciseSessionController>()->saveV2Session("2026-04-20", std::nullopt, "squat",
                                                                                  std::nullopt, planId, {set}));

        // The coach: a thread, its messages, a memory and the day's usage.
        QVERIFY(chat->sendMessage("remember that I do not drink milk"));
        QTRY_COMPARE(chat->messages().size(), 2);
        QTRY_VERIFY(!chat->pending());
        // No writer of the app or the backend makes meal plans yet: stored as their readers take them.
        f.put("meal_plans/p1", {{"userId", sara}, {"title", "Week one"}});
    }

private slots:
    void initTestCase() { AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        cloud::Storage::setInstance(nullptr);
        backend.reset();
        Config::reset();
        f.close();
        storage.reset();
    }

    void nothingNamesTheDeletedAccount()
    {
        makeSaraAndFriends();
        QStringList before;
        for (const QString &path : documentsNaming(sara)) before << path.section('/', 0, 0);
        before.removeDuplicates();
        before.sort();
        QCOMPARE(before, covered);
        QCOMPARE(storedFilesNaming(sara).size(), 2);
        const QString memory = QStringLiteral("I do not drink milk");
        QVERIFY(!filesHolding(memory).isEmpty());
        QTRY_COMPARE(PushService::externalId(), sara);
        Registry::find<GuideController>()->markPanelCoached();
        QTRY_COMPARE(lightKeysNaming(sara).size(), 2); // the coach's usage and a guide flag

        Navigator::instance()->push("qrc:/Nalvo/screens/settings/SettingsScreen.qml");
        SettingsScreenState state(f.user, Registry::find<AuthController>());
        QCoro::waitFor(state.deleteAccount());
        // Nor in the data folder's files: not the coach's memory (the
        // database's log included), not the push identity, not her keys.
        QCOMPARE(filesHolding(memory), QStringList());
        QCOMPARE(PushService::externalId(), QString());
        QCOMPARE(lightKeysNaming(sara), QStringList());
        QCOMPARE(filesHolding(sara), QStringList());

        QVERIFY(toastTitle() != QString("Error"));
        QVERIFY(!f.auth->currentUser());
        QCOMPARE(Navigator::instance()->depth(), 0); // back at the gate, which shows the welcome page
        QCOMPARE(documentsNaming(sara), QStringList());
        QCOMPARE(storedFilesNaming(sara), QStringList());
        QVERIFY(fails([this]() -> QCoro::Task<void> {
            co_await f.auth->signInWithEmailAndPassword("sara@example.com", "secret12");
        }()));

        // The others keep their accounts, Bob his meal, the catalogue its product.
        for (const QString &id : {bob, carol, dave}) QVERIFY(!f.read("users/" + id).isEmpty());
        QCOMPARE(f.read("users/" + bob).value("friends").toMap(), QVariantMap());
        QCOMPARE(QCoro::waitFor(f.db->collection("meals").whereEqualTo("userId", bob).get()).size(), 1);
        QCOMPARE(f.read("products/code_6281").value("product_name_en").toString(), QString("Laban"));
        // Bob's own view of his friends empties.
        signInAs("bob@example.com", bob);
        QTRY_VERIFY(f.user->userModel()->friendIds().isEmpty());
    }

    // A failed removal is an error, never a success, and the account stays
    // to try again from; the second run finishes.
    void aFailedRemovalKeepsTheAccount()
    {
        makeSaraAndFriends();
        Navigator::instance()->push("qrc:/Nalvo/screens/settings/SettingsScreen.qml");
        SettingsScreenState state(f.user, Registry::find<AuthController>());
        f.db->failNextCommit();
        QCoro::waitFor(state.deleteAccount());

        QCOMPARE(toastTitle(), QString("Error"));
        QCOMPARE(toastMessage(), QString("Your account could not be deleted. Sign in again and try once more."));
        QCOMPARE(f.auth->currentUser()->uid, sara);
        QVERIFY(!f.read("users/" + sara).isEmpty());

        QCoro::waitFor(state.deleteAccount());
        QVERIFY(!f.auth->currentUser());
        QCOMPARE(documentsNaming(sara), QStringList());
        QCOMPARE(storedFilesNaming(sara), QStringList());
    }
};

QTEST_MAIN(AccountDeletionTest)
#include "test_account_deletion.moc"

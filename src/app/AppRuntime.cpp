#include "AppRuntime.h"

#include "widgets/AssetImages.h"
#include "widgets/DaySummaryPreviewSheet.h"

#include "NelvoAppState.h"
#include "QmlRegistration.h"
#include "cloud/Auth.h"
#include "backend/BackendServer.h"
#include "backend/Routes.h"
#include "device/ImagePicker.h"
#include "cloud/Database.h"
#include "cloud/Seed.h"
#include "cloud/Storage.h"
#include "facility/Config.h"
#include "facility/SyncWait.h"
#include "controllers/ActivityLogController.h"
#include "controllers/AssistantController.h"
#include "controllers/AuthController.h"
#include "controllers/ChatController.h"
#include "screens/coach/widgets/CoachPickerState.h"
#include "screens/coach/ChatHistoryState.h"
#include "screens/coach/CoachHomeScreenState.h"
#include "screens/meals/MealDetailsScreenState.h"
#include "widgets/ConfirmDialog.h"
#include "controllers/DietPlanController.h"
#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "controllers/FriendsController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealPlansController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/NutriFeedbackController.h"
#include "controllers/RecipesController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "controllers/WorkoutPlansController.h"
#include "device/Cameras.h"
#include "device/CrashReporter.h"
#include "device/PushService.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "coordinators/FriendFoodWidget.h"
#include "services/HealthService.h"
#include "services/LocationService.h"
#include "coordinators/MealInputHandler.h"
#include "coordinators/WidgetSync.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "translations/I18n.h"
#include "utils/AppTheme.h"
#include "services/AppToast.h"
#include "services/LoadingOverlay.h"
#include "widgets/MealImageProvider.h"
#include "widgets/RoundedPictures.h"
#include "widgets/WidgetsShowcase.h"
#include "widgets/kit/KitShadowImages.h"
#include "coordinators/ProductFlow.h"
#include "screens/home/MainNavigationState.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "facility/LogCategories.h"
#include "utils/ErrorText.h"
#include "utils/MediaPreload.h"
#include "utils/TapThroughGuard.h"

#include <QDirIterator>
#include <QResource>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTimer>
#include <future>

AppRuntime::AppRuntime(Options options, QObject *parent) : QObject(parent), m_options(std::move(options)) {}

AppRuntime::~AppRuntime()
{
    // The widget feed's last writes are on disk before the data folder may go.
    WidgetSync::finishWrites();
    m_engine.reset();
    if (cloud::Database::instance() == m_db.get()) cloud::Database::setInstance(nullptr);
    if (cloud::Auth::instance() == m_auth.get()) cloud::Auth::setInstance(nullptr);
    if (cloud::Storage::instance() == m_storage.get()) cloud::Storage::setInstance(nullptr);
}

AppRuntime::Controllers AppRuntime::registerControllers()
{
    // Each is built with what it uses, so it comes after those.
    Controllers c;
    Registry::put(new ThemeController);
    c.language = Registry::put(new LanguageController);
    c.users = registerUserControllers();
    UserController *user = c.users.user;
    c.auth = Registry::put(new AuthController(user));
    c.meals = Registry::put(new MealsController);
    connectControllers(c.users, c.meals);
    // The first frame shows the recent days; the main view asks for the rest after it.
    c.meals->deferHistory();
    c.saved = Registry::put(new SavedMealsController);
    connectSavedMeals(user, c.saved);
    c.recipes = Registry::put(new RecipesController);
    connect(c.recipes, &RecipesController::activityLogged, user, &UserController::touchActivity);
    Registry::put(new MealPlansController);
    c.feedback = Registry::put(new NutriFeedbackController);
    Registry::put(new DietPlanController(user));
    c.plans = Registry::put(new WorkoutPlansController(user));
    c.sessions = Registry::put(new ExerciseSessionController);
    connect(c.sessions, &ExerciseSessionController::activityLogged, user, &UserController::touchActivity);
    c.assistants = Registry::put(new AssistantController(user));
    c.location = Registry::put(new LocationService);
    c.chat = Registry::put(new ChatController(user, c.assistants, c.location));
    c.health = Registry::put(new HealthService);
    c.health->init(); // started, not waited for
    return c;
}

QStringList AppRuntime::pendingLoads() const
{
    QStringList names;
    const MealsController *meals = m_controllers.meals;
    // Until the whole history is held, not only asked for.
    if (m_state && m_state->gate() == NelvoAppState::Main && meals && meals->historyPending())
        names.append(QStringLiteral("meals history"));
    return names;
}

AppRuntime::UserControllers AppRuntime::registerUserControllers()
{
    auto *weights = Registry::put(new WeightLogController);
    auto *activities = Registry::put(new ActivityLogController);
    auto *user = Registry::put(new UserController(weights));
    auto *friends = Registry::put(new FriendsController(user));
    // Gendered texts are worded for the profile's gender.
    static QPointer<UserController> profile;
    profile = user;
    GenderedTranslation::setGenderSource([]() -> QString { return profile ? profile->gender() : QString(); });
    // The logs follow the profile's user: started with each read profile, emptied with the user.
    const auto unique = Qt::UniqueConnection;
    connect(user, &UserController::profileRead, weights, &WeightLogController::follow, unique);
    connect(user, &UserController::profileRead, activities, &ActivityLogController::follow, unique);
    connect(user, &UserController::profileRead, friends, &FriendsController::follow, unique);
    connect(user, &UserController::userCleared, weights, &WeightLogController::clear, unique);
    connect(user, &UserController::userCleared, activities, &ActivityLogController::clear, unique);
    connect(user, &UserController::userCleared, friends, &FriendsController::clear, unique);
    connect(weights, &WeightLogController::activityLogged, user, &UserController::touchActivity, unique);
    OnboardingFlow::instance()->setUser(user); // the questionnaire's answers go to this profile
    return {user, weights, activities, friends};
}

void AppRuntime::connectControllers(const UserControllers &users, MealsController *meals)
{
    // The meal log follows the photo meals of the friends flagged true.
    connect(users.friends, &FriendsController::friendsChanged, meals, &MealsController::initializeFriendsMealsStreams);
    connect(meals, &MealsController::activityLogged, users.user, &UserController::touchActivity);
}

void AppRuntime::connectSavedMeals(UserController *user, SavedMealsController *saved)
{
    // The saved meals follow the profile (its older list, the migration).
    connect(user, &UserController::profileChanged, saved, [user, saved] { saved->setProfile(user->userModel()); });
    saved->setProfile(user->userModel());
    connect(saved, &SavedMealsController::activityLogged, user, &UserController::touchActivity);
}

void AppRuntime::registerLateControllers(Controllers &c)
{
    c.settings = Registry::put(new SettingsController);
    FitnessController::Sources sources;
    sources.user = c.users.user;
    sources.activities = c.users.activities;
    sources.sessions = c.sessions;
    sources.plans = c.plans;
    sources.settings = c.settings;
    sources.health = c.health;
    sources.language = c.language;
    c.fitness = Registry::put(new FitnessController(sources));
    c.navigation = Registry::put(new NavigationController);
    ProductFlow::setTabs(c.navigation);
    // The meal roads open the panel with the guide's hint; the guide is
    // registered after them, as start-up always has.
    auto *guide = new GuideController(LightStore::instance(), c.users.user);
    c.input = Registry::put(new MealInputHandler({c.meals, c.users.user, c.users.weights, c.settings, c.saved,
                                                  c.navigation, c.language, guide, c.assistants}));
    c.guide = Registry::put(guide);
}

void AppRuntime::bindWidgetFeeds(const Controllers &c)
{
    WidgetSync::bind({c.meals, c.users.user, c.plans, c.language, c.health});
    FriendFoodWidget::bind(c.meals, c.users.friends);
}

NelvoAppState::Controllers AppRuntime::forAppState(const Controllers &c)
{
    return {c.users.user, c.meals, c.input, c.navigation, c.location};
}

void AppRuntime::initPushService()
{
    PushService::initialize(Config::value(QStringLiteral("push_app_id"), QString::fromLatin1(kDefaultPushAppId)));
    // The stand-in's system prompt: the person's answer is the permission.
    PushService::setPrompt([]() -> QCoro::Task<bool> {
        auto prompt = Navigator::instance()->openForResult(
            Navigator::Dialog, QStringLiteral("qrc:/Nalvo/widgets/PushPermissionPrompt.qml"), {}, false);
        const QVariant answer = co_await prompt;
        co_return answer.typeId() == QMetaType::Bool && answer.toBool();
    });
}

void AppRuntime::reportUnreadableDocuments(cloud::Database *db)
{
    // Damaged entries are left out of every list; the user hears of it once.
    QObject::connect(db, &cloud::Database::unreadableDocuments, db, [] {
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                        AppTranslations::tr(QStringLiteral("common.entries_unreadable")));
    }, Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
}

bool AppRuntime::initCloud(QString *error)
{
    static const bool tracing = qEnvironmentVariableIsSet("NALVO_TRACE_STARTUP");
    QElapsedTimer clock;
    clock.start();
    const auto trace = [&](const char *step) {
        if (tracing) qInfo("cloud: %lld ms for %s", static_cast<long long>(clock.restart()), step);
    };
    Config::loadFile(DataDir::file(QStringLiteral("nalvo.conf")));
    // Every file is judged before any is written: the account files here,
    // the database by its open, before it writes.
    if (!cloud::Auth::check(DataDir::path(), error)) return false;
    trace("account files checked");
    m_db = cloud::Database::open(DataDir::file(QStringLiteral("cloud.sqlite")), error);
    if (!m_db) return false;
    cloud::Database::setInstance(m_db.get());
    reportUnreadableDocuments(m_db.get());
    trace("database");
    m_auth = cloud::Auth::open(DataDir::path(), error);
    if (!m_auth) return false;
    cloud::Auth::setInstance(m_auth.get());
    trace("auth");
    m_storage = std::make_unique<cloud::Storage>(DataDir::path());
    cloud::Storage::setInstance(m_storage.get());
    try {
        syncWait(cloud::seedIfEmpty(m_db.get(), QStringLiteral(":/seed")));
        trace("seed");
        syncWait(cloud::seedStorageIfMissing(m_storage.get(), QStringLiteral(":/storage-seed")));
    } catch (const std::exception &e) {
        if (error) *error = QStringLiteral("Seeding the local cloud failed: ") + errorText(e);
        return false;
    }
    trace("storage seed");
    // The backend stand-in needs the token secret now; it starts listening
    // once the first frame is under way (startBackend), before anything can
    // call it: nothing talks to the backend while the root view loads.
    m_tokenSecret = cloud::Auth::loadOrCreateSecret(DataDir::path(), error);
    if (m_tokenSecret.isEmpty()) return false;
    return true;
}

bool AppRuntime::startBackend(QString *error)
{
    if (m_backend) return true;
    m_backend = std::make_unique<BackendServer>(m_auth.get(), m_db.get());
    installBackendRoutes(*m_backend);
    if (!m_backend->listen(0, error)) return false;
    Config::setLocalBackendUrl(m_backend->baseUrl());
    return true;
}

bool AppRuntime::registerFonts()
{
    QDirIterator it(QStringLiteral(":/fonts"), {QStringLiteral("*.ttf")}, QDir::Files);
    bool loaded = false;
    while (it.hasNext()) {
        // The font database keeps what it is given: a stored (uncompressed)
        // file is handed over where it lies in the library rather than copied.
        const QResource file(it.next());
        const QByteArray data = file.compressionAlgorithm() == QResource::NoCompression
            ? QByteArray::fromRawData(reinterpret_cast<const char *>(file.data()), file.size())
            : file.uncompressedData();
        loaded |= QFontDatabase::addApplicationFontFromData(data) >= 0;
    }
    if (!loaded) return false;
    // One file per weight holds both the Latin and the Arabic letters: a
    // family split by script costs a second font engine for every size and
    // weight on screen. What it lacks falls back through the list below.
    // Set here, before the UI lays out any text (it waits for this task).
    const QString family = QString::fromLatin1(AppTheme::fontFamilyName);
    QFont::insertSubstitutions(family, {QStringLiteral("Noto Sans Arabic UI"), QStringLiteral("Noto Color Emoji")});
    // The font database keeps, for every script, the system's fallback list
    // of a family (a slow fontconfig sort) and the font files it opened:
    // laying out a line of each script here saves the UI thread both.
    QFont font(family);
    font.setPixelSize(14);
    QTextLayout sample(QStringLiteral("Nelvo 1 \u0646\u0644\u0641\u0648"), font);
    sample.beginLayout();
    sample.createLine();
    sample.endLayout();
    return true;
}

void AppRuntime::useAppFont(bool fontsLoaded)
{
    if (!fontsLoaded) return;
    m_appFont = QFont(QString::fromLatin1(AppTheme::fontFamilyName));
    m_appFont.setPixelSize(14);
}

void AppRuntime::prepareTextStyles(const QList<NelvoAppState::TextStyle> &styles)
{
    // A style's font engine costs a fontconfig match, its first line of a
    // script loads that script's shaping tables, and each glyph is drawn once
    // into the engine's glyph cache. Engines live in the thread's font cache,
    // so all of it is done here, on the UI thread, while it waits for the
    // type loader anyway: the page's texts are drawn off screen in their
    // styles, and the first frame finds their glyphs drawn. Between two
    // styles it answers the loader, whose calls to this thread are events of
    // type User (Qt's choice: were it to change, this would only wait longer).
    // Nothing else is delivered before the view exists: a toast or a route
    // shown now would find no overlay.
    if (m_appFont.family().isEmpty()) return;
    // As wide as the phone window, in its pixel format: room for the
    // longest text of a page in its largest style.
    QImage scratch(390, 4 * 48, QImage::Format_ARGB32_Premultiplied);
    for (const NelvoAppState::TextStyle &style : styles) {
        QFont font(m_appFont);
        font.setPixelSize(style.pixelSize);
        font.setWeight(style.weight);
        QPainter painter(&scratch);
        painter.setFont(font);
        for (const QString &text : style.texts)
            painter.drawText(QRectF(scratch.rect()), Qt::TextWordWrap, text);
        painter.end();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::User);
    }
}

bool AppRuntime::start(QString *error)
{
    // NALVO_TRACE_STARTUP=1 prints how long each step took.
    static const bool tracing = qEnvironmentVariableIsSet("NALVO_TRACE_STARTUP");
    QElapsedTimer clock;
    clock.start();
    const auto trace = [&](const char *step) {
        if (tracing) qInfo("startup: %lld ms before %s", static_cast<long long>(clock.restart()), step);
    };
    trace("step 1");
    // 1. UI binding: the application object exists (the runner made it).
    if (!m_options.dataDir.isEmpty() && !DataDir::set(m_options.dataDir, error)) return false;
    beginLoading();
    m_i18n = prepareEngine(m_engine.get());
    trace("step 2");
    // 2. The light store.
    LightStore::instance();
    trace("step 3");
    // 3. The cloud.
    if (!initCloud(error)) return false;
    if (!m_options.language.isEmpty()) LightStore::instance()->setValue(QStringLiteral("language_code"), m_options.language);
    if (!m_options.theme.isEmpty())
        LightStore::instance()->setValue(QStringLiteral("is_dark_mode"), m_options.theme == QLatin1String("dark"));
    const NelvoAppState::Gate firstGate = m_auth->currentUser() ? NelvoAppState::ProfileLoading : NelvoAppState::SignedOut;
    preloadView(NelvoAppState::pageFor(firstGate));
    trace("step 5");
    // 5. Cameras: only read, not kept; a failure is reported and start-up goes on.
    try {
        if (Cameras::available().isEmpty()) throw std::runtime_error("No cameras available");
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << QStringLiteral("Error initializing cameras: ") + errorText(e);
    }
    trace("step 6");
    // 6. Controllers.
    m_controllers = registerControllers();
    trace("step 7");
    // 7. Preferences store.
    PreferencesStore::instance();
    trace("step 8");
    // 8. Widget feeds.
    WidgetSync::init();
    bindWidgetFeeds(m_controllers);
    trace("step 9");
    // 9. The rest of the controllers.
    registerLateControllers(m_controllers);
    // 10. The push service; 11: locale data need nothing here.
    initPushService();
    trace("step 12");
    // 12. The root view.
    useAppFont(m_fontsLoaded.get());
    if (!m_appFont.family().isEmpty()) QGuiApplication::setFont(m_appFont);
    trace("fonts loaded");
    connect(m_controllers.language, &LanguageController::localeChanged, m_i18n, &I18n::refresh);
    // Gendered texts follow the profile's gender; other profile changes
    // (activity stamps, goals) must not re-evaluate every text on screen.
    UserController *user = m_controllers.users.user;
    connect(user, &UserController::profileChanged, m_i18n, [this, user, gender = QString()]() mutable {
        if (user->gender() == gender) return;
        gender = user->gender();
        m_i18n->refresh();
    });
    m_state = new NelvoAppState(forAppState(m_controllers), this);
    QmlRegistration::setAppState(m_state);
    m_tablesRead.wait();
    prepareTextStyles(NelvoAppState::textStylesFor(firstGate));
    m_engine->load(QUrl(QString::fromLatin1(rootViewUrl)));
    m_preloads.clear(); // the view holds what it uses
    if (m_engine->rootObjects().isEmpty()) {
        if (error) *error = QStringLiteral("The root view could not be loaded");
        return false;
    }
    trace("view");
    TapThroughGuard::install(mainWindow());
    // After the first frame is on screen (queued: not inside its
    // presentation): the backend stand-in, then the root view's own start
    // (water import, IP country), which may call it.
    const auto afterFirstFrame = [this] {
        // Day-summary images of an earlier run were shared or abandoned.
        DaySummaryPreviewSheet::removeTemporaryImages();
        QString backendError;
        if (!startBackend(&backendError))
            qWarning().noquote() << "The local backend could not start:" << backendError;
        if (m_state) m_state->start();
        MediaPreload::start();
    };
    if (QQuickWindow *w = mainWindow())
        connect(w, &QQuickWindow::frameSwapped, this, afterFirstFrame,
                Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection));
    else
        QTimer::singleShot(0, this, afterFirstFrame);
    return true;
}

void AppRuntime::reportViewErrors(QQmlEngine *engine)
{
    connect(engine, &QQmlEngine::warnings, engine, [](const QList<QQmlError> &warnings) {
        for (const QQmlError &w : warnings) CrashReporter::recordViewError(w.toString(), w.messageType());
    });
}

I18n *AppRuntime::prepareEngine(QQmlEngine *engine)
{
    // The module's qmldir lies at qrc:/Nalvo/qmldir (Qt 6.4 does not look
    // in the resources by itself).
    engine->addImportPath(QStringLiteral("qrc:/"));
    registerRoutes();
    MealImages::attach(engine); // image cache and stored photos, before any view is created
    KitShadowImages::attach(engine);
    RoundedPictures::attach(engine);
    AssetImages::attach(engine);
    auto *i18n = new I18n(engine);
    return i18n;
}

void AppRuntime::beginLoading()
{
    if (m_engine) return;
    // Fonts and text tables are read beside everything that follows: the type
    // loader needs the font database early, the first page needs the tables.
    m_fontsLoaded = std::async(std::launch::async, &AppRuntime::registerFonts);
    m_tablesRead = std::async(std::launch::async, &AppTranslations::preload);
    // The controls' style is named before anything imports them: the first
    // page imports none, and a view that imports one style's module before
    // the plain Controls import would otherwise pick that style for all.
    // Named through the environment rather than QQuickStyle, so that the
    // Controls library loads only with the first view that imports them.
    qputenv("QT_QUICK_CONTROLS_STYLE", "Fusion");
    // The view's engine comes first so that its types load on the QML
    // thread while the rest of start-up runs; nothing of it is created
    // before the last step.
    m_engine = std::make_unique<QQmlApplicationEngine>();
    // 4. View errors reach crash reporting; the app keeps running.
    reportViewErrors(m_engine.get());
    m_engine->addImportPath(QStringLiteral("qrc:/"));
    preloadView(QUrl(QString::fromLatin1(rootViewUrl)));
}

void AppRuntime::preloadView(const QUrl &url)
{
    // Compiles on the QML thread; the synchronous load later waits for it or
    // finds it done.
    m_preloads.push_back(std::make_unique<QQmlComponent>(m_engine.get(), url, QQmlComponent::Asynchronous));
}

QQuickWindow *AppRuntime::mainWindow() const
{
    if (!m_engine || m_engine->rootObjects().isEmpty()) return nullptr;
    return qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
}

void AppRuntime::registerRoutes()
{
    auto *nav = Navigator::instance();
    nav->registerRoute(QStringLiteral("loading"), QUrl(QString::fromLatin1(LoadingOverlay::source)));
    OnboardingFlow::registerRoutes(nav);
    // Meal input roads.
    nav->registerRoute(QStringLiteral("camera"), QUrl(QStringLiteral("qrc:/Nalvo/screens/camera/CameraScreen.qml")));
    nav->registerRoute(QStringLiteral("barcode-scanner"), QUrl(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml")));
    nav->registerRoute(QStringLiteral("product-search"), QUrl(QStringLiteral("qrc:/Nalvo/screens/search/ProductSearchScreen.qml")));
    nav->registerRoute(QString::fromLatin1(ImagePicker::route), QUrl(QStringLiteral("qrc:/Nalvo/widgets/ImagePickerPage.qml")));
    // The logged-meal details, pushed from a meal row.
    nav->registerRoute(QStringLiteral("meal-details"), QUrl(QString::fromLatin1(MealDetailsScreenState::source)));
    // Recipes and the nutrition feedback form.
    const auto recipes = [nav](const char *name, const char *file) {
        nav->registerRoute(QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/Nalvo/screens/suggestions/") + QLatin1String(file)));
    };
    recipes("recipe-details", "RecipeDetailsScreen.qml");
    recipes("nutri-feedback", "NutriFeedbackScreen.qml");
    recipes("recipes-list", "RecipesListScreen.qml");
    recipes("collection-recipes", "CollectionsRecipeScreen.qml");
    recipes("saved-recipes", "SavedRecipesScreen.qml");
    // The coach chat.
    nav->registerRoute(QStringLiteral("chat"), QUrl(QStringLiteral("qrc:/Nalvo/screens/coach/ChatScreen.qml")));
    nav->registerRoute(QStringLiteral("coach-memories"), QUrl(QStringLiteral("qrc:/Nalvo/screens/coach/MemoriesScreen.qml")));
    // Settings pages.
    const auto settings = [nav](const char *name, const char *file) {
        nav->registerRoute(QString::fromLatin1(name), QUrl(QStringLiteral("qrc:/Nalvo/screens/settings/") + QLatin1String(file)));
    };
    settings("settings", "SettingsScreen.qml");
    settings("personal-details", "PersonalDetailsScreen.qml");
    settings("edit-goals", "EditGoalsScreen.qml");
    settings("weight-records", "WeightRecordsScreen.qml");
    settings("fitness-records", "FitnessRecordsScreen.qml");
    // Workout plan screens.
    nav->registerRoute(QStringLiteral("workout-day"), QUrl(QStringLiteral("qrc:/Nalvo/screens/gym/WorkoutDayScreen.qml")));
    nav->registerRoute(QStringLiteral("exercise-log"), QUrl(QStringLiteral("qrc:/Nalvo/screens/gym/ExerciseLogScreen.qml")));
    nav->registerRoute(QStringLiteral("exercise-picker"), QUrl(QStringLiteral("qrc:/Nalvo/screens/gym/ExercisePickerScreen.qml")));
    nav->registerRoute(QStringLiteral("plan-builder"), QUrl(QStringLiteral("qrc:/Nalvo/screens/gym/PlanBuilderScreen.qml")));
    // The training log: recording an activity by hand, a logged lift.
    nav->registerRoute(QStringLiteral("add-workout"), QUrl(QStringLiteral("qrc:/Nalvo/screens/fitness/AddWorkoutScreen.qml")));
    nav->registerRoute(QStringLiteral("exercise-session-detail"), QUrl(QStringLiteral("qrc:/Nalvo/screens/fitness/ExerciseSessionDetailScreen.qml")));
    settings("username-sheet", "UsernameSheet.qml");
    // The steps history, from the vital-data tab and the analytics tab.
    nav->registerRoute(QStringLiteral("steps-history"), QUrl(QStringLiteral("qrc:/Nalvo/screens/home/StepsHistoryScreen.qml")));
    settings("friends-group", "FriendsGroup.qml");
    // The app guide, from the settings row, the version-2 sheet and the tour.
    nav->registerRoute(QStringLiteral("guide"), QUrl(QStringLiteral("qrc:/Nalvo/screens/guide/GuideScreen.qml")));
    // The home-screen widgets showcase, a sheet the settings open.
    nav->registerRoute(QString::fromLatin1(kWidgetsShowcaseRoute), QUrl(QStringLiteral("qrc:/Nalvo/widgets/WidgetsShowcaseSheet.qml")));
}

void AppRuntime::openRoute(const QString &name)
{
    if (name == QLatin1String("loading")) {
        LoadingOverlay::open();
        return;
    }
    if (MainNavigationState::openShellRoute(name, m_controllers.navigation)) return; // "tab-<n>", "nav-hidden"
    if (name == QLatin1String("coach-picker")) {
        openAssistantPicker();
        return;
    }
    if (name == QLatin1String("coach-history") || name == QLatin1String("coach-history-delete")) {
        // The drawer keeps its actions past this run: a controller gone since is null.
        const QPointer<ChatController> chat = m_controllers.chat;
        openChatHistory([chat] { openNewCoachChat(chat); }, [chat](const QString &id) { openCoachThread(chat, id); });
        if (name.endsWith(QLatin1String("-delete")))
            confirmAction(QStringLiteral("chat.thread.delete_title"), QStringLiteral("chat.thread.delete_body"), true);
        return;
    }
    // The coach pages after the pick page, with the coach on show.
    if (name == QLatin1String("coach-intro") || name == QLatin1String("coach-chat-preview")) {
        OnboardingFlow::instance()->onbTo(name == QLatin1String("coach-intro") ? QStringLiteral("CoachIntroScreen")
                                                                               : QStringLiteral("CoachChatPreviewScreen"),
                                          {{QStringLiteral("persona"), QVariant::fromValue(currentAssistant(m_controllers.assistants))}});
        return;
    }
    Navigator::instance()->push(name);
}

void AppRuntime::openLink(const QUrl &link)
{
    if (m_state) m_state->handleWidgetUri(link);
}

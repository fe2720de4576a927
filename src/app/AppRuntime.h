#pragma once

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <future>
#include <memory>
#include <vector>

class QQmlApplicationEngine;
class QQmlComponent;
class QQmlEngine;
class QQuickWindow;
#include "NelvoAppState.h"
class I18n;
class BackendServer;
class ActivityLogController;
class AssistantController;
class AuthController;
class ChatController;
class ExerciseSessionController;
class FitnessController;
class FriendsController;
class GuideController;
class HealthService;
class LanguageController;
class LocationService;
class MealInputHandler;
class MealsController;
class NavigationController;
class NutriFeedbackController;
class RecipesController;
class SavedMealsController;
class SettingsController;
class UserController;
class WeightLogController;
class WorkoutPlansController;
namespace cloud { class Database; class Auth; class Storage; }

// The whole app as the runner sees it: the start-up sequence, the cloud it
// runs on, and the root view.
class AppRuntime : public QObject {
    Q_OBJECT
public:
    // The embedded backend, once started (screenshot scenarios script it).
    BackendServer *backend() const { return m_backend.get(); }
    struct Options {
        QString dataDir;        // empty: the user's data folder
        bool headless = false;  // screenshot mode
        // Stored in the light store once every file is judged: "en_US" or
        // "ar_SA", "light" or "dark"; empty: as stored.
        QString language;
        QString theme;
    };

    explicit AppRuntime(Options options, QObject *parent = nullptr);
    ~AppRuntime() override;

    // Starts what needs neither the data folder nor the stores: the fonts,
    // the text tables and reading the root view's types on the QML thread.
    // The runner calls it before it takes the folder's lock, so that this
    // work overlaps its own; start() calls it when nobody has.
    void beginLoading();
    // Runs the start-up sequence and shows the root view. False and *error
    // when the light store or the local cloud cannot be opened.
    bool start(QString *error);

    QQuickWindow *mainWindow() const;
    QQmlApplicationEngine *engine() const { return m_engine.get(); }
    NelvoAppState *state() const { return m_state; }
    // A nalvo:// link, from the command line or a second start.
    void openLink(const QUrl &link);
    // A named route of the navigator (screenshot mode).
    void openRoute(const QString &name);
    // What the app still loads beyond its view and the work in flight: the
    // food log's history, read once the main navigation shows.
    QStringList pendingLoads() const;
    static void registerRoutes();

    // The profile with the user's weight log, activity log and friends,
    // registered and tied to the profile.
    struct UserControllers {
        UserController *user;
        WeightLogController *weights;
        ActivityLogController *activities;
        FriendsController *friends;
    };
    static UserControllers registerUserControllers();
    // What start-up built, each with what it uses (so after those), and
    // registered for the views' singletons.
    struct Controllers {
        UserControllers users{};
        LanguageController *language = nullptr;
        AuthController *auth = nullptr;
        MealsController *meals = nullptr;
        SavedMealsController *saved = nullptr;
        RecipesController *recipes = nullptr;
        NutriFeedbackController *feedback = nullptr;
        WorkoutPlansController *plans = nullptr;
        ExerciseSessionController *sessions = nullptr;
        AssistantController *assistants = nullptr;
        LocationService *location = nullptr;
        ChatController *chat = nullptr;
        HealthService *health = nullptr;
        // The rest, after the widget feeds are bound.
        SettingsController *settings = nullptr;
        FitnessController *fitness = nullptr;
        NavigationController *navigation = nullptr;
        MealInputHandler *input = nullptr;
        GuideController *guide = nullptr;
    };
    static Controllers registerControllers();
    static void registerLateControllers(Controllers &controllers);
    // Start-up step 8: the widget feeds watch what the early controllers hold.
    static void bindWidgetFeeds(const Controllers &controllers);
    // What the root view's state acts on, out of `controllers`.
    static NelvoAppState::Controllers forAppState(const Controllers &controllers);
    // The controllers this run built (empty before start()).
    const Controllers &controllers() const { return m_controllers; }
    // What one controller says happened, handed to the one that reacts.
    static void connectControllers(const UserControllers &user, MealsController *meals);
    static void connectSavedMeals(UserController *user, SavedMealsController *saved);
    // Start-up step 10: the push service with the id of the settings
    // ("push_app_id"), the local stand-in's when none is set.
    static void initPushService();
    // One error toast the first time `db` leaves damaged documents out.
    static void reportUnreadableDocuments(cloud::Database *db);
    static constexpr const char *kDefaultPushAppId = "nalvo-local";
    // Sets `engine` up as every view expects it: the module's import path,
    // the routes, stored photos and the translations (the singleton Tr),
    // which belong to the engine.
    static I18n *prepareEngine(QQmlEngine *engine);
    // The engine's warnings and errors go to crash reporting, each with its own level.
    static void reportViewErrors(QQmlEngine *engine);

private:
    bool initCloud(QString *error);
    bool startBackend(QString *error);
    // Registers the app's fonts and their fallbacks; safe off the UI thread
    // (the font database locks itself).
    static bool registerFonts();
    void useAppFont(bool fontsLoaded);
    void prepareTextStyles(const QList<NelvoAppState::TextStyle> &styles);
    void preloadView(const QUrl &url);

    static constexpr const char *rootViewUrl = "qrc:/Nalvo/NelvoApp.qml";

    Options m_options;
    std::unique_ptr<cloud::Database> m_db;
    std::unique_ptr<cloud::Auth> m_auth;
    std::unique_ptr<cloud::Storage> m_storage;
    std::unique_ptr<BackendServer> m_backend;
    QByteArray m_tokenSecret;
    QFont m_appFont;
    std::future<bool> m_fontsLoaded;
    std::future<void> m_tablesRead;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::vector<std::unique_ptr<QQmlComponent>> m_preloads;
    Controllers m_controllers;
    QPointer<NelvoAppState> m_state;
    I18n *m_i18n = nullptr;
};

#pragma once

#include "controllers/ActivityLogController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/GuideController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "utils/KeyedListModel.h"
#include "utils/NextTurn.h"

#include <QDate>
#include <QPointer>
#include <QTimer>
#include <QVariantList>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

class GlobalKey;
class ReviewService;

// The ring and figures of the calorie card (and of a day of the strip).
struct CalorieFigures {
    qint64 eaten = 0;       // whole calories eaten
    double budget = 0;      // goal + burned
    qint64 remaining = 0;   // budget - eaten, whole
    double ring = 0;        // eaten / budget in 0..1; 0 for a budget of 0 or less
    bool over = false;      // eaten > budget: the ring turns red
    bool operator==(const CalorieFigures &) const = default;
};

// One macro card: goal G and eaten E in whole grams.
struct MacroFigures {
    int goal = 0;
    qint64 eaten = 0;
    qint64 remaining = 0;   // G - E
    double ring = 0;        // E / G, not clamped (full above 1); 0 for G of 0 or less
    double bar = 0;         // the same, clamped to 0..1
    bool over = false;      // G < E: red
    bool operator==(const MacroFigures &) const = default;
};

struct MacroCard {
    QString key; // "protein", "carbs", "fat"
    QString emoji;
    QString captionKey;
    QString color;
    MacroFigures figures;
};

// The three macro cards of the selected day, keyed by macro.
class MacroCardsModel : public KeyedListModel<MacroCard> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by HomeScreenState")
public:
    enum Roles {
        EmojiRole = Qt::UserRole + 1, CaptionKeyRole, ColorRole, GoalRole, EatenRole, RemainingRole, RingRole, BarRole,
        OverRole
    };
    explicit MacroCardsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setFigures(const QList<MacroFigures> &figures); // protein, carbs, fat

protected:
    QString keyOf(const MacroCard &card) const override { return card.key; }
    bool update(MacroCard &held, MacroCard &incoming) override;
};

struct DateStripDay {
    QDate date;
    QString dayKey;
    bool isToday = false;
    bool isSelected = false;
    CalorieFigures figures;
    bool operator==(const DateStripDay &) const = default;
};

// The 34 days of the home screen's strip, 30 back to 3 ahead of today, keyed
// by day: a new day moves the strip by one row, the view's scroll stays.
class DateStripModel : public KeyedListModel<DateStripDay> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by HomeScreenState")
public:
    enum Roles {
        DayKeyRole = Qt::UserRole + 1, DayOfMonthRole, LabelKeyRole, LabelWeightRole, IsTodayRole, IsSelectedRole,
        EatenRole, RatioRole, OverRole, ShowRingRole, ShowOutlineRole
    };
    using Entry = DateStripDay;
    static constexpr int kCount = 34;
    static constexpr int kTodayIndex = 30;

    explicit DateStripModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const QList<Entry> &entries() const { return rows(); }
    void setEntries(QList<Entry> entries) { sync(std::move(entries)); }

protected:
    QString keyOf(const Entry &e) const override { return e.dayKey; }
    bool update(Entry &held, Entry &incoming) override;
};

// The home dashboard's logic: the figures of the selected day, the date
// strip, the review prompt, the health refresh and the one-time welcome.
class HomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(ActivityLogController *activities READ activities WRITE setActivities REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(FitnessController *fitness READ fitness WRITE setFitness REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(NavigationController *navigation READ navigation WRITE setNavigation REQUIRED)
    Q_PROPERTY(GuideController *guide MEMBER m_guide REQUIRED)
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY figuresChanged)
    Q_PROPERTY(int streak READ streak NOTIFY figuresChanged)
    // The streak as shown: a dash while it is not known yet.
    Q_PROPERTY(QString streakText READ streakText NOTIFY figuresChanged)
    Q_PROPERTY(int eaten READ eaten NOTIFY figuresChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY figuresChanged)
    Q_PROPERTY(double calorieRing READ calorieRing NOTIFY figuresChanged)
    Q_PROPERTY(bool calorieOver READ calorieOver NOTIFY figuresChanged)
    Q_PROPERTY(MacroCardsModel *macros READ macros CONSTANT)
    Q_PROPERTY(DateStripModel *dateStrip READ dateStrip CONSTANT)
    Q_PROPERTY(int initialPage READ initialPage NOTIFY wired)
    Q_PROPERTY(int homeSubTab READ homeSubTab NOTIFY homeSubTabChanged)
    Q_PROPERTY(QObject *homeSubTabsKey READ homeSubTabsKey NOTIFY wired)
    // The share button of the day summary.
    Q_PROPERTY(bool shareAvailable READ shareAvailable CONSTANT)
public:
    static constexpr int kStripGoalWithoutProfile = 2000;
    static constexpr int kWelcomeFirstDelayMs = 1800;
    static constexpr int kWelcomeRetryDelayMs = 1000;
    static constexpr int kWelcomeMaxRetries = 30;

    // What the welcome needs from the guide and the screen.
    struct WelcomeHooks {
        std::function<std::optional<bool>()> shouldShowV2Welcome; // nothing: undetermined
        std::function<QCoro::Task<bool>()> shouldShowWelcome;
        std::function<void()> showGuideWelcome;
        std::function<void()> showNalvo2Welcome;
        // Resumed, the home page is the top route and home is the current tab.
        std::function<bool()> momentIsRight;
    };
    // The hooks that ask this state's guide and navigation.
    WelcomeHooks defaultWelcomeHooks();

    explicit HomeScreenState(QObject *parent = nullptr);
    ~HomeScreenState() override;

    // --- controllers, set where the state is created
    UserController *user() const { return m_user; }
    void setUser(UserController *c) { m_user = c; wire(); }
    ActivityLogController *activities() const { return m_activities; }
    void setActivities(ActivityLogController *c) { m_activities = c; wire(); }
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *c) { m_meals = c; wire(); }
    FitnessController *fitness() const { return m_fitness; }
    void setFitness(FitnessController *c) { m_fitness = c; wire(); }
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *c) { m_settings = c; wire(); }
    NavigationController *navigation() const { return m_navigation; }
    void setNavigation(NavigationController *c) { m_navigation = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    // --- pure figures
    static CalorieFigures calorieFigures(double eatenTotal, double goal, double burned);
    static MacroFigures macroFigures(int goal, double eatenTotal);
    static QList<QDate> stripDays(const QDate &today);
    // The caption without its last word ("Remaining protein" -> "Remaining").
    Q_INVOKABLE static QString shortCaption(const QString &caption);
    static QString weekdayKey(int weekday); // "days.monday" ... ; "" outside 1..7
    Q_INVOKABLE static QString localizedWeekday(int weekday);

    // --- figures of the selected day
    QString selectedDate() const { return m_selectedDate; }
    int streak() const { return m_streak; }
    QString streakText() const;
    int eaten() const { return int(m_card.eaten); }
    int remaining() const { return int(m_card.remaining); }
    double calorieRing() const { return m_card.ring; }
    bool calorieOver() const { return m_card.over; }
    const CalorieFigures &calorieCard() const { return m_card; }
    const QList<MacroFigures> &macroCards() const { return m_macros; }
    MacroCardsModel *macros() const { return m_macroCards; }
    DateStripModel *dateStrip() const { return m_strip; }
    int initialPage() const { return m_initialPage; }
    int homeSubTab() const;
    QObject *homeSubTabsKey() const;
    bool shareAvailable() const { return true; }

    // --- actions of the view
    Q_INVOKABLE void selectDay(const QString &dayKey);
    Q_INVOKABLE void pageChanged(int page);
    Q_INVOKABLE void chooseSubTab(const QVariant &value); // a change without a value is ignored
    // Creation: lifecycle observer, review logic, health refresh and steps.
    Q_INVOKABLE void start();
    // After the first frame: arms the welcome (once per state).
    Q_INVOKABLE void firstFrame();
    Q_INVOKABLE void recompute();

    // --- injection and inspection (tests)
    void setWelcomeHooks(WelcomeHooks hooks) { m_hooks = std::move(hooks); }
    void setReviewService(std::shared_ptr<ReviewService> review) { m_review = std::move(review); }
    bool welcomeArmed() const { return m_welcomeArmed; }
    int welcomeTries() const { return m_welcomeTries; }
    bool welcomePending() const { return m_welcomeTimer.isActive(); }
    qint64 welcomeDueAtMs() const { return m_welcomeDueAtMs; }
    // Runs the pending try now, as its timer would.
    void firePendingWelcomeTry();
    bool healthRefreshRunning() const { return m_healthRunning; }

signals:
    void figuresChanged();
    void homeSubTabChanged();
    // The controllers were set: what the view read from them before is read again.
    void wired();

private:
    // Follows the controllers set so far and recomputes (once, after QML set them all).
    void wire();
    // A logged meal changes the meals, then the profile's activity stamp: the
    // figures are made once after both, not in the step that saved the meal.
    void askRecompute() { m_recomputeSoon.ask(); }
    bool showWatch() const;
    QCoro::Task<void> _initializeReviewLogic();
    QCoro::Task<void> _updateHealthData();
    QCoro::Task<void> _armGuideWelcome();
    void _scheduleWelcome(int delayMs);
    QCoro::Task<void> _tryShowWelcome();
    void _cancelWelcome();
    void onResumed();
    void onSelectedDateForSteps();
    double burnedFor(const QString &dayKey) const;

    QPointer<UserController> m_user;
    QPointer<ActivityLogController> m_activities;
    QPointer<MealsController> m_meals;
    QPointer<FitnessController> m_fitness;
    QPointer<SettingsController> m_settings;
    QPointer<NavigationController> m_navigation;
    QPointer<GuideController> m_guide;
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    std::shared_ptr<ReviewService> m_review;
    WelcomeHooks m_hooks;

    bool m_started = false;
    bool m_healthRunning = false;
    QTimer m_welcomeTimer;
    // Rebuilds the strip when the local day turns, so "today" moves on while the app stays open.
    QTimer m_midnightTimer;
    NextTurn m_recomputeSoon{this, [this] { recompute(); }};
    void armMidnightTimer();
    qint64 m_welcomeDueAtMs = 0;
    bool m_welcomeArmed = false;
    bool m_welcomeArmTried = false;
    int m_welcomeTries = 0;

    DateStripModel *m_strip;
    MacroCardsModel *m_macroCards;
    int m_initialPage = 0;
    QString m_selectedDate;
    int m_streak = 0;
    CalorieFigures m_card;
    QList<MacroFigures> m_macros;
};

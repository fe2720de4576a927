/*
 * Holds the home screen state: the calorie card, three macro cards, a strip of days with calorie
 * rings, the streak, and the timing of a one-time welcome guide. recompute reads meals, profile,
 * activities and workouts for the selected date and for each strip day, then pushes the results
 * into DateStripModel and MacroCardsModel, whose update methods report whether a row changed. wire
 * reconnects the controllers' change signals to recompute; a midnight timer and app resume trigger
 * recompute as well. The welcome runs as a sequence: firstFrame arms it once, a single-shot timer
 * calls _tryShowWelcome, and that method retries a bounded number of times until the moment fits
 * and the guide has an answer.
 */
#include "screens/home/HomeScreenState.h"

#include "controllers/FitnessController.h"
#include "controllers/GuideController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/ActivityLogController.h"
#include "controllers/UserController.h"
#include "utils/ProfileTargets.h"
#include "device/CrashReporter.h"
#include "device/Haptics.h"
#include "device/ReviewPrompt.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "services/HealthService.h"
#include "services/ReviewService.h"
#include "translations/AppTranslations.h"
#include "facility/LogCategories.h"
#include "utils/DayKey.h"
#include "backend/MealFigures.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- strip model

QVariant DateStripModel::data(const QModelIndex &index, int role) const
{
    // An index outside the rows, or an unknown role, gives an invalid QVariant.
    if (!isRow(index)) return {};
    const Entry &e = rowAt(index.row());
    switch (role) {
    case DayKeyRole: return e.dayKey;
    case DayOfMonthRole: return e.date.day();
    // Today gets its own label key; other days use the weekday key for Qt's dayOfWeek, where
    // Monday is 1.
    case LabelKeyRole: return e.isToday ? QStringLiteral("home.today") : HomeScreenState::weekdayKey(e.date.dayOfWeek());
    // Weights rank today first, then the selected day, then the rest.
    case LabelWeightRole: return e.isToday ? 900 : (e.isSelected ? 700 : 400);
    case IsTodayRole: return e.isToday;
    case IsSelectedRole: return e.isSelected;
    case EatenRole: return qint64(e.figures.eaten);
    case RatioRole: return e.figures.ring;
    case OverRole: return e.figures.over;
    // A day with nothing eaten shows no ring; when that day is the selected one, it shows an
    // outline in its place.
    case ShowRingRole: return e.figures.eaten > 0;
    case ShowOutlineRole: return e.isSelected && e.figures.eaten == 0;
    }
    return {};
}

QHash<int, QByteArray> DateStripModel::roleNames() const
{
    return {{DayKeyRole, "dayKey"},     {DayOfMonthRole, "dayOfMonth"}, {LabelKeyRole, "labelKey"},
            {LabelWeightRole, "labelWeight"}, {IsTodayRole, "isToday"}, {IsSelectedRole, "isSelected"},
            {EatenRole, "eaten"},       {RatioRole, "ratio"},           {OverRole, "over"},
            {ShowRingRole, "showRing"}, {ShowOutlineRole, "showOutline"}};
}

// Returns true only when the incoming entry differs; an equal entry leaves the held one unchanged.
bool DateStripModel::update(Entry &held, Entry &incoming)
{
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

// ---------------------------------------------------------------- macro cards

QVariant MacroCardsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const MacroCard &c = rowAt(index.row());
    switch (role) {
    case EmojiRole: return c.emoji;
    case CaptionKeyRole: return c.captionKey;
    case ColorRole: return c.color;
    case GoalRole: return c.figures.goal;
    case EatenRole: return qint64(c.figures.eaten);
    case RemainingRole: return qint64(c.figures.remaining);
    case RingRole: return c.figures.ring;
    case BarRole: return c.figures.bar;
    case OverRole: return c.figures.over;
    }
    return {};
}

QHash<int, QByteArray> MacroCardsModel::roleNames() const
{
    return {{EmojiRole, "emoji"},   {CaptionKeyRole, "captionKey"}, {ColorRole, "color"},
            {GoalRole, "goal"},     {EatenRole, "eaten"},           {RemainingRole, "remaining"},
            {RingRole, "ring"},     {BarRole, "bar"},               {OverRole, "over"}};
}

void MacroCardsModel::setFigures(const QList<MacroFigures> &figures)
{
    // The four tables are parallel and indexed by card position: 0 is protein, 1 is carbs, 2 is
    // fat.
    static const char *const keys[] = {"protein", "carbs", "fat"};
    static const char *const emojis[] = {"🥚", "🌾", "🧈"};
    static const char *const captions[] = {"home.remainingProtein", "home.remainingCarbs", "home.remainingFat"};
    static const char *const colors[] = {"#EC407A", "#FFA726", "#42A5F5"}; // pink, orange, blue 400
    QList<MacroCard> cards;
    // Produces at most three cards; extra figures are ignored and a shorter list gives fewer
    // cards.
    for (int i = 0; i < figures.size() && i < 3; ++i)
        cards.append({QString::fromLatin1(keys[i]), QString::fromUtf8(emojis[i]), QString::fromLatin1(captions[i]),
                      QString::fromLatin1(colors[i]), figures.at(i)});
    sync(std::move(cards));
}

bool MacroCardsModel::update(MacroCard &held, MacroCard &incoming)
{
    // Only the figures are compared, because the key, emoji, caption and color come from the fixed
    // tables for each position.
    if (held.figures == incoming.figures) return false;
    held.figures = incoming.figures;
    return true;
}

// ---------------------------------------------------------------- pure figures

CalorieFigures HomeScreenState::calorieFigures(double eatenTotal, double goal, double burned)
{
    CalorieFigures f;
    f.eaten = mealfigures::whole(eatenTotal);
    // Burned calories enlarge the budget: a goal of 2000 plus 300 burned gives 2300, and 1150
    // eaten fills half the ring.
    f.budget = goal + burned;
    f.remaining = mealfigures::left(f.budget, eatenTotal);
    // A budget of 0 or less has no share to show: an empty ring, never NaN.
    f.ring = f.budget > 0 ? std::clamp(double(f.eaten) / f.budget, 0.0, 1.0) : 0.0;
    f.over = double(f.eaten) > f.budget;
    return f;
}

MacroFigures HomeScreenState::macroFigures(int goal, double eatenTotal)
{
    MacroFigures f;
    f.goal = goal;
    f.eaten = mealfigures::whole(eatenTotal);
    f.remaining = mealfigures::left(goal, eatenTotal);
    // The ring is not capped: an eaten count of 150 against a goal of 100 gives a ring of 1.5, a
    // bar of 1 and over set to true.
    f.ring = goal > 0 ? double(f.eaten) / goal : 0.0;
    // A non-finite or negative ratio is reset to 0, so the view never receives NaN.
    if (!std::isfinite(f.ring) || f.ring < 0) f.ring = 0;
    f.bar = std::clamp(f.ring, 0.0, 1.0);
    f.over = qint64(goal) < f.eaten;
    return f;
}

QList<QDate> HomeScreenState::stripDays(const QDate &today)
{
    QList<QDate> days;
    // Returns kCount consecutive days, with today placed at position kTodayIndex.
    for (int i = 0; i < DateStripModel::kCount; ++i) days.append(today.addDays(i - DateStripModel::kTodayIndex));
    return days;
}

QString HomeScreenState::shortCaption(const QString &caption)
{
    // A last word after one or more blanks goes, with the blanks.
    int end = int(caption.size());
    int i = end;
    while (i > 0 && !caption.at(i - 1).isSpace()) --i;
    // A caption with a single word, or one that ends in a blank, stays as it is.
    if (i == 0 || i == end) return caption;
    int start = i;
    while (start > 0 && caption.at(start - 1).isSpace()) --start;
    // Blanks placed only before the last word, as in "  Protein", also leave the caption whole;
    // "Remaining protein" becomes "Remaining".
    if (start == 0) return caption;
    return caption.left(start);
}

QString HomeScreenState::weekdayKey(int weekday)
{
    static const char *const keys[] = {"days.monday", "days.tuesday", "days.wednesday", "days.thursday",
                                       "days.friday", "days.saturday", "days.sunday"};
    // A weekday outside 1..7 gives an empty key, and localizedWeekday then returns an empty string
    // without translating.
    if (weekday < 1 || weekday > 7) return {};
    return QString::fromLatin1(keys[weekday - 1]);
}

QString HomeScreenState::localizedWeekday(int weekday)
{
    const QString k = weekdayKey(weekday);
    return k.isEmpty() ? QString() : AppTranslations::tr(k);
}

// ---------------------------------------------------------------- life

HomeScreenState::HomeScreenState(QObject *parent)
    : QObject(parent),
      m_review(std::make_shared<ReviewService>(ReviewPrompt::instance())),
      m_hooks(defaultWelcomeHooks()),
      m_strip(new DateStripModel(this)),
      m_macroCards(new MacroCardsModel(this))
{
    // Both timers are single-shot and are rearmed explicitly: the welcome timer by
    // _scheduleWelcome and the midnight timer by recompute.
    m_welcomeTimer.setSingleShot(true);
    connect(&m_welcomeTimer, &QTimer::timeout, this, [this] { _tryShowWelcome(); });
    m_midnightTimer.setSingleShot(true);
    connect(&m_midnightTimer, &QTimer::timeout, this, &HomeScreenState::recompute);
    // A timer does not run while the device sleeps: look again on each return.
    connect(AppLifecycle::instance(), &AppLifecycle::resumed, this, &HomeScreenState::recompute);
    recompute();
}

void HomeScreenState::wire()
{
    // While QML builds the page, its figures are made ready before any view
    // shows them: what arrives after the view would animate in.
    if (m_building) {
        if (m_meals) m_initialPage = m_meals->currentPage();
        recompute();
        return;
    }
    // Earlier wires are dropped before new ones are made, so calling wire again never leaves a
    // signal connected twice.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    if (m_meals) {
        m_initialPage = m_meals->currentPage();
        // A day chosen is shown in the frame that answers the tap; a change of
        // the data in a step after the one that made it.
        m_wires << connect(m_meals, &MealsController::mealsChanged, this, &HomeScreenState::askRecompute)
                << connect(m_meals, &MealsController::selectedDateChanged, this, &HomeScreenState::recompute);
    }
    if (m_user) m_wires << connect(m_user, &UserController::profileChanged, this, &HomeScreenState::askRecompute);
    if (m_activities) {
        m_wires << connect(m_activities, &ActivityLogController::includeBurnedCaloriesChanged, this,
                           &HomeScreenState::askRecompute)
                << connect(m_activities, &ActivityLogController::fitnessActivitiesChanged, this,
                           &HomeScreenState::askRecompute);
    }
    // Logged lifts count in the budget as well.
    if (m_fitness)
        m_wires << connect(m_fitness, &FitnessController::workoutsChanged, this, &HomeScreenState::askRecompute);
    if (m_navigation)
        m_wires << connect(m_navigation, &NavigationController::homeSubTabChanged, this,
                           &HomeScreenState::homeSubTabChanged);
    recompute();
    emit wired();
    // This is emitted unconditionally so that QML rereads the sub-tab from whichever navigation
    // controller is now set.
    emit homeSubTabChanged();
}

HomeScreenState::~HomeScreenState() { m_welcomeTimer.stop(); }

HomeScreenState::WelcomeHooks HomeScreenState::defaultWelcomeHooks()
{
    // The guide is read when asked: it may be set after the hooks are made.
    WelcomeHooks h;
    // Every hook holds a QPointer and checks it before use, so a hook that runs after this object
    // is destroyed does nothing and falls back to its default.
    QPointer<HomeScreenState> self(this);
    h.shouldShowV2Welcome = [self]() -> std::optional<bool> {
        GuideController *guide = self ? self->m_guide.data() : nullptr;
        // Without a guide the v2 welcome is reported as known and not due, not as unknown.
        return guide ? guide->shouldShowV2Welcome() : std::optional<bool>(false);
    };
    h.shouldShowWelcome = [self]() -> QCoro::Task<bool> {
        QPointer<GuideController> guide = self ? self->m_guide.data() : nullptr;
        if (!guide) co_return false;
        auto due = guide->shouldShowWelcome();
        co_return co_await due;
    };
    h.showGuideWelcome = [self] {
        if (self && self->m_guide) self->m_guide->showGuideWelcome();
    };
    h.showNalvo2Welcome = [self] {
        if (self && self->m_guide) self->m_guide->showNalvo2Welcome();
    };
    // The moment fits only when the app is resumed, no route is pushed, and the first tab is
    // showing or there is no navigation controller.
    h.momentIsRight = [self] {
        if (AppLifecycle::instance()->state() != AppLifecycle::Resumed) return false;
        if (Navigator::instance()->depth() != 0) return false; // a route covers the home page
        NavigationController *nav = self ? self->m_navigation.data() : nullptr;
        return !nav || nav->currentIndex() == 0;
    };
    return h;
}

bool HomeScreenState::showWatch() const
{
    // Without settings, or when the setting is missing, the watch stays hidden.
    return m_settings && m_settings->getSetting<bool>(QStringLiteral("showWatch")).value_or(false);
}

void HomeScreenState::start()
{
    // Only the first call has any effect, so the lifecycle connection and the review check happen
    // once.
    if (m_started) return;
    m_started = true;
    connect(AppLifecycle::instance(), &AppLifecycle::stateChanged, this, [this](AppLifecycle::State s) {
        if (s == AppLifecycle::Resumed) onResumed();
    });
    _initializeReviewLogic();
    // showWatch is read only at this point; turning it on later does not connect the step refresh
    // to date changes.
    if (showWatch()) {
        _updateHealthData();
        if (m_meals)
            connect(m_meals, &MealsController::selectedDateChanged, this, &HomeScreenState::onSelectedDateForSteps);
    }
}

void HomeScreenState::firstFrame()
{
    // The welcome is armed at most once, however many frames follow.
    if (m_welcomeArmTried) return;
    m_welcomeArmTried = true;
    _armGuideWelcome();
}

void HomeScreenState::onResumed()
{
    // A pending welcome restarts with a fresh retry count and the first delay after each return to
    // the foreground.
    if (m_settings && m_settings->isWatchEnabled()) _updateHealthData();
    if (m_welcomeArmed) {
        m_welcomeTries = 0;
        _scheduleWelcome(kWelcomeFirstDelayMs);
    }
}

void HomeScreenState::onSelectedDateForSteps()
{
    if (!showWatch() || !m_meals || !m_fitness) return;
    // The selected date is expected in year-month-day form; any other shape is ignored, and
    // non-numbers yield an invalid date that is skipped.
    const QStringList parts = m_meals->selectedDate().split(QLatin1Char('-'));
    if (parts.size() != 3) return;
    const QDate date(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
    // The day's steps land in the service's cache; the health tab reads them there.
    if (date.isValid() && m_fitness->healthService()) m_fitness->healthService()->getStepsForDate(date);
}

QCoro::Task<void> HomeScreenState::_initializeReviewLogic()
{
    // The shared_ptr copy keeps the service alive across both awaits, even if this object goes
    // away in between.
    const std::shared_ptr<ReviewService> review = m_review;
    if (!review) co_return;
    qCInfo(lcUi).noquote() << QString::fromLatin1("HomeScreen: Initializing review logic");
    auto recordFirstView = review->recordFirstView();
    co_await recordFirstView;
    qCInfo(lcUi).noquote() << QString::fromLatin1("HomeScreen: First view recorded");
    auto checkAndRequestReview = review->checkAndRequestReview();
    co_await checkAndRequestReview;
    qCInfo(lcUi).noquote() << QString::fromLatin1("HomeScreen: Review check completed");
}

QCoro::Task<void> HomeScreenState::_updateHealthData()
{
    // m_healthRunning stops overlapping refreshes; the flag is cleared through self, since this
    // may be destroyed during the await.
    if (m_healthRunning || !showWatch()) co_return;
    QPointer<HomeScreenState> self(this);
    m_healthRunning = true;
    HealthService *health = m_fitness ? m_fitness->healthService() : nullptr;
    try {
        if (health) {
            auto write = health->updateHealthData();
            co_await write;
        }
    } catch (const std::exception &e) {
        if (self) self->m_healthRunning = false;
        CrashReporter::recordError(QString::fromLatin1("Health refresh failed: ") + QString::fromUtf8(e.what()), QString(),
                                   false);
        co_return;
    }
    if (self) self->m_healthRunning = false;
}

// ---------------------------------------------------------------- welcome

QCoro::Task<void> HomeScreenState::_armGuideWelcome()
{
    QPointer<HomeScreenState> self(this);
    // Only a v2 answer that is known and false sends the check to the older welcome; an unknown or
    // true answer arms the welcome directly.
    const std::optional<bool> v2 = m_hooks.shouldShowV2Welcome();
    if (v2.has_value() && !*v2) {
        auto shouldShowWelcome = m_hooks.shouldShowWelcome();
        const bool due = co_await shouldShowWelcome;
        // If the older welcome is not due, the welcome is never armed and no timer starts.
        if (!self || !due) co_return;
    }
    if (!self) co_return;
    m_welcomeArmed = true;
    m_welcomeTries = 0;
    _scheduleWelcome(kWelcomeFirstDelayMs);
}

void HomeScreenState::_scheduleWelcome(int delayMs)
{
    m_welcomeTimer.stop();
    // Stops any earlier countdown first, so only one try is ever pending; the due time is also
    // stored as an absolute clock value.
    m_welcomeDueAtMs = Clock::nowMs() + delayMs;
    m_welcomeTimer.start(delayMs);
}

void HomeScreenState::_cancelWelcome()
{
    m_welcomeTimer.stop();
    m_welcomeDueAtMs = 0;
}

void HomeScreenState::firePendingWelcomeTry()
{
    // Does nothing unless a try is waiting; otherwise it runs that try now instead of after the
    // delay.
    if (!m_welcomeTimer.isActive()) return;
    m_welcomeTimer.stop();
    _tryShowWelcome();
}

QCoro::Task<void> HomeScreenState::_tryShowWelcome()
{
    if (!m_welcomeArmed) co_return;
    QPointer<HomeScreenState> self(this);
    if (m_hooks.momentIsRight()) {
        auto shouldShowWelcome = m_hooks.shouldShowWelcome();
        const bool due = co_await shouldShowWelcome;
        if (!self) co_return;
        if (due) {
            // Armed is checked again after the await, because another try may have shown or
            // cancelled the welcome in the meantime.
            if (self->m_welcomeArmed) {
                self->m_welcomeArmed = false;
                self->_cancelWelcome();
                self->m_hooks.showGuideWelcome();
            }
            co_return;
        }
        // The guide welcome takes priority; the v2 welcome is considered only when the guide one
        // is not due, and an unknown answer falls through to a retry.
        const std::optional<bool> v2 = self->m_hooks.shouldShowV2Welcome();
        if (v2.has_value()) {
            self->m_welcomeArmed = false;
            self->_cancelWelcome();
            if (*v2) self->m_hooks.showNalvo2Welcome();
            co_return;
        }
    }
    // Not now, or not yet known: try again a little later, a bounded number of times.
    if (self->m_welcomeTries < kWelcomeMaxRetries) {
        ++self->m_welcomeTries;
        self->_scheduleWelcome(kWelcomeRetryDelayMs);
    }
}

// ---------------------------------------------------------------- figures

double HomeScreenState::burnedFor(const QString &dayKey) const
{
    // Burned calories add to the budget only when the activity setting includes them and both
    // controllers are set; otherwise they count as 0.
    if (!m_activities || !m_activities->includeBurnedCalories() || !m_fitness) return 0;
    return m_fitness->getCaloriesBurnedForDate(dayKey);
}

QString HomeScreenState::streakText() const
{
    return m_streak == MealsController::kStreakUnknown ? QString::fromUtf8("—") : QString::number(m_streak);
}

void HomeScreenState::recompute()
{
    m_recomputeSoon.drop();
    m_selectedDate = m_meals ? m_meals->selectedDate() : dayKey(Clock::today());
    const bool hasProfile = m_user && m_user->userModel().has_value();
    // The card uses a goal of 0 without a profile, which gives an empty ring, while the strip uses
    // kStripGoalWithoutProfile so that its rings can still fill.
    const double goal = hasProfile ? m_user->userModel()->dailyCalories : 0;
    const double stripGoal = hasProfile ? m_user->userModel()->dailyCalories : kStripGoalWithoutProfile;
    const auto eatenOf = [this](const QString &d) { return m_meals ? m_meals->getTotalDailyCalories(d) : 0.0; };

    m_streak = m_meals ? m_meals->streakCalc() : 0;
    m_card = calorieFigures(eatenOf(m_selectedDate), goal, burnedFor(m_selectedDate));

    // Activity calories also raise the macro goals through profileMacros, alongside the calorie
    // budget.
    const int activityBurned = m_activities && m_activities->includeBurnedCalories()
                                   ? m_activities->getTotalCaloriesBurnedForDate(m_selectedDate)
                                   : 0;
    const nutrition::Macros goals =
        m_user ? nutrition::profileMacros(m_user->userModel(), activityBurned) : nutrition::Macros{};
    m_macros = {macroFigures(goals.protein, m_meals ? m_meals->getTotalDailyProtein(m_selectedDate) : 0),
                macroFigures(goals.carbs, m_meals ? m_meals->getTotalDailyCarbs(m_selectedDate) : 0),
                macroFigures(goals.fat, m_meals ? m_meals->getTotalDailyFat(m_selectedDate) : 0)};
    m_macroCards->setFigures(m_macros);

    const QDate today = Clock::today();
    QList<DateStripModel::Entry> entries;
    for (const QDate &d : stripDays(today)) {
        DateStripModel::Entry e;
        e.date = d;
        e.dayKey = dayKey(d);
        e.isToday = d == today;
        e.isSelected = e.dayKey == m_selectedDate;
        e.figures = calorieFigures(eatenOf(e.dayKey), stripGoal, burnedFor(e.dayKey));
        entries.append(e);
    }
    m_strip->setEntries(std::move(entries));
    // The midnight timer is rearmed on every pass, so the strip moves to the new day even if no
    // data changes.
    armMidnightTimer();
    emit figuresChanged();
}

void HomeScreenState::armMidnightTimer()
{
    const QDateTime now = Clock::now();
    const QDateTime next = now.date().addDays(1).startOfDay(Clock::zone());
    // A second past the turn, so the clock has surely moved to the new day.
    const qint64 ms = std::clamp<qint64>(now.msecsTo(next) + 1000, 1000, 25 * 3600 * 1000);
    m_midnightTimer.start(static_cast<int>(ms));
}

int HomeScreenState::homeSubTab() const { return m_navigation ? m_navigation->homeSubTab() : 0; }

QObject *HomeScreenState::homeSubTabsKey() const { return m_navigation ? m_navigation->homeSubTabsKey() : nullptr; }

void HomeScreenState::selectDay(const QString &dayKey)
{
    if (m_meals) m_meals->updateSelectedDate(dayKey);
}

void HomeScreenState::pageChanged(int page)
{
    if (m_meals) m_meals->updateCurrentPage(page);
}

void HomeScreenState::chooseSubTab(const QVariant &value)
{
    // Values that are invalid, null or not integers are ignored without haptics; a valid value is
    // passed to setHomeSubTab after a light haptic.
    if (!value.isValid() || value.isNull() || !m_navigation) return;
    bool ok = false;
    const int tab = value.toInt(&ok);
    if (!ok) return;
    Haptics::instance()->lightImpact();
    m_navigation->setHomeSubTab(tab);
}

// The home dashboard: ring values and colours, the figures of the selected
// day against the profile and burned calories, the welcome's try schedule,
// the meal row's swipe-delete, and the lists the screen scrolls as models
// that change rows in place (each under QAbstractItemModelTester), with the
// meals tab's per-row state kept across a change of another meal.

#include "AppRuntime.h"
#include "support/Registered.h"
#include "controllers/ActivityLogController.h"
#include "FoodlogFixture.h"

#include "controllers/FitnessController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "facility/AppLifecycle.h"
#include "facility/Navigator.h"
#include "screens/home/HomeScreenState.h"
#include "screens/home/MealListItemState.h"
#include "screens/home/MealListModel.h"
#include "screens/home/RecordedMealsState.h"
#include "screens/meals/MealDetailsScreenState.h"
#include "services/HealthService.h"
#include "translations/AppTranslations.h"
#include "widgets/kit/EmojiGlyphs.h"

#include <QAbstractItemModelTester>

namespace {

// "a b* c": meals a, b and c in that order, b with a second name.
QList<MealModel> mealsOf(const QString &spec)
{
    // Splits on spaces and skips empty pieces, so an empty spec gives no meals. A trailing '*'
    // gives the meal the name "changed" instead of "first" and is then stripped from the id, so "a
    // b*" yields {a, "first"} and {b, "changed"}. The same id with a different name is how the
    // tests call for a row that changes in place.
    QList<MealModel> out;
    for (QString id : spec.split(' ', Qt::SkipEmptyParts)) {
        MealModel m;
        m.name = id.endsWith('*') ? "changed" : "first";
        id.remove('*');
        m.id = id;
        out.append(m);
    }
    return out;
}

// Reads the ids back through MealIdRole in row order. Assertions on it therefore check the order
// the model shows, not the order of the list it was given.
QStringList idsOf(const MealListModel &model)
{
    QStringList ids;
    for (int i = 0; i < model.rowCount(); ++i) ids << model.data(model.index(i), MealListModel::MealIdRole).toString();
    return ids;
}

// Counts what a model announced, to tell a change in place from a rebuild.
struct Announced {
    // Each spy connects when the struct is built and counts only signals emitted after that. The
    // tests build it right before the change under test, so filling the model beforehand is not
    // counted.
    QSignalSpy inserted, removed, moved, changed, reset;
    explicit Announced(QAbstractItemModel *m)
        : inserted(m, &QAbstractItemModel::rowsInserted), removed(m, &QAbstractItemModel::rowsRemoved),
          moved(m, &QAbstractItemModel::rowsMoved), changed(m, &QAbstractItemModel::dataChanged),
          reset(m, &QAbstractItemModel::modelReset)
    {
    }
};

// Builds strip entries for the days HomeScreenState::stripDays lists for `today`, marking which
// one is today and which one is selected. This feeds DateStripModel directly, without a
// HomeScreenState in between.
QList<DateStripModel::Entry> stripFrom(const QDate &today, const QDate &selected)
{
    QList<DateStripModel::Entry> entries;
    for (const QDate &d : HomeScreenState::stripDays(today)) {
        DateStripModel::Entry e;
        e.date = d;
        e.dayKey = dayKey(d);
        e.isToday = d == today;
        e.isSelected = d == selected;
        entries.append(e);
    }
    return entries;
}

} // namespace

// Records what the home screen asks of the guide and the health service.
struct RecordingGuide : GuideController {
    using GuideController::GuideController;
    // Names of the overridden calls, in the order they happened; welcomeAsksTheGuide compares
    // whole sequences, so order and repeats matter.
    QStringList calls;
    // The answer shouldShowV2Welcome gives. It starts as true and a test sets it to false to take
    // the other branch.
    std::optional<bool> v2 = true;
    QCoro::Task<bool> shouldShowWelcome() override
    {
        calls << "shouldShowWelcome";
        // Always answers that the guide welcome is not due, so with this recorder the version-2
        // branch is the one that can be shown.
        co_return false;
    }
    std::optional<bool> shouldShowV2Welcome() const override
    {
        // The override is const but has to record the call, hence the const_cast to append to
        // `calls`.
        const_cast<RecordingGuide *>(this)->calls << "shouldShowV2Welcome";
        return v2;
    }
    QCoro::Task<void> showGuideWelcome() override
    {
        calls << "showGuideWelcome";
        co_return;
    }
    QCoro::Task<void> showNalvo2Welcome() override
    {
        calls << "showNalvo2Welcome";
        co_return;
    }
};

struct RecordingHealth : HealthService {
    // `updates` counts updateHealthData calls. `stepDays` keeps every date asked for, in order,
    // and each ask answers 0 steps.
    int updates = 0;
    QList<QDate> stepDays;
    QCoro::Task<void> updateHealthData() override
    {
        ++updates;
        co_return;
    }
    QCoro::Task<int> getStepsForDate(const QDate &date) override
    {
        stepDays << date;
        co_return 0;
    }
};

class HomeTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;

    // Builds a time on day `d` at `hour` in the clock's zone. Meals and activities placed with it
    // therefore fall on the dayKey of `d`, as long as the hour is between 0 and 23.
    QDateTime at(const QDate &d, int hour = 12) { return QDateTime(d, QTime(hour, 0), Clock::zone()); }

private slots:
    void init()
    {
        f.open();
        // The zone is set before the fixed time, so later helpers reading Clock::zone() agree with
        // the clock. Fixing it at noon leaves room for the hours tests use on the same day.
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")));
    }
    // Closes the fixture after every test function, so each one starts from its own store.
    void cleanup() { f.close(); }

    void calorieRing_data()
    {
        QTest::addColumn<double>("eaten");
        QTest::addColumn<double>("goal");
        QTest::addColumn<double>("burned");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<double>("ring");
        QTest::addColumn<bool>("over");
        // The budget is goal plus burned: 2000 + 300 = 2300. Remaining is 2300 − 2200 = 100, and
        // the ring is the unclamped share 2200/2300 ≈ 0.9565, since it is below 1.
        QTest::newRow("burned counts, under") << 2200.0 << 2000.0 << 300.0 << qint64(100) << 2200.0 / 2300 << false;
        // 2400 against a budget of 2300 leaves −100. The ring stops at 1.0 and the over flag turns
        // on.
        QTest::newRow("burned counts, over") << 2400.0 << 2000.0 << 300.0 << qint64(-100) << 1.0 << true;
        // Eating exactly the budget leaves 0 and fills the ring, yet `over` stays false: it needs
        // remaining below zero.
        QTest::newRow("exactly the budget") << 2300.0 << 2000.0 << 300.0 << qint64(0) << 1.0 << false;
        // Without burned calories the budget is the goal alone, so 2000 − 2200 = −200.
        QTest::newRow("burned off") << 2200.0 << 2000.0 << 0.0 << qint64(-200) << 1.0 << true;
        QTest::newRow("nothing eaten") << 0.0 << 2000.0 << 0.0 << qint64(2000) << 0.0 << false;
        // A budget of 0 gives a ring of 0 instead of a division by zero. Anything eaten still
        // counts as over.
        QTest::newRow("no profile: card goal 0") << 500.0 << 0.0 << 0.0 << qint64(-500) << 0.0 << true;
        // The budget is only the 300 burned, so 300 − 500 = −200, and 500/300 is clamped to a full
        // ring.
        QTest::newRow("no profile, burned") << 500.0 << 0.0 << 300.0 << qint64(-200) << 1.0 << true;
        // A negative budget of −100 gives −100 − 500 = −600 and a ring of 0, the same as an empty
        // budget.
        QTest::newRow("negative goal") << 500.0 << -100.0 << 0.0 << qint64(-600) << 0.0 << true;
        // The eaten figure is rounded first: 199.5 becomes 200. That gives remaining 800 and ring
        // 200/1000 = 0.2.
        QTest::newRow("eaten rounds half up") << 199.5 << 1000.0 << 0.0 << qint64(800) << 0.2 << false;
        // Burned 0.5 makes the budget 1000.5. Remaining is 1000.5 − 100 = 900.5, rounded to 901,
        // while the ring divides by the unrounded 1000.5.
        QTest::newRow("real burned rounds") << 100.0 << 1000.0 << 0.5 << qint64(901) << 100.0 / 1000.5 << false;
    }
    void calorieRing()
    {
        QFETCH(double, eaten);
        QFETCH(double, goal);
        QFETCH(double, burned);
        QFETCH(qint64, remaining);
        QFETCH(double, ring);
        QFETCH(bool, over);
        const CalorieFigures c = HomeScreenState::calorieFigures(eaten, goal, burned);
        QCOMPARE(c.remaining, remaining);
        // Checked separately because the zero and negative budgets are where a plain quotient
        // would turn into inf or NaN.
        QVERIFY(std::isfinite(c.ring));
        // A tolerance instead of QCOMPARE because the ring is a quotient. The message prints the
        // actual value when the check fails.
        QVERIFY2(qAbs(c.ring - ring) < 1e-9, qPrintable(QString::number(c.ring)));
        QCOMPARE(c.over, over);
    }

    void macroRing_data()
    {
        QTest::addColumn<int>("goal");
        QTest::addColumn<double>("eaten");
        QTest::addColumn<qint64>("remaining");
        QTest::addColumn<double>("ring");
        QTest::addColumn<double>("bar");
        QTest::addColumn<bool>("over");
        // 75.4 rounds to 75, so remaining is 150 − 75 = 75. The ring is 75/150 = 0.5, which shows
        // the share is taken from the rounded figure (75.4/150 would be about 0.503).
        QTest::newRow("under") << 150 << 75.4 << qint64(75) << 0.5 << 0.5 << false;
        // Unlike the calorie ring, the macro ring keeps 1.12. Only the bar is clamped to 1.0.
        QTest::newRow("over the goal") << 100 << 112.0 << qint64(-12) << 1.12 << 1.0 << true;
        // 99.5 rounds to 100: the goal is met exactly, so the ring and bar are full but the macro
        // is not over.
        QTest::newRow("at the goal") << 100 << 99.5 << qint64(0) << 1.0 << 1.0 << false;
        QTest::newRow("goal 0, nothing eaten") << 0 << 0.0 << qint64(0) << 0.0 << 0.0 << false;
        // With a goal of 0 both shares stay at 0, and any amount eaten is over, with remaining
        // −20.
        QTest::newRow("goal 0, eaten") << 0 << 20.0 << qint64(-20) << 0.0 << 0.0 << true;
        // A negative goal is reported as over even when nothing was eaten, since remaining is −5.
        QTest::newRow("negative goal") << -5 << 0.0 << qint64(-5) << 0.0 << 0.0 << true;
    }
    void macroRing()
    {
        QFETCH(int, goal);
        QFETCH(double, eaten);
        QFETCH(qint64, remaining);
        QFETCH(double, ring);
        QFETCH(double, bar);
        QFETCH(bool, over);
        const MacroFigures m = HomeScreenState::macroFigures(goal, eaten);
        QCOMPARE(m.remaining, remaining);
        QVERIFY(qAbs(m.ring - ring) < 1e-9);
        QVERIFY(qAbs(m.bar - bar) < 1e-9);
        QCOMPARE(m.over, over);
    }

    void shortCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        // All words but the last are kept. The same rule applies to the Arabic caption, which
        // keeps its first word.
        QTest::newRow("english") << "Remaining protein" << "Remaining";
        QTest::newRow("arabic") << "البروتين المتبقي" << "البروتين";
        QTest::newRow("one word") << "Protein" << "Protein";
        // The blanks before the dropped word go with it, so no trailing spaces are left.
        QTest::newRow("several blanks") << "Remaining   fat" << "Remaining";
        QTest::newRow("three words") << "Remaining carbs today" << "Remaining carbs";
        // Leading blanks do not count as a split point: "  Fat" has a single word and comes back
        // unchanged, blanks included.
        QTest::newRow("leading blanks only") << "  Fat" << "  Fat";
        QTest::newRow("empty") << "" << "";
    }
    void shortCaption()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        QCOMPARE(HomeScreenState::shortCaption(caption), expected);
    }

    void weekdays()
    {
        // Day numbers run 1 = Monday to 7 = Sunday. localizedWeekday gives an empty string outside
        // 1..7, and within that range it gives translated text rather than the raw key.
        QCOMPARE(HomeScreenState::weekdayKey(1), QString("days.monday"));
        QCOMPARE(HomeScreenState::weekdayKey(7), QString("days.sunday"));
        QCOMPARE(HomeScreenState::localizedWeekday(0), QString());
        QCOMPARE(HomeScreenState::localizedWeekday(8), QString());
        QVERIFY(!HomeScreenState::localizedWeekday(3).isEmpty());
        QVERIFY(HomeScreenState::localizedWeekday(3) != QString("days.wednesday"));
    }

    // The dashboard against a loaded profile (goal 2000) and 300 burned.
    void dashboardFigures_data()
    {
        QTest::addColumn<bool>("includeBurned");
        QTest::addColumn<double>("eaten");
        QTest::addColumn<int>("remaining");
        QTest::addColumn<double>("ring");
        QTest::addColumn<bool>("over");
        // With the flag on the budget is 2000 + 300 = 2300. With it off, the same 2200 eaten
        // leaves 2000 − 2200 = −200 and a full, over ring.
        QTest::newRow("flag on, under") << true << 2200.0 << 100 << 2200.0 / 2300 << false;
        QTest::newRow("flag on, over") << true << 2400.0 << -100 << 1.0 << true;
        QTest::newRow("flag off") << false << 2200.0 << -200 << 1.0 << true;
    }
    void dashboardFigures()
    {
        QFETCH(bool, includeBurned);
        QFETCH(double, eaten);
        QFETCH(int, remaining);
        QFETCH(double, ring);
        QFETCH(bool, over);

        // The profile sets a daily goal of 2000 calories and 100 g of protein; those are the
        // figures the dashboard measures against.
        f.uid = f.signUp("sara@example.com");
        UserModel profile;
        profile.userId = f.uid;
        profile.name = "Sara";
        profile.createdAt = Clock::now();
        profile.isOnboarded = true;
        profile.dailyCalories = 2000;
        profile.dailyProtein = 100;
        f.put("users/" + f.uid, profile.toFirestore());
        // Registers the user-side controllers. The returned struct gives the user controller and
        // the activities controller, which holds the burned-calories flag.
        const AppRuntime::UserControllers users = AppRuntime::registerUserControllers();
        auto *user = users.user;
        auto *meals = f.startMeals();
        // The health service is registered before registered::fitness is called, because the
        // fitness controller is built from that registered instance.
        Registry::put(new HealthService);
        auto *fitness = registered::fitness(Registry::find<HealthService>());
        // The profile reaches the user controller asynchronously. Reading figures before it
        // arrives would use an empty goal.
        QTRY_VERIFY(user->userModel().has_value());
        // The flag toggle is a coroutine, so it is awaited: the state must see the flag before its
        // first figures are read.
        QCoro::waitFor(users.activities->toggleBurnedCalories(includeBurned));

        const QDate today = Clock::today();
        ActivityModel walk;
        walk.userId = f.uid;
        walk.date = dayKey(today);
        walk.timestamp = at(today, 7);
        walk.name = "Walk";
        walk.activityType = "walking";
        walk.caloriesBurned = 300;
        f.put("fitness_activities/walk", walk.toFirestore());
        // Waits until the fitness controller counts the walk. Without this the budget could be
        // read as 2000 instead of 2300.
        QTRY_COMPARE(fitness->getCaloriesBurnedForDate(dayKey(today)), 300.0);

        // Lunch carries half of `eaten`, dinner a quarter with a sixth argument of 2. The day adds
        // up to `eaten` (for example 1100 + 2 × 550 = 2200) only if that argument makes the dinner
        // count twice.
        f.put("meals/m1", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", eaten / 2, at(today, 13)));
        f.put("meals/m2", FoodlogFixture::meal(f.uid, dayKey(today), "dinner", eaten / 4, at(today, 19), 2));
        QTRY_COMPARE(meals->allMeals().size(), 2);

        HomeScreenState state;
        state.setUser(user);
        state.setActivities(users.activities);
        state.setMeals(meals);
        state.setFitness(fitness);
        // With no day chosen, the state starts on today's key.
        QCOMPARE(state.selectedDate(), dayKey(today));
        QCOMPARE(state.eaten(), int(eaten));
        QCOMPARE(state.remaining(), remaining);
        QVERIFY(qAbs(state.calorieRing() - ring) < 1e-9);
        QCOMPARE(state.calorieOver(), over);

        // Today's strip entry shows the same ring and colour; the others none.
        DateStripModel *strip = state.dateStrip();
        // 34 rows: 30 days back, today and 3 days ahead. Today therefore sits at row 30, and row
        // 31 is tomorrow.
        QCOMPARE(strip->rowCount(), 34);
        const QModelIndex todayRow = strip->index(DateStripModel::kTodayIndex);
        QCOMPARE(strip->data(todayRow, DateStripModel::LabelKeyRole).toString(), QString("home.today"));
        QVERIFY(qAbs(strip->data(todayRow, DateStripModel::RatioRole).toDouble() - ring) < 1e-9);
        QCOMPARE(strip->data(todayRow, DateStripModel::OverRole).toBool(), over);
        QVERIFY(strip->data(todayRow, DateStripModel::ShowRingRole).toBool());
        // The day after today shows no ring.
        QVERIFY(!strip->data(strip->index(31), DateStripModel::ShowRingRole).toBool());

        // Protein: goal 100 (plus burned share when on) against eaten/20.
        const MacroFigures protein = state.macroCards().at(0);
        QCOMPARE(protein.eaten, qint64(eaten / 20));

        // Tapping yesterday moves the whole log; the empty selected day shows the outline.
        QSignalSpy changed(&state, &HomeScreenState::figuresChanged);
        // Selecting a day is passed on to the meals controller at once. The QCOMPARE right after
        // it needs no wait.
        state.selectDay(dayKey(today.addDays(-1)));
        QCOMPARE(meals->selectedDate(), dayKey(today.addDays(-1)));
        // At least one emission, since a day change may refresh the figures more than once.
        QVERIFY(changed.count() >= 1);
        QCOMPARE(state.eaten(), 0);
        const QModelIndex yesterday = strip->index(DateStripModel::kTodayIndex - 1);
        QVERIFY(strip->data(yesterday, DateStripModel::IsSelectedRole).toBool());
        QVERIFY(strip->data(yesterday, DateStripModel::ShowOutlineRole).toBool());
        // 700 is the bold step of the usual 100–900 weight scale, used for the selected day's
        // label.
        QCOMPARE(strip->data(yesterday, DateStripModel::LabelWeightRole).toInt(), 700);
    }

    void withoutProfile()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        const QDate today = Clock::today();
        f.put("meals/m1", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 500, at(today)));
        QTRY_COMPARE(meals->allMeals().size(), 1);
        HomeScreenState state;
        state.setMeals(meals);
        // With no user controller the goal is 0: remaining is −500 and the header ring shows 0.
        QCOMPARE(state.remaining(), -500);
        QCOMPARE(state.calorieRing(), 0.0);
        const QModelIndex todayRow = state.dateStrip()->index(DateStripModel::kTodayIndex);
        // 0.25 is 500 against 2000: without a profile, the strip's ring uses a budget of 2000
        // while the header's ring stays at 0, and the strip does not mark the day as over.
        QCOMPARE(state.dateStrip()->data(todayRow, DateStripModel::RatioRole).toDouble(), 0.25);
        QVERIFY(!state.dateStrip()->data(todayRow, DateStripModel::OverRole).toBool());
    }

    // Left open over midnight: the strip's today moves on when the app
    // returns to the front, and a timer waits for the turn meanwhile.
    void stripFollowsTheDayTurn()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        // Thirty seconds before midnight. Advancing 60 s below puts the clock 30 s into the next
        // day.
        Clock::setFixed(QDateTime(QDate(2026, 3, 1), QTime(23, 59, 30), Clock::zone()));
        HomeScreenState state;
        state.setMeals(meals);
        const auto todayKey = [&] {
            return state.dateStrip()
                ->data(state.dateStrip()->index(DateStripModel::kTodayIndex), DateStripModel::DayKeyRole)
                .toString();
        };
        QCOMPARE(todayKey(), QString("2026-03-01"));
        Clock::advance(60 * 1000);
        // A pause followed by a resume makes the strip recompute today; the comparison right after
        // the resume shows this happens without waiting.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QCOMPARE(todayKey(), QString("2026-03-02"));
    }

    // The welcome: first try 1800 ms after arming, then up to 30 more one
    // second apart while the moment is wrong or the answer unknown.
    void welcomeSchedule()
    {
        HomeScreenState state;
        bool moment = false;
        // Starts with no answer, which counts as unknown and keeps the tries going.
        std::optional<bool> v2; // undetermined
        bool guideDue = false;
        int guideShown = 0, v2Shown = 0;
        HomeScreenState::WelcomeHooks hooks;
        hooks.shouldShowV2Welcome = [&] { return v2; };
        hooks.shouldShowWelcome = [&]() -> QCoro::Task<bool> { co_return guideDue; };
        hooks.showGuideWelcome = [&] { ++guideShown; };
        hooks.showNalvo2Welcome = [&] { ++v2Shown; };
        hooks.momentIsRight = [&] { return moment; };
        state.setWelcomeHooks(hooks);

        const qint64 t0 = Clock::nowMs();
        state.firstFrame();
        QTRY_VERIFY(state.welcomeArmed());
        QVERIFY(state.welcomePending());
        // Arming is asynchronous, hence the QTRY above. Once armed, the first try is due 1800 ms
        // after the clock time read just before firstFrame.
        QCOMPARE(state.welcomeDueAtMs(), t0 + 1800);

        // The moment is wrong 31 times: the tries end, still armed.
        for (int i = 1; i <= 30; ++i) {
            // Moves the fixed clock to the due time before firing, so the next due time is
            // measured from that moment, one second later.
            Clock::setFixed(QDateTime::fromMSecsSinceEpoch(state.welcomeDueAtMs(), Clock::zone()));
            state.firePendingWelcomeTry();
            QCOMPARE(state.welcomeTries(), i);
            QVERIFY(state.welcomePending());
            QCOMPARE(state.welcomeDueAtMs(), Clock::nowMs() + 1000);
        }
        state.firePendingWelcomeTry();
        QVERIFY(!state.welcomePending());
        QVERIFY(state.welcomeArmed());
        QCOMPARE(state.welcomeTries(), 30);

        // Arming happens once per state.
        state.firstFrame();
        QVERIFY(!state.welcomePending());

        // A return to the foreground starts over after 1800 ms.
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QVERIFY(!state.welcomePending()); // only once the state observes the lifecycle
        // start() subscribes the state to the lifecycle, so only the resume after this call
        // schedules a fresh round.
        state.start();
        AppLifecycle::instance()->setState(AppLifecycle::Paused);
        AppLifecycle::instance()->setState(AppLifecycle::Resumed);
        QVERIFY(state.welcomePending());
        // A fresh round resets the try count to 0 and the first delay to 1800 ms.
        QCOMPARE(state.welcomeTries(), 0);
        QCOMPARE(state.welcomeDueAtMs(), Clock::nowMs() + 1800);

        // Right moment, but the profile is not loaded yet: keep trying.
        moment = true;
        // The moment is right but the version-2 answer is still unknown. The try is counted and
        // another is scheduled; QTRY is needed because the try awaits the coroutine hook.
        state.firePendingWelcomeTry();
        QTRY_COMPARE(state.welcomeTries(), 1);
        QVERIFY(state.welcomePending());

        // Known now: the version-2 welcome is shown once and the tries end.
        v2 = true;
        // With v2 true and the guide welcome not due (guideDue is false), the version-2 welcome is
        // shown once and the state disarms.
        state.firePendingWelcomeTry();
        QTRY_COMPARE(v2Shown, 1);
        QVERIFY(!state.welcomeArmed());
        QVERIFY(!state.welcomePending());
        QCOMPARE(guideShown, 0);
    }

    void welcomeGuideWins()
    {
        HomeScreenState state;
        int guideShown = 0, v2Shown = 0;
        HomeScreenState::WelcomeHooks hooks;
        hooks.shouldShowV2Welcome = [] { return std::optional<bool>(true); };
        hooks.shouldShowWelcome = []() -> QCoro::Task<bool> { co_return true; };
        hooks.showGuideWelcome = [&] { ++guideShown; };
        hooks.showNalvo2Welcome = [&] { ++v2Shown; };
        hooks.momentIsRight = [] { return true; };
        state.setWelcomeHooks(hooks);
        state.firstFrame();
        QTRY_VERIFY(state.welcomePending());
        // Both answers are true, yet only the guide welcome is shown: it takes precedence over the
        // version-2 one.
        state.firePendingWelcomeTry();
        QTRY_COMPARE(guideShown, 1);
        QCOMPARE(v2Shown, 0);
        QVERIFY(!state.welcomeArmed());
    }

    void welcomeNotDue()
    {
        HomeScreenState state;
        HomeScreenState::WelcomeHooks hooks;
        // Both answers are false, so arming finds nothing to show and disarms without scheduling a
        // try. The QFAIL hooks would end the test if either welcome were shown.
        hooks.shouldShowV2Welcome = [] { return std::optional<bool>(false); };
        int asked = 0;
        hooks.shouldShowWelcome = [&asked]() -> QCoro::Task<bool> {
            ++asked;
            co_return false;
        };
        hooks.showGuideWelcome = [] { QFAIL("not due"); };
        hooks.showNalvo2Welcome = [] { QFAIL("not due"); };
        hooks.momentIsRight = [] { return true; };
        state.setWelcomeHooks(hooks);
        state.firstFrame();
        QTRY_COMPARE(asked, 1);
        runQueuedCalls(); // the arming has the answer
        QVERIFY(!state.welcomeArmed());
        QVERIFY(!state.welcomePending());
    }

    // The screen's welcome reaches the registered guide, and the stub guide
    // answers that no welcome is due.
    void welcomeAsksTheGuide()
    {
        // Registered under GuideController so that code looking up the base type finds the
        // recorder.
        auto *guide = Registry::put<GuideController>(new RecordingGuide(LightStore::instance(), nullptr));
        auto *recording = static_cast<RecordingGuide *>(guide);
        HomeScreenState state;
        // The state takes its guide from the "guide" property; defaultWelcomeHooks routes every
        // hook to it.
        state.setProperty("guide", QVariant::fromValue(guide));
        HomeScreenState::WelcomeHooks hooks = state.defaultWelcomeHooks();
        hooks.momentIsRight = [] { return true; };
        state.setWelcomeHooks(hooks);
        state.firstFrame();
        QTRY_VERIFY(state.welcomePending());
        state.firePendingWelcomeTry();
        // Arming asks about version 2 and then about the guide welcome. The try asks about version
        // 2 again and shows it, because the recorder's guide answer is false.
        QTRY_COMPARE(recording->calls, QStringList({"shouldShowV2Welcome", "shouldShowWelcome",
                                                    "shouldShowV2Welcome", "showNalvo2Welcome"}));

        recording->calls.clear();
        recording->v2 = false;
        HomeScreenState second;
        second.setProperty("guide", QVariant::fromValue(guide));
        // With the default hooks and both answers false, arming stops after two questions and
        // disarms. No try is made, so momentIsRight is never consulted.
        second.firstFrame();
        QTRY_COMPARE(recording->calls, QStringList({"shouldShowV2Welcome", "shouldShowWelcome"}));
        QVERIFY(!second.welcomeArmed());

        // The plain GuideController answers false to both questions.
        GuideController stub(LightStore::instance(), nullptr);
        QCOMPARE(stub.shouldShowV2Welcome(), std::optional<bool>(false));
        QVERIFY(!QCoro::waitFor(stub.shouldShowWelcome()));
    }

    // With the watch flag on, opening the screen refreshes the health data
    // and every change of the selected day asks for that day's steps.
    void healthCallsReachTheService()
    {
        f.uid = f.signUp("sara@example.com");
        // The settings document turns on the watch flag that the health calls depend on; the next
        // line waits until the controller has read it.
        f.put("settings/barcode", {{"showWatch", true}});
        auto *settings = Registry::put(new SettingsController);
        QTRY_VERIFY(settings->isWatchEnabled());
        AppRuntime::registerUserControllers();
        auto *meals = f.startMeals();
        // Registered under HealthService so the fitness controller built on the next line calls
        // into the recorder.
        auto *health = static_cast<RecordingHealth *>(Registry::put<HealthService>(new RecordingHealth));
        auto *fitness = registered::fitness(Registry::find<HealthService>());

        HomeScreenState state;
        state.setSettings(settings);
        state.setMeals(meals);
        state.setFitness(fitness);
        // start() refreshes the health data once.
        state.start();
        QTRY_COMPARE(health->updates, 1);
        const QDate yesterday = Clock::today().addDays(-1);
        state.selectDay(dayKey(yesterday));
        QCOMPARE(meals->selectedDate(), dayKey(yesterday));
        // The list must end up exactly {yesterday}. Start and the earlier selection of today did
        // not ask for steps; only the change of day did.
        QTRY_COMPARE(health->stepDays, QList<QDate>({yesterday}));

        // The plain HealthService answers 0 steps.
        HealthService stub;
        QCOMPARE(QCoro::waitFor(stub.getStepsForDate(yesterday)), 0);
    }

    // The swipe-delete waits for the write: a failure shows the error toast
    // and the row stays; a success removes the meal.
    void swipeDelete()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        AppToast::instance()->setHasOverlay(true);
        const QDate today = Clock::today();
        f.put("meals/m1", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 500, at(today)));
        QTRY_COMPARE(meals->lunchMeals().size(), 1);

        MealListItemState row;
        row.setStore(meals);
        row.setMeal(QVariant::fromValue(meals->lunchMeals().first()));
        QSignalSpy finished(&row, &MealListItemState::deleteFinished);
        // Only the next commit fails, so the first delete fails and the second one goes through.
        f.db->failNextCommit();
        // Declares the warning the failed delete logs. QTest fails the test if an announced
        // message is never emitted.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Error deleting meal: "));
        row.deleteMeal();
        QTRY_COMPARE(finished.count(), 1);
        // deleteFinished carries the outcome: false for the failed write.
        QCOMPARE(finished.at(0).at(0).toBool(), false);
        AppToast *toast = AppToast::instance();
        QCOMPARE(toast->entryCount(), 1);
        QCOMPARE(toast->data(toast->index(0), AppToast::TitleRole).toString(), AppTranslations::tr("common.error"));
        // The failed delete leaves the meal in the log.
        QCOMPARE(meals->lunchMeals().size(), 1);

        row.deleteMeal();
        QTRY_COMPARE(finished.count(), 2);
        QCOMPARE(finished.at(1).at(0).toBool(), true);
        // The meal leaves lunchMeals through the store's update, after the finished signal, hence
        // the QTRY.
        QTRY_COMPARE(meals->lunchMeals().size(), 0);
    }

    // A tap on a row opens the meal's page, whether or not its route name
    // was registered: never nothing.
    void rowOpensDetails()
    {
        Navigator *nav = Navigator::instance();
        const QUrl page(QString::fromLatin1(MealDetailsScreenState::source));
        MealModel m;
        m.id = "a";
        MealListItemState row;
        row.setMeal(QVariant::fromValue(m));
        // The first call comes before the route name is registered and must still push the details
        // page.
        row.openDetails();
        nav->registerRoute("meal-details", page);
        row.openDetails();
        // Each openDetails pushes one entry, both with the same page and the meal under "meal".
        QCOMPARE(nav->rowCount(), 2);
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(nav->data(nav->index(i), Navigator::SourceRole).toUrl(), page);
            QCOMPARE(nav->data(nav->index(i), Navigator::PropsRole).toMap().value("meal").value<MealModel>().id, "a");
        }
    }

    void rowFigures_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("look");
        QTest::newRow("processing") << "processing" << "processing";
        QTest::newRow("failed") << "failed" << "failed";
        // Only "processing" and "failed" have looks of their own. "pending" and any other status
        // look normal.
        QTest::newRow("pending looks completed") << "pending" << "normal";
        QTest::newRow("completed") << "completed" << "normal";
        QTest::newRow("anything else") << "queued" << "normal";
    }
    void rowFigures()
    {
        QFETCH(QString, status);
        QFETCH(QString, look);
        MealModel m;
        m.status = status;
        m.calories = records::Num::integer(150);
        m.protein = records::Num::real(10.25);
        m.quantity = records::Num::integer(2);
        MealListItemState row;
        row.setMeal(QVariant::fromValue(m));
        QCOMPARE(row.look(), look);
        // Figures are per quantity: 150 × 2 = 300 calories and 10.25 × 2 = 20.5 g of protein.
        QCOMPARE(row.calories(), qint64(300));
        QCOMPARE(row.protein(), qint64(21)); // 20.5 rounds away from zero
        // A meal without an emoji shows the plate.
        QCOMPARE(row.emoji(), QString("🍽️"));
    }

    // The texts of a day the views show from C++: a section's totals line and
    // a row's calories, in both languages; the sections follow a change of
    // language.
    void dayTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("calories");
        QTest::newRow("en") << QLocale(QLocale::English, QLocale::UnitedStates)
                            << "610 cal\n31 protein | 61 carbs | 15 fat" << "410 calories";
        QTest::newRow("ar") << QLocale(QLocale::Arabic, QLocale::SaudiArabia)
                            << "610 سعرة\n31 بروتين | 61 كارب | 15 دهون" << "410 سعرة";
    }
    void dayTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, summary);
        QFETCH(QString, calories);
        // Starts in the other language, so the change below is a real switch.
        const QLocale other = locale.language() == QLocale::English ? QLocale(QLocale::Arabic, QLocale::SaudiArabia)
                                                                     : QLocale(QLocale::English, QLocale::UnitedStates);
        AppTranslations::setCurrentLocale(other);
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        const QDate today = Clock::today();
        // 30.5 g of protein and 15.25 g of fat: the totals round half away from zero.
        f.put("meals/a", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 410, at(today, 13)));
        f.put("meals/b", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 200, at(today, 12)));
        QTRY_COMPARE(meals->allMeals().size(), 2);
        LanguageController language;
        RecordedMealsState tab;
        tab.setMeals(meals);
        tab.setLanguage(&language);
        MealSectionsModel *sections = tab.sections();
        const QModelIndex lunch = sections->index(sections->indexOfKey("lunch"));
        Announced announced(sections);
        AppTranslations::setCurrentLocale(locale);
        emit language.localeChanged();
        // One dataChanged for each of the four section headers.
        QCOMPARE(announced.changed.count(), 4); // every header's line is in the new language
        QCOMPARE(sections->data(lunch, MealSectionsModel::SummaryRole).toString(), summary);
        const MealListItemState *row = sections->mealsOf("lunch")->stateOf("a");
        QCOMPARE(row->caloriesText(row->calories()), calories);
        // Puts the locale back to Arabic so the tests that follow do not start in this row's
        // language.
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    }

    void addSheetOptions()
    {
        // Without the two flags the sheet offers four inputs; with both it offers five.
        QCOMPARE(RecordedMealsState::foodInputOptions(false, false).size(), 4);
        const auto all = RecordedMealsState::foodInputOptions(true, true);
        QCOMPARE(all.size(), 5);
        QStringList badged;
        for (const auto &o : all)
            if (o.betaBadge) badged << o.titleKey;
        // Only the barcode scan and the grocery search carry the beta badge.
        QCOMPARE(badged, QStringList({"meals.scanBarcode", "meals.searchGrocery"}));
        QVERIFY(!all.at(1).isCamera); // describe
        QVERIFY(all.at(3).isSearch && !all.at(3).isCamera);
        QVERIFY(all.at(4).isManualEntry);
        // With the second argument true, breakfast is relabelled iftar with a moon, lunch suhoor,
        // and dinner gets its own label key.
        QCOMPARE(RecordedMealsState::sectionLabel("breakfast", true), qMakePair(QString("meals.iftar"), QString("🌙")));
        QCOMPARE(RecordedMealsState::sectionLabel("lunch", true).first, QString("meals.suhoor"));
        QCOMPARE(RecordedMealsState::sectionLabel("dinner", true).first, QString("meals.dinnerLabel"));
    }

    // A section's meals: every kept meal keeps its row state; only the
    // changed row is signalled; nothing is rebuilt.
    void mealRows_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("inserted");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("moved");
        QTest::addColumn<int>("changed");
        QTest::newRow("first meals") << "" << "a b c" << 3 << 0 << 0 << 0;
        // The newest meal comes first, so one row is inserted at the top.
        QTest::newRow("newest on top") << "a b" << "n a b" << 1 << 0 << 0 << 0;
        QTest::newRow("one in the middle goes") << "a b c" << "a c" << 0 << 1 << 0 << 0;
        // b and c are adjacent, so they leave in a single rowsRemoved.
        QTest::newRow("a run goes") << "a b c d" << "a d" << 0 << 1 << 0 << 0;
        QTest::newRow("one changes") << "a b c" << "a b* c" << 0 << 0 << 0 << 1;
        QTest::newRow("one moves up and changes") << "a b c" << "c* a b" << 0 << 0 << 1 << 1;
        // Reversing three rows takes two moves and no change, since no name differs.
        QTest::newRow("reversed") << "a b c" << "c b a" << 0 << 0 << 2 << 0;
        // a and c are not adjacent, so they leave in two removals. e is inserted, d moves ahead of
        // b and changes its name.
        QTest::newRow("all at once") << "a b c d" << "e d* b" << 1 << 2 << 1 << 1;
        QTest::newRow("day emptied") << "a b" << "" << 0 << 1 << 0 << 0;
        // Another day: arriving meals take the places of those that leave.
        QTest::newRow("another day") << "a b" << "~c d e" << 1 << 0 << 0 << 2;
        // a's row takes d and is signalled as changed; b and c leave together in one removal.
        QTest::newRow("another, shorter day") << "a b c" << "~d" << 0 << 1 << 0 << 1;
    }
    void mealRows()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, inserted);
        QFETCH(int, removed);
        QFETCH(int, moved);
        QFETCH(int, changed);
        MealListModel model;
        // Fatal mode stops the test at the first signal that does not fit the model's rows.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
        model.setMeals(mealsOf(before));
        QHash<QString, QPointer<MealListItemState>> states;
        // QPointers to each row's state object, used later to see which ones survive and which are
        // deleted.
        for (const MealModel &m : mealsOf(before)) states.insert(m.id, model.stateOf(m.id));

        // A leading '~' marks a change of day. It is stripped before parsing and passed to
        // setMeals as its second argument.
        const bool anotherDay = after.startsWith('~');
        if (anotherDay) after.remove(0, 1);
        Announced announced(&model);
        model.setMeals(mealsOf(after), anotherDay);
        QCOMPARE(announced.inserted.count(), inserted);
        QCOMPARE(announced.removed.count(), removed);
        QCOMPARE(announced.moved.count(), moved);
        QCOMPARE(announced.changed.count(), changed);
        QCOMPARE(announced.reset.count(), 0);

        QStringList expected;
        for (const MealModel &m : mealsOf(after)) {
            expected << m.id;
            MealListItemState *state = model.stateOf(m.id);
            QVERIFY(state);
            QCOMPARE(state->mealId(), m.id);
            QCOMPARE(state->name(), m.name);
            QCOMPARE(model.data(model.index(expected.size() - 1), MealListModel::RowStateRole).value<QObject *>(), state);
            // A meal that stays keeps the very same state object, so per-row UI state survives the
            // update.
            if (states.contains(m.id)) QCOMPARE(state, states.value(m.id).data());
        }
        QCOMPARE(idsOf(model), expected);
        // Row states are released with deleteLater; running the deferred deletes now lets the
        // QPointers show which ones went.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (auto it = states.begin(); it != states.end(); ++it)
            QCOMPARE(it.value().isNull(), !expected.contains(it.key())); // a row's state leaves with it
    }

    // The strip: a change of the selected day signals the two days; a new day
    // drops the oldest day and adds one at the end.
    void dateStrip()
    {
        DateStripModel strip;
        QAbstractItemModelTester tester(&strip, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QDate today = Clock::today();
        strip.setEntries(stripFrom(today, today));
        QCOMPARE(strip.rowCount(), DateStripModel::kCount);

        Announced selection(&strip);
        // Moving the selection from today to yesterday changes two rows: the one losing the mark
        // and the one gaining it.
        strip.setEntries(stripFrom(today, today.addDays(-1)));
        QCOMPARE(selection.changed.count(), 2);
        QCOMPARE(selection.inserted.count() + selection.removed.count() + selection.reset.count(), 0);

        Announced nextDay(&strip);
        // The next day drops the oldest row at the start and appends one at the end, so the row
        // count stays at kCount.
        strip.setEntries(stripFrom(today.addDays(1), today.addDays(1)));
        QCOMPARE(nextDay.removed.count(), 1);
        QCOMPARE(nextDay.inserted.count(), 1);
        QCOMPARE(nextDay.moved.count() + nextDay.reset.count(), 0);
        QCOMPARE(strip.rowCount(), DateStripModel::kCount);
        QCOMPARE(strip.data(strip.index(DateStripModel::kTodayIndex), DateStripModel::DayKeyRole).toString(),
                 dayKey(today.addDays(1)));
    }

    void macroCards()
    {
        MacroCardsModel cards;
        QAbstractItemModelTester tester(&cards, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QList<MacroFigures> figures = {HomeScreenState::macroFigures(100, 20), HomeScreenState::macroFigures(200, 50),
                                       HomeScreenState::macroFigures(60, 10)};
        cards.setFigures(figures);
        QCOMPARE(cards.rowCount(), 3);
        Announced announced(&cards);
        // Only the second card changes: 200 − 80 = 120 remaining.
        figures[1] = HomeScreenState::macroFigures(200, 80);
        cards.setFigures(figures);
        QCOMPARE(announced.changed.count(), 1);
        QCOMPARE(announced.changed.at(0).at(0).value<QModelIndex>().row(), 1);
        QCOMPARE(cards.data(cards.index(1), MacroCardsModel::RemainingRole).toLongLong(), 120);
        QCOMPARE(announced.inserted.count() + announced.removed.count() + announced.reset.count(), 0);
    }

    // The app's start shows the recent days first and then reads the whole
    // history: the four sections stand in their order all along, never
    // leaving or coming back, and the day's rows stay.
    void sectionsAcrossHistoryLoad()
    {
        f.uid = f.signUp("sara@example.com");
        const QDate today = Clock::today();
        // Two breakfasts today; lunches yesterday and long ago.
        const QList<int> daysBack{0, 0, 1, 45, 90};
        for (int i = 0; i < daysBack.size(); ++i) {
            const QDate d = today.addDays(-daysBack[i]);
            f.put(QString("meals/m%1").arg(i), FoodlogFixture::meal(f.uid, dayKey(d), daysBack[i] ? "lunch" : "breakfast",
                                                                   100, at(d, 8 + i)));
        }
        auto *meals = f.startMeals();
        // Deferred before the tab is created, so the tab first sees only the recent days.
        meals->deferHistory();
        RecordedMealsState tab;
        tab.setMeals(meals);
        MealSectionsModel *sections = tab.sections();
        QAbstractItemModelTester tester(sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
        const QStringList order{"breakfast", "lunch", "dinner", "snack"};
        const auto keys = [sections] {
            QStringList out;
            for (int i = 0; i < sections->rowCount(); ++i)
                out << sections->data(sections->index(i), MealSectionsModel::MealTypeRole).toString();
            return out;
        };
        QCOMPARE(keys(), order);
        QTRY_COMPARE(sections->mealsOf("breakfast")->rowCount(), 2);
        Announced announced(sections);
        Announced breakfast(sections->mealsOf("breakfast"));
        // Loading the whole history must not insert, remove, move or reset any section. The
        // breakfast rows are not rebuilt either, though moves there are allowed.
        QTRY_VERIFY(meals->loadHistory());
        QTRY_COMPARE(meals->allMeals().size(), 5);
        QCOMPARE(keys(), order);
        QCOMPARE(announced.inserted.count() + announced.removed.count() + announced.moved.count() + announced.reset.count(), 0);
        QCOMPARE(breakfast.inserted.count() + breakfast.removed.count() + breakfast.reset.count(), 0);
    }

    // Another day in the strip: the rows of the day before take the new
    // day's meals in place (no row leaves, arrives or is rebuilt), and a
    // section of equal figures is not signalled at all.
    void dayChangeUpdatesRowsInPlace()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        const QDate today = Clock::today(), yesterday = today.addDays(-1);
        f.put("meals/t1", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 500, at(today, 13)));
        f.put("meals/t2", FoodlogFixture::meal(f.uid, dayKey(today), "lunch", 200, at(today, 12)));
        f.put("meals/y1", FoodlogFixture::meal(f.uid, dayKey(yesterday), "lunch", 400, at(yesterday, 13)));
        f.put("meals/y2", FoodlogFixture::meal(f.uid, dayKey(yesterday), "lunch", 300, at(yesterday, 12)));
        f.put("meals/b", FoodlogFixture::meal(f.uid, dayKey(today), "breakfast", 300, at(today, 8)));
        f.put("meals/yb", FoodlogFixture::meal(f.uid, dayKey(yesterday), "breakfast", 300, at(yesterday, 8)));
        QTRY_COMPARE(meals->allMeals().size(), 6);

        RecordedMealsState tab;
        tab.setMeals(meals);
        MealSectionsModel *sections = tab.sections();
        MealListModel *lunch = sections->mealsOf("lunch");
        QAbstractItemModelTester sectionsTester(sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
        QAbstractItemModelTester lunchTester(lunch, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // Newest first: t1 at 13:00 comes before t2 at 12:00.
        QCOMPARE(idsOf(*lunch), QStringList({"t1", "t2"}));

        Announced announcedSections(sections);
        Announced announcedLunch(lunch);
        // Yesterday's meals y1 and y2 take rows t1 and t2 in place, so there are exactly two
        // changes and no other signal.
        meals->updateSelectedDate(dayKey(yesterday));
        QCOMPARE(idsOf(*lunch), QStringList({"y1", "y2"}));
        QCOMPARE(lunch->stateOf("y1")->name(), meals->getMealsByDateAndType(dayKey(yesterday), "lunch").first().name);
        QCOMPARE(announcedLunch.changed.count(), 2);
        QCOMPARE(announcedLunch.inserted.count() + announcedLunch.removed.count() + announcedLunch.moved.count()
                     + announcedLunch.reset.count(),
                 0);
        // Both days hold 700 kcal of lunch and 300 of breakfast: the headers stay as they are.
        QCOMPARE(announcedSections.changed.count() + announcedSections.inserted.count() + announcedSections.removed.count()
                     + announcedSections.moved.count() + announcedSections.reset.count(),
                 0);
        QCOMPARE(sections->data(sections->index(sections->indexOfKey("lunch")), MealSectionsModel::CaloriesRole).toLongLong(),
                 700);
    }

    // The meals tab against the live log: a collapsed section, a row slid
    // aside and a delete awaiting its answer stay as they are while another
    // meal of the day finishes its analysis; the answer then deletes the meal.
    void rowStateSurvivesAnotherMeal()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        const QString day = dayKey(Clock::today());
        f.put("meals/a", FoodlogFixture::meal(f.uid, day, "lunch", 500, at(Clock::today(), 13)));
        QVariantMap analysing = FoodlogFixture::meal(f.uid, day, "lunch", 0, at(Clock::today(), 14));
        analysing.insert("status", "processing");
        f.put("meals/b", analysing);
        f.put("meals/c", FoodlogFixture::meal(f.uid, day, "breakfast", 300, at(Clock::today(), 8)));
        QTRY_COMPARE(meals->allMeals().size(), 3);

        RecordedMealsState tab;
        tab.setMeals(meals);
        MealSectionsModel *sections = tab.sections();
        QAbstractItemModelTester sectionsTester(sections, QAbstractItemModelTester::FailureReportingMode::Fatal);
        MealListModel *lunch = sections->mealsOf("lunch");
        QAbstractItemModelTester lunchTester(lunch, QAbstractItemModelTester::FailureReportingMode::Fatal);
        // b (14:00) is newer than a (13:00), so it comes first.
        QCOMPARE(idsOf(*lunch), QStringList({"b", "a"}));

        const int breakfastRow = sections->indexOfKey("breakfast");
        // Collapses breakfast, one of the three pieces of per-row state that must survive the
        // update below.
        sections->setExpanded(breakfastRow, false);
        QPointer<MealListItemState> a = lunch->stateOf("a");
        a->setSwiped(true);
        // Leaves a slid aside with its delete awaiting an answer.
        a->askDelete();

        QVariantMap done = FoodlogFixture::meal(f.uid, day, "lunch", 400, at(Clock::today(), 14));
        done.insert("status", "completed");
        // b is rewritten as completed with 400 calories. The lunch total becomes 500 + 400 = 900.
        f.put("meals/b", done);
        QTRY_COMPARE(lunch->stateOf("b")->look(), QString("normal"));
        QCOMPARE(sections->data(sections->index(sections->indexOfKey("lunch")), MealSectionsModel::CaloriesRole).toLongLong(),
                 900);

        QVERIFY(a);
        QCOMPARE(lunch->stateOf("a"), a.data());
        QVERIFY(a->swiped());
        QVERIFY(a->confirmingDelete());
        QVERIFY(!sections->data(sections->index(breakfastRow), MealSectionsModel::ExpandedRole).toBool());

        // Confirming the pending delete removes the meal from the store, and then its row.
        a->answerDelete(true);
        QTRY_VERIFY(f.read("meals/a").isEmpty());
        QTRY_COMPARE(idsOf(*lunch), QStringList({"b"}));
    }

    // Once the view is on screen, the emoji of the meals a tap on the strip
    // reaches (30 days back to 3 ahead) are drawn in idle time, and those of
    // a meal that arrives later: showing those days draws none. A day beyond
    // the strip is left alone.
    void nearbyDaysPreparedAhead()
    {
        f.uid = f.signUp("sara@example.com");
        auto *meals = f.startMeals();
        const QDate today = Clock::today();
        const auto put = [&](const QString &id, int back, const QString &emoji) {
            const QDate d = today.addDays(-back);
            QVariantMap m = FoodlogFixture::meal(f.uid, dayKey(d), "dinner", 500, at(d, 20));
            m.insert("emoji", emoji);
            f.put("meals/" + id, m);
        };
        const QList<std::tuple<QString, int, QString, bool>> table{
            {"ahead", -3, "🦑", true}, {"today", 0, "🥨", true}, {"last", 30, "🍢", true}, {"beyond", 31, "🦪", false}};
        for (const auto &[id, back, emoji, near] : table) put(id, back, emoji);
        QTRY_COMPARE(meals->allMeals().size(), table.size());

        RecordedMealsState tab;
        tab.setMeals(meals);
        // Nothing is prepared before the call that follows.
        QVERIFY(!tab.preparing());
        tab.prepareNearbyDays();
        QTRY_VERIFY(!tab.preparing());
        EmojiGlyphs &glyphs = EmojiGlyphs::shared();
        const qreal dpr = qApp->devicePixelRatio();
        for (const auto &[id, back, emoji, near] : table) {
            const int drawn = glyphs.drawnCount();
            glyphs.image(emoji, 24, dpr, Qt::white);
            // Drawing again costs no new drawing for a day within the strip. The day beyond it is
            // drawn now, the first time.
            QVERIFY2(glyphs.drawnCount() == drawn + (near ? 0 : 1), qPrintable(id));
        }

        // A meal that arrives after preparation is prepared on its own: the drawn count below
        // stays where it was.
        put("later", 1, "🫕");
        QTRY_COMPARE(meals->allMeals().size(), table.size() + 1);
        QTRY_VERIFY(!tab.preparing());
        const int drawn = glyphs.drawnCount();
        glyphs.image("🫕", 24, dpr, Qt::white);
        QCOMPARE(glyphs.drawnCount(), drawn);
    }
};

// QTEST_MAIN creates the application and runs each private slot, with init and cleanup around
// every test function.
QTEST_MAIN(HomeTest)
#include "test_home.moc"

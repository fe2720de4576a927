/*
 * Keeps the analytics tab's texts and steps chart in step with the meals, user and fitness
 * controllers it is given. Each setter repoints its controller, connects the change signals it
 * needs and rebuilds at once. _rebuildHero derives the average, streak and weight texts and emits
 * heroChanged only when one of them differs. _rebuildSteps recomputes visibility, series and
 * labels and always emits stepsChanged. The average is read through m_averages, which _rebuildHero
 * clears, so new meals are never served from it.
 */
#include "AnalyticsScreenState.h"

#include "controllers/FitnessController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Navigator.h"
#include "services/HealthService.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"
#include "utils/Repoint.h"

namespace {
struct PeriodOption {
    const char *labelKey;
    int days;
};
// The offered periods in list order. periodOptions and labelOf both read this table, so a period
// outside it, such as 30, gets an empty label.
constexpr PeriodOption kOptions[] = {{"analytics.last3Days", 3}, {"analytics.last7Days", 7}, {"analytics.last14Days", 14}};

QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }
} // namespace

AnalyticsScreenState::AnalyticsScreenState(QObject *parent) : QObject(parent)
{
    // Builds the texts and a hidden, empty steps chart before any controller is set, so the view
    // has values to bind to from the start.
    _rebuildHero();
    _rebuildSteps();
}

void AnalyticsScreenState::setMeals(MealsController *meals)
{
    if (!repoint(m_meals, meals, this)) return;
    if (meals) connect(meals, &MealsController::mealsChanged, this, &AnalyticsScreenState::_rebuildHero);
    _rebuildHero();
}

void AnalyticsScreenState::setUser(UserController *user)
{
    if (!repoint(m_user, user, this)) return;
    if (user) {
        connect(user, &UserController::profileChanged, this, &AnalyticsScreenState::_rebuildHero);
        // The profile feeds both the hero weight and the steps goal, hence two connections.
        connect(user, &UserController::profileChanged, this, &AnalyticsScreenState::_rebuildSteps);
    }
    _rebuildHero();
    _rebuildSteps();
}

void AnalyticsScreenState::setFitness(FitnessController *fitness)
{
    if (fitness == m_fitness) return;
    // The health service is a separate sender, so its connections to this object are dropped here,
    // while m_fitness still names the old controller.
    if (m_fitness && m_fitness->healthService()) disconnect(m_fitness->healthService(), nullptr, this, nullptr);
    repoint(m_fitness, fitness, this);
    if (fitness) {
        connect(fitness, &FitnessController::healthAccessChanged, this, &AnalyticsScreenState::_rebuildSteps);
        // New counts arrive after a read: the line follows them while the tab is shown.
        connect(fitness, &FitnessController::stepsChanged, this, &AnalyticsScreenState::_rebuildSteps);
        if (fitness->healthService())
            connect(fitness->healthService(), &HealthService::permissionChanged, this,
                    &AnalyticsScreenState::_rebuildSteps);
    }
    _rebuildSteps();
}

void AnalyticsScreenState::setPeriod(int days)
{
    if (days == m_period || days < 0) return;
    m_period = days;
    emit periodChanged();
    // Of the hero figures only the average depends on the period.
    if (const QString average = _averageText(); average != m_averageCalories) {
        m_averageCalories = average;
        emit heroChanged();
    }
}

void AnalyticsScreenState::setStepsPeriod(int days)
{
    if (days == m_stepsPeriod || days < 0) return;
    m_stepsPeriod = days;
    emit stepsPeriodChanged();
    _rebuildSteps();
}

QVariantList AnalyticsScreenState::periodOptions() const
{
    QVariantList out;
    for (const PeriodOption &o : kOptions)
        out.append(QVariantMap{{"label", AppTranslations::tr(QString::fromLatin1(o.labelKey))}, {"value", o.days}});
    return out;
}

QString AnalyticsScreenState::labelOf(int days) const
{
    for (const PeriodOption &o : kOptions)
        if (o.days == days) return AppTranslations::tr(QString::fromLatin1(o.labelKey));
    return {};
}

QString AnalyticsScreenState::_averageText() const
{
    // The controller is asked only when the cache has no text for today and this period; without
    // meals the text is "0".
    return m_averages.get(Clock::today(), m_period,
                          [this] { return QString::number(m_meals ? m_meals->getAverageCalories(m_period) : 0); });
}

void AnalyticsScreenState::_rebuildHero()
{
    m_averages.clear();
    const QString average = _averageText();
    const int days = m_meals ? m_meals->streakCalc() : 0;
    const QString streak = days == MealsController::kStreakUnknown ? QString::fromUtf8("—") : QString::number(days);
    const double weight = m_user && m_user->userModel() ? m_user->userModel()->currentWeightValue() : 0;
    const QString weightText = weight > 0 ? analytics::oneDecimal(weight) : QString::fromUtf8("—");
    // Nothing is emitted when all three texts are unchanged, e.g. after a profile change that
    // leaves the weight as it was.
    if (average == m_averageCalories && streak == m_streak && weightText == m_weight) return;
    m_averageCalories = average;
    m_streak = streak;
    m_weight = weightText;
    emit heroChanged();
}

void AnalyticsScreenState::_rebuildSteps()
{
    // No fitness controller, or no health data, hides the section; stepsVisibleChanged fires only
    // when the visibility flips.
    if (const bool visible = m_fitness && m_fitness->isHealthDataAvailable(); visible != m_stepsVisible) {
        m_stepsVisible = visible;
        emit stepsVisibleChanged();
    }
    m_stepsSeries.clear();
    m_stepsLabels.clear();
    if (m_stepsVisible) {
        QList<int> steps;
        const QList<QDate> days = analytics::periodDays(Clock::today(), m_stepsPeriod);
        for (const QDate &d : days) steps.append(m_fitness->getStepsForDate(dayKey(d)));
        std::optional<int> goal;
        // Without a profile the goal stays empty and stepsChart picks its own default.
        if (m_user && m_user->userModel()) goal = m_user->userModel()->dailyStepsGoal;
        m_steps = analytics::stepsChart(steps, goal);
        QVariantList points, goalLine;
        for (int x = 0; x < m_steps.steps.size(); ++x) points.append(point(x, m_steps.steps[x]));
        // m_steps was just assigned, so stepsMaxX already reflects this period: 7 days give x from
        // 0 to 6, and the goal line spans that width.
        const double lastX = stepsMaxX();
        goalLine = {point(0, m_steps.goal), point(lastX, m_steps.goal)};
        // Dashes are counted in line widths: 5 drawn, 5 left out at 1.5.
        m_stepsSeries = {
            QVariantMap{{"points", goalLine}, {"tone", "success"}, {"width", 1.5}, {"smooth", false},
                        {"dash", QVariantList{5 / 1.5, 5 / 1.5}}},
            QVariantMap{{"points", points}, {"tone", "accent"}, {"width", 3}, {"smooth", true}, {"area", true},
                        {"areaOpacity", 0.25}, {"dots", true}, {"dotRadius", 3}},
        };
        // Labels sit at every labelInterval-th day from the first, e.g. an interval of 2 over 7
        // days labels indices 0, 2, 4 and 6.
        for (int x = 0; x < days.size(); x += m_steps.labelInterval)
            m_stepsLabels.append(QVariantMap{{"x", x}, {"text", analytics::shortDate(days[x])}});
    } else {
        m_steps = {};
    }
    emit stepsChanged();
}

void AnalyticsScreenState::openWeightRecords() { Navigator::instance()->push(QString::fromLatin1(weightRecordsRoute)); }

void AnalyticsScreenState::openStepsHistory()
{
    Navigator::instance()->push(QString::fromLatin1(stepsHistoryRoute));
}

/*
 * Builds the steps history screen. wire connects the fitness, health and user signals to refresh.
 * refresh reads the steps of each day in the period, derives the average, goal days and chart
 * ceiling through the vital helpers, and then fills the chart series, x labels and keyed day rows
 * before emitting changed. The chart data runs oldest first and the list runs today first; tooltip
 * reads the chart's copies.
 */
#include "StepsHistoryScreenState.h"

#include "VitalFigures.h"
#include "controllers/FitnessController.h"
#include "controllers/LanguageController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "services/HealthService.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"

#include <QLocale>

#include <algorithm>

namespace {
// Day and month without padding, for example 5 March gives "5/3".
QString shortDay(const QDate &d) { return QStringLiteral("%1/%2").arg(d.day()).arg(d.month()); }
QVariantMap point(double x, double y) { return {{"x", x}, {"y", y}}; }
} // namespace

bool StepsHistoryScreenState::isArabic() const
{
    // Without a language controller the screen is not Arabic.
    return m_language && m_language->languageCode() == QLatin1String("ar");
}

StepsHistoryScreenState::StepsHistoryScreenState(QObject *parent)
    : QObject(parent), m_rows(new KeyedMapModel(this))
{
    refresh();
}

void StepsHistoryScreenState::wire()
{
    // While QML is building nothing happens; componentComplete calls wire again.
    if (m_building) return;
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    // The health service is taken from the fitness controller on each wire, and it is null when
    // there is no fitness controller.
    m_health = m_fitness ? m_fitness->healthService() : nullptr;
    if (m_fitness) {
        m_wires << connect(m_fitness, &FitnessController::stepsChanged, this, &StepsHistoryScreenState::refresh)
                << connect(m_fitness, &FitnessController::healthAccessChanged, this, &StepsHistoryScreenState::refresh);
    }
    if (m_health) {
        m_wires << connect(m_health, &HealthService::permissionChanged, this, &StepsHistoryScreenState::refresh)
                << connect(m_health, &HealthService::dailyStepsChanged, this, &StepsHistoryScreenState::refresh);
    }
    if (m_user) m_wires << connect(m_user, &UserController::profileChanged, this, &StepsHistoryScreenState::refresh);
    refresh();
}

void StepsHistoryScreenState::setPeriod(int days)
{
    // Only 7, 30 and 90 are accepted; any other value, or the current one, is ignored with no
    // refresh.
    if (days == m_period || (days != 7 && days != 30 && days != 90)) return;
    m_period = days;
    refresh();
}

QVariantList StepsHistoryScreenState::periodOptions() const
{
    return {QVariantMap{{"value", 7}, {"label", AppTranslations::tr(QStringLiteral("health.sevenDays"))}},
            QVariantMap{{"value", 30}, {"label", AppTranslations::tr(QStringLiteral("health.thirtyDays"))}},
            QVariantMap{{"value", 90}, {"label", AppTranslations::tr(QStringLiteral("health.ninetyDays"))}}};
}

QString StepsHistoryScreenState::localeNumber(qint64 n, bool arabic)
{
    // The locale is fixed to English or Arabic whatever the system locale, so 12000 gives "12,000"
    // in English.
    return QLocale(arabic ? QLocale::Arabic : QLocale::English).toString(n);
}

QString StepsHistoryScreenState::arabicWeekday(const QDate &date)
{
    return QLocale(QLocale::Arabic).dayName(date.dayOfWeek(), QLocale::LongFormat);
}

void StepsHistoryScreenState::refresh()
{
    // When access is not granted, every day counts 0 but the figures and rows are still built.
    m_authorized = m_health && m_health->isAuthorized();
    const bool arabic = isArabic();
    const auto &profile = m_user ? m_user->userModel() : std::optional<UserModel>();
    const int goal = vital::effectiveGoal(profile ? std::optional<int>(profile->dailyStepsGoal) : std::nullopt);
    const QList<QDate> days = vital::historyDays(Clock::today(), m_period); // today first
    QList<int> steps;
    for (const QDate &d : days) steps.append(m_authorized && m_fitness ? m_fitness->getStepsForDate(dayKey(d)) : 0);
    const vital::HistoryFigures f = vital::historyFigures(steps, goal);
    m_averageText = localeNumber(f.average, arabic);
    // For example, 4 goal days in a 7-day period give "4/7".
    m_goalDaysText = localeNumber(f.goalDays, arabic) + QStringLiteral("/") + localeNumber(m_period, arabic);
    m_goalText = localeNumber(goal, arabic);
    m_ceiling = f.ceiling;

    // The reversed copies put the oldest day at x = 0, so x is the index in these lists.
    m_oldestFirst = days;
    std::reverse(m_oldestFirst.begin(), m_oldestFirst.end());
    m_stepsOldestFirst = steps;
    std::reverse(m_stepsOldestFirst.begin(), m_stepsOldestFirst.end());
    QVariantList points;
    for (int x = 0; x < m_stepsOldestFirst.size(); ++x) points.append(point(x, m_stepsOldestFirst[x]));
    // The goal line spans the whole chart, from 0 to period - 1 (6 for 7 days).
    const double lastX = std::max(1, m_period - 1);
    m_series = {
        QVariantMap{{"points", QVariantList{point(0, goal), point(lastX, goal)}}, {"tone", "warning"},
                    {"width", 1.5}, {"smooth", false}, {"dash", QVariantList{4, 4}}},
        QVariantMap{{"points", points}, {"tone", "accent"}, {"width", 3}, {"smooth", true}, {"area", true},
                    {"areaOpacity", 0.25}, {"dots", m_period != 90}, {"dotRadius", 3}},
    };
    m_xLabels.clear();
    // A label is placed every step-th point starting from the oldest, with the step taken from
    // historyLabelStep.
    const int step = vital::historyLabelStep(m_period);
    for (int x = 0; x < m_oldestFirst.size(); x += step)
        m_xLabels.append(QVariantMap{{"x", x}, {"text", shortDay(m_oldestFirst[x])}});

    QList<QVariantMap> rows;
    rows.reserve(days.size());
    for (int i = 0; i < days.size(); ++i) {
        const int s = steps[i];
        // Keyed by day so KeyedMapModel changes rows in place. The fraction is capped at 1, so
        // 6000 of a 8000 goal gives 0.75 and 9000 gives 1.
        rows.append(QVariantMap{{"key", dayKey(days[i])},
                                {"today", i == 0},
                                {"name", i == 0 ? AppTranslations::tr(QStringLiteral("health.today")) : arabicWeekday(days[i])},
                                {"date", shortDay(days[i])},
                                {"count", localeNumber(s, arabic)},
                                {"fraction", std::min(1.0, double(s) / goal)},
                                {"reached", s >= goal},
                                {"empty", s == 0}});
    }
    m_rows->setRows(std::move(rows));
    emit changed();
}

QString StepsHistoryScreenState::tooltip(int index) const
{
    // index is in chart order, oldest first; anything outside it gives an empty string.
    if (index < 0 || index >= m_stepsOldestFirst.size()) return {};
    return AppTranslations::tr(QStringLiteral("health.stepsCount"),
                               {{"count", localeNumber(m_stepsOldestFirst[index], isArabic())}})
           + QStringLiteral("\n") + shortDay(m_oldestFirst[index]);
}

/*
 * Backs the add-workout screen, where the QML side picks a day, a workout type and an intensity
 * and types minutes, calories and notes; each setter stores its field and emits changed. For table
 * types, picking an intensity or changing the minutes re-estimates calories from that intensity's
 * MET, the profile weight and the minutes, while a manual entry leaves calories to the user. The
 * day chips in WorkoutDaysModel are rebuilt whenever the selected date moves. Saving checks the
 * fields and builds an ActivityModel, then awaits the fitness controller. On success it closes the
 * route and toasts; on failure it toasts an error and clears the saving flag.
 */
#include "screens/fitness/AddWorkoutScreenState.h"

#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "facility/LogCategories.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace {
// Not `tr`: inside the class that name is QObject::tr, which hands the key back.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Builds the type grid in display order. Every table row gets the same three translated intensity
// labels and three METs in matching order, so index i of intensities selects mets[i]. The final
// manual entry has no labels or METs, which is why isManual is checked before they are indexed.
QList<WorkoutTypeEntry> activityTable()
{
    const QStringList levels{text("fitness.intensity.light"), text("fitness.intensity.moderate"),
                             text("fitness.intensity.intense")};
    const auto entry = [&](const char *key, const char *type, const char16_t *icon, double l, double m, double h) {
        return WorkoutTypeEntry{text(key), QString::fromLatin1(type), QString::fromUtf16(icon), levels, {l, m, h}, false};
    };
    return {entry("fitness.workoutType.walking", "cardio", u"\U0001F6B6", 2.5, 3.5, 4.5),
            entry("fitness.workoutType.running", "cardio", u"\U0001F3C3", 6.0, 8.0, 10.0),
            entry("fitness.workoutType.strength", "strength", u"\U0001F3CB\uFE0F", 4.0, 6.0, 8.0),
            entry("fitness.workoutType.swimming", "cardio", u"\U0001F3CA\u200D\u2642\uFE0F", 5.0, 7.0, 9.0),
            entry("fitness.workoutType.yoga", "flexibility", u"\U0001F9D8\u200D\u2642\uFE0F", 2.0, 3.0, 4.0),
            entry("fitness.workoutType.dancing", "cardio", u"\U0001F483", 3.5, 4.5, 5.5),
            WorkoutTypeEntry{text("fitness.manualEntry"), QStringLiteral("manual"), QString::fromUtf16(u"\U0001F4DD"),
                             {}, {}, true}};
}
} // namespace

// Index 0 is today and index 6 is six days back. selectDay maps a chip index to a date through
// this same order, so index 2 is two days before today.
QList<QDate> AddWorkoutScreenState::last7Days(const QDate &today)
{
    QList<QDate> days;
    for (int i = 0; i < 7; ++i) days.append(today.addDays(-i));
    return days;
}

// Example: running at moderate (MET 8.0), 70 kg, 30 minutes gives 8 × 70 × 30 / 60 = 280. Walking
// light (2.5), 70 kg, 1 minute gives 2.9166…, which rounds to 3.
int AddWorkoutScreenState::estimateCalories(double met, double kg, int minutes)
{
    return int(std::round(met * kg * minutes / 60.0)); // std::round: halves away from zero
}

// Trims first, so " 45 " gives 45. Empty or non-numeric text gives nullopt, which callers turn
// into 0 with value_or.
std::optional<int> AddWorkoutScreenState::wholeNumber(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The selected date starts at now, so today's chip is marked before any dayKey arrives. m_days
// must already exist when _refreshDays runs below.
AddWorkoutScreenState::AddWorkoutScreenState(QObject *parent)
    : QObject(parent),
      m_types(activityTable()),
      m_days(new WorkoutDaysModel(this)),
      m_selectedDate(Clock::now())
{
    _refreshDays();
}

// Today and the selection are passed separately, so a selected date older than six days marks no
// chip.
void AddWorkoutScreenState::_refreshDays() { m_days->setDays(Clock::today(), m_selectedDate.date()); }

void AddWorkoutScreenState::setDayKey(const QString &key)
{
    m_dayKey = key;
    const QDate day = QDate::fromString(key, QStringLiteral("yyyy-MM-dd"));
    // An empty or unparsable key falls back to now. The raw key is still stored, so
    // showDaySelector stays false for any non-empty key.
    m_selectedDate = day.isValid() ? day.startOfDay() : Clock::now();
    _refreshDays();
    emit changed();
}

QVariant WorkoutDaysModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const WorkoutDayChip &chip = rowAt(index.row());
    switch (role) {
    case DayKeyRole: return chip.dayKey;
    case WeekdayRole: return chip.weekday;
    case DayRole: return chip.day;
    case SelectedRole: return chip.selected;
    }
    return {};
}

QHash<int, QByteArray> WorkoutDaysModel::roleNames() const
{
    return {{DayKeyRole, "dayKey"}, {WeekdayRole, "weekday"}, {DayRole, "day"}, {SelectedRole, "selected"}};
}

// The Arabic locale is used for every chip's weekday name and digits, whatever the UI language.
// The ISO key has the same yyyy-MM-dd shape that setDayKey parses.
void WorkoutDaysModel::setDays(const QDate &today, const QDate &selected)
{
    const QLocale arabic(QLocale::Arabic);
    QList<WorkoutDayChip> chips;
    for (const QDate &d : AddWorkoutScreenState::last7Days(today))
        chips.append({d.toString(Qt::ISODate), arabic.dayName(d.dayOfWeek(), QLocale::ShortFormat),
                      arabic.toString(d.day()), d == selected});
    sync(std::move(chips));
}

// Returns false when the incoming chip equals the held one, so a refresh reports changes only for
// rows that differ, such as the chips whose selected flag moved.
bool WorkoutDaysModel::update(WorkoutDayChip &held, WorkoutDayChip &incoming)
{
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

// Hands QML only the name, icon and manual flag. The activity type and METs stay on the C++ side.
QVariantList AddWorkoutScreenState::types() const
{
    QVariantList out;
    for (const WorkoutTypeEntry &t : m_types)
        out.append(QVariantMap{{QStringLiteral("name"), t.name},
                               {QStringLiteral("icon"), t.icon},
                               {QStringLiteral("manual"), t.manual}});
    return out;
}

void AddWorkoutScreenState::selectDay(int index)
{
    // Rebuilds the list from today at the time of the call and ignores indexes outside 0..6.
    const QList<QDate> days = last7Days(Clock::today());
    if (index < 0 || index >= days.size()) return;
    m_selectedDate = days.at(index).startOfDay();
    _refreshDays();
    emit changed();
}

// Intensity labels belong to the type, so the intensity is cleared. For a table type the old
// calories are cleared too, and no estimate appears until an intensity is picked. Switching to
// manual keeps whatever calories are already there.
void AddWorkoutScreenState::selectType(int index)
{
    if (index < 0 || index >= m_types.size()) return;
    m_selected = index;
    m_intensity.clear();
    if (!m_types.at(index).manual) m_calories.clear();
    emit changed();
}

void AddWorkoutScreenState::selectIntensity(const QString &label)
{
    // Tapping the selected label again clears it. _updateCalories then returns early, and the
    // calories keep their last value.
    m_intensity = m_intensity == label ? QString() : label;
    _updateCalories();
    emit changed();
}

void AddWorkoutScreenState::setDurationText(const QString &text)
{
    QString digits;
    // Keeps only the first three digits and drops everything else: "1a2b34" gives "123", so
    // minutes never exceed 999.
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 3) digits.append(c);
    m_duration = digits;
    _updateCalories();
    emit changed();
}

void AddWorkoutScreenState::setCaloriesText(const QString &text)
{
    QString digits;
    // Keeps up to four digits: "12,500" gives "1250".
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9') && digits.size() < 4) digits.append(c);
    m_calories = digits;
    emit changed();
}

void AddWorkoutScreenState::setNotes(const QString &text)
{
    m_notes = text;
    emit changed();
}

void AddWorkoutScreenState::_updateCalories()
{
    // Each early return leaves m_calories as it was.
    if (m_selected < 0 || isManual() || m_intensity.isEmpty()) return;
    const int minutes = wholeNumber(m_duration).value_or(0);
    // Covers both empty and unparsable text and an explicit 0.
    if (minutes == 0) return;
    const WorkoutTypeEntry &t = m_types.at(m_selected);
    // Gives -1 when the label is not one of this type's labels.
    const qsizetype level = t.intensities.indexOf(m_intensity);
    if (level < 0) return;
    // With no user, no profile or no positive weight, 70 kg is used. Moderate running for 20
    // minutes then gives 8 × 70 × 20 / 60 = 186.67, which is stored as "187".
    double kg = 70;
    // A weight of 0 is a profile without one, not a weightless user.
    if (m_user && m_user->userModel() && m_user->userModel()->currentWeight.value_or(0) > 0) kg = *m_user->userModel()->currentWeight;
    m_calories = QString::number(estimateCalories(t.mets.at(level), kg, minutes));
}

// Indexes m_types with m_selected, so m_selected must be 0 or more; saveWorkout checks this first.
// The date comes from the selected day, but the timestamp is the moment of building. Unparsable
// minutes or calories become 0.
ActivityModel AddWorkoutScreenState::buildActivity() const
{
    if (!m_user || !m_user->userModel()) throw std::runtime_error("No profile is loaded");
    const WorkoutTypeEntry &t = m_types.at(m_selected);
    ActivityModel a;
    a.userId = m_user->userModel()->userId;
    a.date = m_selectedDate.date().toString(QStringLiteral("yyyy-MM-dd"));
    a.timestamp = Clock::now();
    a.name = t.name;
    a.activityType = t.activityType;
    a.duration = wholeNumber(m_duration).value_or(0);
    a.caloriesBurned = wholeNumber(m_calories).value_or(0);
    if (!m_notes.isEmpty()) a.notes = m_notes;
    if (!m_intensity.isEmpty()) a.intensity = m_intensity;
    return a;
}

// Starts the coroutine and returns without awaiting it.
void AddWorkoutScreenState::save() { saveWorkout(); }

QCoro::Task<void> AddWorkoutScreenState::saveWorkout()
{
    // A tap while a save is pending does nothing.
    if (m_saving) co_return;
    const QString error = text("common.error");
    if (m_selected < 0) {
        AppToast::error(error, text("fitness.errorSelectWorkoutType"));
        co_return;
    }
    // Calories are required for every type. A table type fails here until an intensity and
    // non-zero minutes have produced an estimate.
    if (wholeNumber(m_calories).value_or(0) < 1) {
        AppToast::error(error, text("fitness.errorEnterMinutes"));
        co_return;
    }
    // Minutes are required only for table types.
    if (!isManual() && wholeNumber(m_duration).value_or(0) <= 0) {
        AppToast::error(error, text("fitness.errorEnterValidDuration"));
        co_return;
    }
    // The screen may be destroyed while the save is awaited, so after the await this object is
    // reached only through self.
    QPointer<AddWorkoutScreenState> self(this);
    m_saving = true;
    emit changed();
    try {
        if (!m_fitness) throw std::runtime_error("FitnessController is not registered");
        // buildActivity runs inside the try, so its missing-profile throw also ends in the error
        // toast.
        auto add = m_fitness->addActivity(buildActivity());
        co_await add;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error saving workout: ") + errorText(e);
        AppToast::error(error, text("fitness.errorSavingWorkout"));
        if (self) {
            self->m_saving = false;
            emit self->changed();
        }
        co_return;
    }
    // If the state is gone, no navigation happens and no toast is shown.
    if (!self) co_return;
    // The route is closed only when a positive routeId was set.
    if (self->m_routeId > 0) Navigator::instance()->close(self->m_routeId);
    AppToast::success(text("common.done"), text("fitness.workoutSavedSuccess"));
    self->m_saving = false;
    emit self->changed();
}

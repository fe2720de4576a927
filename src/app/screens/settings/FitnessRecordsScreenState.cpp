/*
 * Builds the fitness records screen from ActivityLogController. rebuild runs when the controller
 * is set and on every fitnessActivitiesChanged. It groups the sorted activities into day cards,
 * sums this week's calories and minutes, and computes each activity type's share, then emits
 * changed. Deletions first ask through a confirm dialog. Deleting a day removes its activities one
 * at a time and stops at the first failure. The labelling and arithmetic live in static helpers,
 * so they work without an instance.
 */
#include "FitnessRecordsScreenState.h"
#include "utils/DayKey.h"

#include "controllers/ActivityLogController.h"
#include "facility/Clock.h"
#include "widgets/ConfirmDialog.h"
#include "coordinators/MealInputHandler.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <QMap>

namespace {
QString text(const char *key, const QVariantMap &params = {})
{
    return AppTranslations::tr(QString::fromLatin1(key), params);
}
// "dd MMMM yyyy" with the month named in the interface language and the
// digits 0 to 9 the rest of the app shows.
QString dayTitle(const QLocale &locale, const QDate &day)
{
    // The day is padded to two digits, so day 5 shows as "05". Numbers formatted with arg come out
    // in the digits 0 to 9, whatever the locale.
    return QStringLiteral("%1 %2 %3").arg(day.day(), 2, 10, QLatin1Char('0')).arg(locale.monthName(day.month())).arg(day.year());
}
} // namespace

QString FitnessRecordsScreenState::activityEmoji(const QString &name, const QString &activityType)
{
    static const QList<QPair<QStringList, QString>> byName{
        {{QStringLiteral("المشي"), QStringLiteral("walking")}, QStringLiteral("🚶\u200D♂️")},
        {{QStringLiteral("الجري"), QStringLiteral("running")}, QStringLiteral("🏃\u200D♂️")},
        {{QStringLiteral("ركوب الدراجة"), QStringLiteral("cycling")}, QStringLiteral("🚴\u200D♂️")},
        {{QStringLiteral("تمارين القوة"), QStringLiteral("strength training")}, QStringLiteral("💪")},
        {{QStringLiteral("السباحة"), QStringLiteral("swimming")}, QStringLiteral("🏊\u200D♂️")},
        {{QStringLiteral("اليوغا"), QStringLiteral("yoga")}, QStringLiteral("🧘\u200D♂️")},
    };
    static const QList<QPair<QString, QString>> byType{
        {QStringLiteral("cardio"), QStringLiteral("🏃\u200D♂️")},
        {QStringLiteral("strength"), QStringLiteral("💪")},
        {QStringLiteral("flexibility"), QStringLiteral("🧘\u200D♂️")},
    };
    // The lowercased name is matched against either spelling in each row. An unmatched name falls
    // back to the type, and an unmatched type falls back to the default symbol.
    const QString lowerName = name.toLower();
    for (const auto &[names, emoji] : byName)
        if (names.contains(lowerName)) return emoji;
    const QString lowerType = activityType.toLower();
    for (const auto &[type, emoji] : byType)
        if (type == lowerType) return emoji;
    return QStringLiteral("⚡");
}

QString FitnessRecordsScreenState::activityTypeName(const QString &activityType)
{
    // Case-insensitive. Any other type, including an empty one, gets the "other" label.
    const QString lower = activityType.toLower();
    if (lower == QLatin1String("cardio")) return text("settings.activity_type_cardio");
    if (lower == QLatin1String("strength")) return text("settings.activity_type_strength");
    if (lower == QLatin1String("flexibility")) return text("settings.activity_type_flexibility");
    return text("settings.activity_type_other");
}

QList<ActivityModel> FitnessRecordsScreenState::thisWeek(const QList<ActivityModel> &activities, const QDateTime &now)
{
    // Goes back dayOfWeek days from now, Monday being 1. On a Wednesday at 15:00 the start is the
    // previous Sunday at 15:00, so Monday's activities count and Sunday's do not. Days after now
    // are counted too.
    const QDateTime start = now.addMSecs(-qint64(now.date().dayOfWeek()) * 24 * 3600 * 1000);
    QList<ActivityModel> out;
    for (const auto &a : activities) {
        const QDate day = dayOfKey(a.date);
        // Each day is compared at its midnight; keys that do not parse as dates are skipped.
        if (day.isValid() && QDateTime(day, QTime(0, 0), now.timeZone()) > start) out.append(a);
    }
    return out;
}

QList<FitnessRecordsScreenState::Share> FitnessRecordsScreenState::distributionOf(const QList<ActivityModel> &activities)
{
    QList<Share> out;
    QList<int> counts;
    for (const auto &a : activities) {
        // Types are compared exactly, case included, and keep the order in which they first
        // appear.
        const auto it = std::find_if(out.cbegin(), out.cend(), [&](const Share &s) { return s.type == a.activityType; });
        if (it != out.cend()) {
            ++counts[it - out.cbegin()];
            continue;
        }
        out.append({a.activityType, activityTypeName(a.activityType), 0});
        counts.append(1);
    }
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i].percent = int(numfmt::roundHalfAwayFromZero(counts[i] * 100.0 / activities.size()));
    return out;
}

QString FitnessRecordsScreenState::subtitle(const ActivityModel &a)
{
    // A duration under one minute shows only the intensity.
    if (a.duration < 1) return a.intensityText();
    return text("settings.duration_minutes", {{"value", QVariant(a.duration)}, {"intensity", a.intensityText()}});
}

FitnessRecordsScreenState::FitnessRecordsScreenState(QObject *parent)
    : QObject(parent), m_days(new KeyedMapModel(this)), m_distribution(new KeyedMapModel(this))
{
    // Fills both models at once, so they are valid before any controller is set.
    rebuild();
}

FitnessRecordsScreenState::FitnessRecordsScreenState(ActivityLogController *activities, QObject *parent)
    : FitnessRecordsScreenState(parent)
{
    setActivities(activities);
}

void FitnessRecordsScreenState::setActivities(ActivityLogController *activities)
{
    if (m_activities == activities) return;
    // Stops rebuilding on the previous controller's changes.
    if (m_activities) disconnect(m_activities, nullptr, this, nullptr);
    m_activities = activities;
    if (m_activities)
        connect(m_activities, &ActivityLogController::fitnessActivitiesChanged, this, &FitnessRecordsScreenState::rebuild);
    rebuild();
}

bool FitnessRecordsScreenState::hasActivities() const { return m_activities && !m_activities->fitnessActivities().isEmpty(); }

void FitnessRecordsScreenState::rebuild()
{
    const QList<ActivityModel> all = m_activities ? m_activities->fitnessActivities() : QList<ActivityModel>{};
    const QList<ActivityModel> sorted = m_activities ? m_activities->sortedFitnessActivities() : QList<ActivityModel>{};

    // Day cards, newest day key first, each day newest first.
    QMap<QString, QList<ActivityModel>> byDay;
    // QMap orders keys as strings, and the reversed loop below puts the greatest key first.
    for (const auto &a : sorted) byDay[a.date].append(a);
    // Without a current locale, month names come from the Arabic, Saudi Arabia locale.
    const QLocale locale = AppTranslations::currentLocale().value_or(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
    QList<QVariantMap> days;
    const QStringList keys = byDay.keys();
    for (auto key = keys.crbegin(); key != keys.crend(); ++key) {
        int calories = 0;
        QVariantList rows;
        for (const auto &a : byDay.value(*key)) {
            calories += a.caloriesBurned;
            rows.append(QVariantMap{{"id", a.id},
                                    {"emoji", activityEmoji(a.name, a.activityType)},
                                    {"name", a.name},
                                    {"imported", a.sourceText() == QLatin1String("Apple Health")},
                                    {"subtitle", subtitle(a)},
                                    {"caloriesText", text("settings.calories_display", {{"value", QVariant(a.caloriesBurned)}})}});
        }
        const QDate day = dayOfKey(*key);
        // A day key that is not a date is shown as it is stored.
        days.append(QVariantMap{{"key", *key},
                                {"dateText", day.isValid() ? dayTitle(locale, day) : *key},
                                {"caloriesText", text("settings.calories_burned_with_value", {{"value", QVariant(calories)}})},
                                {"activities", rows}});
    }
    // The whole row set is handed over on each rebuild.
    m_days->setRows(days);

    int calories = 0;
    int minutes = 0;
    // The week totals look at all activities, measured against Clock::now().
    for (const auto &a : thisWeek(all, Clock::now())) {
        calories += a.caloriesBurned;
        minutes += a.duration;
    }
    m_weekCalories = QString::number(calories);
    m_weekMinutes = QString::number(minutes);
    QList<QVariantMap> shares;
    // The distribution covers all activities, not only this week's.
    for (const Share &s : distributionOf(all))
        shares.append(QVariantMap{{"key", s.type}, {"label", s.label}, {"percent", s.percent}});
    m_distribution->setRows(shares);
    emit changed();
}

void FitnessRecordsScreenState::confirmDeleteActivity(const QString &activityId) { _confirmDeleteActivity(activityId); }
void FitnessRecordsScreenState::confirmDeleteDay(const QString &dayKey) { _confirmDeleteDay(dayKey); }

void FitnessRecordsScreenState::showAddWorkout()
{
    // Does nothing when no input handler is set.
    if (m_input) m_input->showAddWorkout(QString());
}

QCoro::Task<void> FitnessRecordsScreenState::_confirmDeleteActivity(QString activityId)
{
    QPointer<FitnessRecordsScreenState> self(this);
    auto asking = confirmAction(QString::fromLatin1("settings.delete_activity"),
                                QString::fromLatin1("settings.delete_activity_confirm"), true);
    // A single activity gets a red yes button; a whole day does not.
    const bool yes = co_await asking;
    // Cancel, or a screen destroyed while the dialog was open, ends here without deleting
    // anything.
    if (!yes || !self) co_return;
    auto deleting = self->deleteActivity(activityId);
    co_await deleting;
}

QCoro::Task<void> FitnessRecordsScreenState::_confirmDeleteDay(QString dayKey)
{
    QPointer<FitnessRecordsScreenState> self(this);
    auto asking = confirmAction(QString::fromLatin1("settings.delete_all_activities"),
                                QString::fromLatin1("settings.delete_all_activities_confirm"), false);
    const bool yes = co_await asking;
    if (!yes || !self) co_return;
    auto deleting = self->deleteDay(dayKey);
    co_await deleting;
}

QCoro::Task<void> FitnessRecordsScreenState::deleteActivity(QString activityId)
{
    // After the await, only toasts run and this object is not touched again.
    QPointer<ActivityLogController> activities = m_activities;
    if (!activities) co_return;
    try {
        auto deleting = activities->deleteFitnessActivity(activityId);
        co_await deleting;
        AppToast::success(text("common.done"), text("settings.activity_deleted_success"));
    } catch (const std::exception &) {
        // The controller has put the activity back in its list.
        AppToast::error(text("common.error"), text("settings.activity_delete_error"));
    }
}

QCoro::Task<void> FitnessRecordsScreenState::deleteDay(QString dayKey)
{
    QPointer<ActivityLogController> activities = m_activities;
    if (!activities) co_return;
    QStringList ids;
    // The ids are collected before deleting anything, so changes to the controller's list during
    // the deletions cannot affect this loop.
    for (const auto &a : activities->sortedFitnessActivities())
        if (a.date == dayKey) ids.append(a.id);
    for (const QString &id : ids) {
        try {
            // If the controller goes away between deletions, the loop stops silently.
            if (!activities) co_return;
            auto deleting = activities->deleteFitnessActivity(id);
            co_await deleting;
        } catch (const std::exception &e) {
            qCWarning(lcUi).noquote() << QString::fromLatin1("Error deleting activity: ") + errorText(e);
            AppToast::error(text("common.error"), text("settings.activity_delete_error"));
            // The first failure ends the loop. Activities already deleted stay deleted, and no
            // success toast is shown for a day.
            co_return;
        }
    }
}

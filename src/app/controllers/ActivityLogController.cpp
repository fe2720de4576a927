#include "controllers/ActivityLogController.h"

#include "controllers/FollowedRecords.h"
#include "facility/LogCategories.h"
#include "store/KeyValueStore.h"
#include "utils/CloudAccess.h"
#include "utils/DatedWrite.h"
#include "utils/ErrorText.h"
#include "utils/VariantList.h"

#include <QPointer>

#include <algorithm>

namespace {
const QString kIncludeBurnedKey = QStringLiteral("includeBurnedCalories");
}

ActivityLogController::ActivityLogController(QObject *parent) : QObject(parent) {}

ActivityLogController::~ActivityLogController() { m_listener.remove(); }

void ActivityLogController::onInit()
{
    const bool value = PreferencesStore::instance()->value(kIncludeBurnedKey, false).toBool();
    if (value == m_includeBurnedCalories) return;
    m_includeBurnedCalories = value;
    emit includeBurnedCaloriesChanged();
}

void ActivityLogController::onClose() { m_listener.remove(); }

void ActivityLogController::follow(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    QPointer<ActivityLogController> self(this);
    const quint64 generation = m_generation;
    m_listener.remove();
    m_listener = followRecords<ActivityModel>(
        db->collection(QStringLiteral("fitness_activities")).whereEqualTo(QStringLiteral("userId"), uid),
        QStringLiteral("fitness activities"), [self, generation] { return self && self->m_generation == generation; },
        [self](QList<ActivityModel> activities) {
            self->m_fitnessActivities = std::move(activities);
            emit self->fitnessActivitiesChanged();
        });
}

void ActivityLogController::clear()
{
    ++m_generation;
    m_listener.remove();
    m_fitnessActivities.clear();
    emit fitnessActivitiesChanged();
}

QCoro::Task<void> ActivityLogController::addFitnessActivity(ActivityModel activity)
{
    try {
        const QVariantMap data = activity.toFirestore();
        datedwrite::require(QStringLiteral("The activity"), data, {QStringLiteral("date")}, {QStringLiteral("timestamp")});
        cloud::Database *db = database();
        const QString healthKitId = activity.healthKitIdText();
        if (!healthKitId.isEmpty()) {
            auto write = db->doc(QStringLiteral("fitness_activities/") + healthKitId).set(data);
            co_await write;
            qCInfo(lcProfile).noquote() << QStringLiteral("HealthKit activity added/updated successfully with ID: ") + healthKitId;
        } else {
            auto write = db->collection(QStringLiteral("fitness_activities")).add(data);
            co_await write;
            qCInfo(lcProfile).noquote() << QStringLiteral("Manual activity added successfully");
        }
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error adding fitness activity: ") + errorText(e);
        throw;
    }
}

QCoro::Task<void> ActivityLogController::deleteFitnessActivity(QString activityId)
{
    QPointer<ActivityLogController> self(this);
    QList<QPair<int, ActivityModel>> removed;
    for (int i = int(m_fitnessActivities.size()) - 1; i >= 0; --i) {
        if (m_fitnessActivities.at(i).id != activityId) continue;
        removed.prepend({i, m_fitnessActivities.at(i)});
        m_fitnessActivities.removeAt(i);
    }
    if (!removed.isEmpty()) emit fitnessActivitiesChanged();
    try {
        auto write = database()->doc(QStringLiteral("fitness_activities/") + activityId).remove();
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error deleting activity: ") + errorText(e);
        // The activity is still stored: show it again where it was.
        if (self && !removed.isEmpty()) {
            const bool back = std::any_of(self->m_fitnessActivities.cbegin(), self->m_fitnessActivities.cend(),
                                          [&](const ActivityModel &a) { return a.id == activityId; });
            if (!back) {
                for (const auto &[index, activity] : removed)
                    self->m_fitnessActivities.insert(std::min<qsizetype>(index, self->m_fitnessActivities.size()), activity);
                emit self->fitnessActivitiesChanged();
            }
        }
        throw;
    }
}

QList<ActivityModel> ActivityLogController::getActivitiesForDate(const QString &dayKey) const
{
    QList<ActivityModel> out;
    for (const auto &a : m_fitnessActivities)
        if (a.date == dayKey) out.append(a);
    return out;
}

QList<ActivityModel> ActivityLogController::sortedFitnessActivities() const
{
    QList<ActivityModel> out = m_fitnessActivities;
    std::stable_sort(out.begin(), out.end(),
                     [](const ActivityModel &a, const ActivityModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

int ActivityLogController::getTotalCaloriesBurnedForDate(const QString &dayKey) const
{
    int total = 0;
    for (const auto &a : m_fitnessActivities)
        if (a.date == dayKey) total += a.caloriesBurned;
    return total;
}

QCoro::Task<void> ActivityLogController::toggleBurnedCalories(bool value)
{
    if (m_includeBurnedCalories != value) {
        m_includeBurnedCalories = value;
        emit includeBurnedCaloriesChanged();
    }
    PreferencesStore::instance()->setValue(kIncludeBurnedKey, value);
    co_return;
}

QVariantList ActivityLogController::fitnessActivitiesValue() const { return toVariantList(m_fitnessActivities); }

#pragma once

#include "controllers/ActivityLogController.h"
#include "models/HealthRecords.h"
#include "coordinators/MealInputHandler.h"
#include "utils/KeyedMapModel.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

// The activity history page: the activities of ActivityLogController by day with
// their deletion, and this week's totals with each type's share.
class FitnessRecordsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ActivityLogController *activities READ activities WRITE setActivities REQUIRED)
    // Opens the workout entry; none in tests that do not add.
    Q_PROPERTY(MealInputHandler *input READ input WRITE setInput)
    Q_PROPERTY(bool hasActivities READ hasActivities NOTIFY changed)
    Q_PROPERTY(KeyedMapModel *days READ days CONSTANT)
    Q_PROPERTY(QString weekCalories READ weekCalories NOTIFY changed)
    Q_PROPERTY(QString weekMinutes READ weekMinutes NOTIFY changed)
    // Rows {key, label, percent} keyed by the stored type.
    Q_PROPERTY(KeyedMapModel *distribution READ distribution CONSTANT)
public:
    struct Share {
        QString type;   // as stored
        QString label;
        int percent = 0;
    };

    // By the lower-cased name first, then by the lower-cased type.
    static QString activityEmoji(const QString &name, const QString &activityType);
    static QString activityTypeName(const QString &activityType);
    // Activities dated from this week's Monday on (later days too); a day key
    // that is not a date counts for no week.
    static QList<ActivityModel> thisWeek(const QList<ActivityModel> &activities, const QDateTime &now);
    // One row per distinct stored type, in order of first appearance.
    static QList<Share> distributionOf(const QList<ActivityModel> &activities);
    // "@value min - @intensity", or the intensity alone below one minute.
    static QString subtitle(const ActivityModel &activity);

    explicit FitnessRecordsScreenState(QObject *parent = nullptr);
    explicit FitnessRecordsScreenState(ActivityLogController *activities, QObject *parent = nullptr);

    ActivityLogController *activities() const { return m_activities; }
    void setActivities(ActivityLogController *activities);
    MealInputHandler *input() const { return m_input; }
    void setInput(MealInputHandler *input) { m_input = input; }

    bool hasActivities() const;
    KeyedMapModel *days() const { return m_days; }
    QString weekCalories() const { return m_weekCalories; }
    QString weekMinutes() const { return m_weekMinutes; }
    KeyedMapModel *distribution() const { return m_distribution; }

    Q_INVOKABLE void confirmDeleteActivity(const QString &activityId);
    Q_INVOKABLE void confirmDeleteDay(const QString &dayKey);
    Q_INVOKABLE void showAddWorkout();

    // After the dialogs said yes.
    QCoro::Task<void> deleteActivity(QString activityId);
    // One after another in the card's order; the first failure stops the run
    // and is told with the error toast.
    QCoro::Task<void> deleteDay(QString dayKey);

signals:
    void changed();

private:
    void rebuild();
    QCoro::Task<void> _confirmDeleteActivity(QString activityId);
    QCoro::Task<void> _confirmDeleteDay(QString dayKey);

    QPointer<ActivityLogController> m_activities;
    QPointer<MealInputHandler> m_input;
    KeyedMapModel *m_days;
    QString m_weekCalories;
    QString m_weekMinutes;
    KeyedMapModel *m_distribution;
};

#pragma once

#include "cloud/Database.h"
#include "facility/Registry.h"
#include "models/HealthRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>

// The signed-in user's fitness activities, followed live while a profile is
// read, and the device's choice to count their burned calories in the day.
class ActivityLogController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(QVariantList fitnessActivities READ fitnessActivitiesValue NOTIFY fitnessActivitiesChanged)
    Q_PROPERTY(bool includeBurnedCalories READ includeBurnedCalories NOTIFY includeBurnedCaloriesChanged)
public:
    explicit ActivityLogController(QObject *parent = nullptr);
    ~ActivityLogController() override;

    void onInit() override;
    void onClose() override;

    const QList<ActivityModel> &fitnessActivities() const { return m_fitnessActivities; }
    // An activity with a HealthKit id is written under that id (added or
    // replaced); a failure is printed and rethrown.
    QCoro::Task<void> addFitnessActivity(ActivityModel activity);
    // Leaves the list at once and comes back where it was when the delete fails.
    QCoro::Task<void> deleteFitnessActivity(QString activityId);
    QList<ActivityModel> getActivitiesForDate(const QString &dayKey) const;
    // Newest first.
    QList<ActivityModel> sortedFitnessActivities() const;
    Q_INVOKABLE int getTotalCaloriesBurnedForDate(const QString &dayKey) const;

    bool includeBurnedCalories() const { return m_includeBurnedCalories; }
    QCoro::Task<void> toggleBurnedCalories(bool value);
    Q_INVOKABLE void setIncludeBurnedCalories(bool value) { toggleBurnedCalories(value); }

public slots:
    // (Re)starts following the activities of `uid`.
    void follow(const QString &uid);
    // Stops following and forgets the activities; answers still on their way are dropped.
    void clear();

signals:
    void fitnessActivitiesChanged();
    void includeBurnedCaloriesChanged();

private:
    QVariantList fitnessActivitiesValue() const;

    quint64 m_generation = 0;
    QList<ActivityModel> m_fitnessActivities;
    bool m_includeBurnedCalories = false;
    cloud::ListenerRegistration m_listener;
};

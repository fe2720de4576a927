#pragma once

#include "models/HealthRecords.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

class ExerciseSessionController;
class FitnessController;
class MealsController;
class ActivityLogController;
class UserController;
class WorkoutPlansController;

// The day's training list, keyed by document id.
class TrainingListModel : public KeyedListModel<UnifiedWorkoutItem> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles {
        KeyRole = Qt::UserRole + 1, TitleRole, CaloriesRole, DurationRole, EmojiRole, SourceRole, IsSessionRole,
        SetCountRole, IntensityRole
    };
    using KeyedListModel::KeyedListModel;
    void setItems(const QList<UnifiedWorkoutItem> &items) { sync(items); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const UnifiedWorkoutItem &row) const override { return row.id; }
    bool update(UnifiedWorkoutItem &held, UnifiedWorkoutItem &incoming) override;
};

// The home training tab: the plan banner, the day's totals and list, the
// burned-calories switch, and what a row opens or deletes.
class TrainingWidgetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY changed)
    Q_PROPERTY(int totalCalories READ totalCalories NOTIFY changed)
    Q_PROPERTY(int totalMinutes READ totalMinutes NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(TrainingListModel *items READ items CONSTANT)
    Q_PROPERTY(bool includeBurnedCalories READ includeBurnedCalories WRITE setIncludeBurnedCalories NOTIFY changed)
public:
    explicit TrainingWidgetState(QObject *parent = nullptr);

    // Shown while the profile's current plan id names no loaded plan.
    static bool bannerVisible(const QString &currentPlanId, const QList<WorkoutPlanModel> &plans);

    bool showBanner() const { return m_showBanner; }
    int totalCalories() const { return m_calories; }
    int totalMinutes() const { return m_minutes; }
    int count() const { return int(m_items->rows().size()); }
    TrainingListModel *items() const { return m_items; }
    bool includeBurnedCalories() const;
    void setIncludeBurnedCalories(bool on);

    Q_INVOKABLE void openPlans();
    Q_INVOKABLE void addWorkout();
    Q_INVOKABLE void openItem(const QString &key);
    // Asks first; a failed deletion shows the error toast and keeps the row.
    Q_INVOKABLE void confirmDelete(const QString &key);
    QCoro::Task<void> deleteItem(QString key);

signals:
    void changed();

private:
    void recompute();
    QCoro::Task<void> _confirmDelete(QString key);

    QPointer<UserController> m_user;
    QPointer<ActivityLogController> m_activities;
    QPointer<MealsController> m_meals;
    QPointer<FitnessController> m_fitness;
    QPointer<WorkoutPlansController> m_plans;
    TrainingListModel *m_items;
    bool m_showBanner = true;
    int m_calories = 0;
    int m_minutes = 0;
    QSet<QString> m_deleting; // a second tap while a deletion runs is ignored
};

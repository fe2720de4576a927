/*
 * Declares the QML state object behind the home training tab, and the keyed list model that holds
 * the day's training rows. QML must set all eight controller properties. Each of the five
 * READ/WRITE setters stores its pointer and calls wire(); between classBegin and componentComplete
 * the m_building flag is set, and componentComplete clears it and calls wire() once more. The
 * banner flag and both totals are cached in members, the rows live in m_items, and one changed
 * signal announces them all. Deletion starts at confirmDelete and ends in the deleteItem
 * coroutine, with m_deleting guarding each key.
 */
#pragma once

#include "controllers/UserController.h"
#include "controllers/ActivityLogController.h"
#include "controllers/MealsController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/WorkoutPlansController.h"
#include "controllers/NavigationController.h"
#include "coordinators/MealInputHandler.h"
#include "controllers/ExerciseSessionController.h"
#include "models/HealthRecords.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>


// The day's training list, keyed by document id.
class TrainingListModel : public KeyedListModel<UnifiedWorkoutItem> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    // KeyRole starts at Qt::UserRole + 1 so no role collides with Qt's built-in roles; each later
    // role is one higher, and roleNames maps them to the names QML reads.
    enum Roles {
        KeyRole = Qt::UserRole + 1, TitleRole, CaloriesRole, DurationRole, EmojiRole, SourceRole, IsSessionRole,
        SetCountRole, IntensityRole
    };
    using KeyedListModel::KeyedListModel;
    // Hands the whole day's list to the base class's sync, which identifies rows through keyOf.
    void setItems(const QList<UnifiedWorkoutItem> &items) { sync(items); }
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    // The document id is the row key, so two items with the same id share one key.
    QString keyOf(const UnifiedWorkoutItem &row) const override { return row.id; }
    bool update(UnifiedWorkoutItem &held, UnifiedWorkoutItem &incoming) override;
};

// The home training tab: the plan banner, the day's totals and list, the
// burned-calories switch, and what a row opens or deletes.
class TrainingWidgetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(ActivityLogController *activities READ activities WRITE setActivities REQUIRED)
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(FitnessController *fitness READ fitness WRITE setFitness REQUIRED)
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(NavigationController *navigation MEMBER m_navigation REQUIRED)
    Q_PROPERTY(MealInputHandler *inputs MEMBER m_inputs REQUIRED)
    Q_PROPERTY(ExerciseSessionController *sessions MEMBER m_sessions REQUIRED)
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY changed)
    Q_PROPERTY(int totalCalories READ totalCalories NOTIFY changed)
    Q_PROPERTY(int totalMinutes READ totalMinutes NOTIFY changed)
    Q_PROPERTY(int count READ count NOTIFY changed)
    Q_PROPERTY(TrainingListModel *items READ items CONSTANT)
    Q_PROPERTY(bool includeBurnedCalories READ includeBurnedCalories WRITE setIncludeBurnedCalories NOTIFY changed)
public:
    explicit TrainingWidgetState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    UserController *user() const { return m_user; }
    // The other four READ/WRITE setters work the same way. None checks for a repeated value, so
    // assigning the same controller again still calls wire().
    void setUser(UserController *c) { m_user = c; wire(); }
    ActivityLogController *activities() const { return m_activities; }
    void setActivities(ActivityLogController *c) { m_activities = c; wire(); }
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *c) { m_meals = c; wire(); }
    FitnessController *fitness() const { return m_fitness; }
    void setFitness(FitnessController *c) { m_fitness = c; wire(); }
    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *c) { m_plans = c; wire(); }
    // QML calls classBegin before it assigns any property and componentComplete after it has
    // assigned them all, so m_building spans every required assignment.
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    // Shown while the profile's current plan id names no loaded plan.
    static bool bannerVisible(const QString &currentPlanId, const QList<WorkoutPlanModel> &plans);

    // These getters return cached members; nothing is computed on read.
    bool showBanner() const { return m_showBanner; }
    int totalCalories() const { return m_calories; }
    int totalMinutes() const { return m_minutes; }
    // Counts the model's rows directly, so count always matches the list QML shows.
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
    // The single notify signal for showBanner, both totals, count and includeBurnedCalories, so
    // any emission makes QML re-read all of them.
    void changed();

private:
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    // Holds the connections made by wire(), so they can be dropped before a new set of controllers
    // is followed.
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    // QPointer becomes null when the QObject it tracks is destroyed, so a controller that goes
    // away first reads as null rather than dangling.
    QPointer<NavigationController> m_navigation;
    QPointer<MealInputHandler> m_inputs;
    QPointer<ExerciseSessionController> m_sessions;
    void recompute();
    QCoro::Task<void> _confirmDelete(QString key);

    QPointer<UserController> m_user;
    QPointer<ActivityLogController> m_activities;
    QPointer<MealsController> m_meals;
    QPointer<FitnessController> m_fitness;
    QPointer<WorkoutPlansController> m_plans;
    // The items property is CONSTANT, so QML keeps this one model object for the whole life of the
    // state.
    TrainingListModel *m_items;
    // Starts true, so the banner is shown until the cached values are first filled.
    bool m_showBanner = true;
    int m_calories = 0;
    int m_minutes = 0;
    QSet<QString> m_deleting; // a second tap while a deletion runs is ignored
};

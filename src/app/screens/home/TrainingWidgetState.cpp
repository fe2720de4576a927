/*
 * Backs the home tab's training card. recompute() puts the selected day's unified workouts into
 * TrainingListModel, totals their calories and minutes, and decides whether the plan banner shows.
 * wire() connects the fitness, meals, plans and user controllers to recompute, and the
 * burned-calories switch straight to changed(). While QML is still building the object, wire only
 * recomputes. Items are opened and deleted by key; deletion passes a confirmation sheet, then goes
 * to the session or activity store, and keys in progress are tracked so an item is not deleted
 * twice at once.
 */
#include "screens/home/TrainingWidgetState.h"

#include <tuple>

#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/ActivityLogController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Navigator.h"
#include "coordinators/MealInputHandler.h"
#include "translations/AppTranslations.h"
#include "facility/LogCategories.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "widgets/kit/Kit.h"

#include <QPointer>

QVariant TrainingListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const UnifiedWorkoutItem &item = rowAt(index.row());
    switch (role) {
    case KeyRole: return item.id;
    case TitleRole: return item.title;
    case CaloriesRole: return item.calories;
    case DurationRole: return item.duration;
    case EmojiRole: return item.emoji;
    case SourceRole: return item.source;
    case IsSessionRole: return item.isSession();
    case SetCountRole: return item.setCountValue();
    // Only activity items have an intensity; sessions give an empty string.
    case IntensityRole: return item.activity ? item.activity->intensityText() : QString();
    default: return {};
    }
}

QHash<int, QByteArray> TrainingListModel::roleNames() const
{
    return {{KeyRole, "key"},         {TitleRole, "title"},       {CaloriesRole, "calories"},
            {DurationRole, "duration"}, {EmojiRole, "emoji"},      {SourceRole, "source"},
            {IsSessionRole, "isSession"}, {SetCountRole, "setCount"}, {IntensityRole, "intensity"}};
}

bool TrainingListModel::update(UnifiedWorkoutItem &held, UnifiedWorkoutItem &incoming)
{
    // Every field but the id, which is the key, is compared. The incoming item is copied in even
    // when equal, and the result says whether the row changed.
    const bool same = held.title == incoming.title && held.calories == incoming.calories
        && held.duration == incoming.duration && held.emoji == incoming.emoji && held.source == incoming.source
        && held.setCount == incoming.setCount && held.activity == incoming.activity && held.session == incoming.session;
    held = incoming;
    return !same;
}

TrainingWidgetState::TrainingWidgetState(QObject *parent)
    : QObject(parent),
      m_items(new TrainingListModel(this))
{
    // Built before any controller is set, so the figures start from recompute's empty fallbacks.
    recompute();
}

void TrainingWidgetState::wire()
{
    // While QML builds the page, its figures are made ready before any view
    // shows them: what arrives after the view would animate in.
    if (m_building) {
        recompute();
        return;
    }
    // Old connections are dropped first, so replacing a controller neither leaves the old one
    // connected nor doubles a signal.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    if (m_fitness)
        m_wires << connect(m_fitness, &FitnessController::workoutsChanged, this, &TrainingWidgetState::recompute);
    if (m_meals)
        m_wires << connect(m_meals, &MealsController::selectedDateChanged, this, &TrainingWidgetState::recompute);
    if (m_plans) m_wires << connect(m_plans, &WorkoutPlansController::plansChanged, this, &TrainingWidgetState::recompute);
    if (m_user) m_wires << connect(m_user, &UserController::profileChanged, this, &TrainingWidgetState::recompute);
    // The switch changes nothing recompute compares, so it would emit nothing; changed is emitted
    // directly so readers of includeBurnedCalories update.
    if (m_activities)
        m_wires << connect(m_activities, &ActivityLogController::includeBurnedCaloriesChanged, this,
                           &TrainingWidgetState::changed);
    recompute();
}

bool TrainingWidgetState::bannerVisible(const QString &currentPlanId, const QList<WorkoutPlanModel> &plans)
{
    // The banner shows when no plan is chosen or the chosen id is missing from the user's plans;
    // for example, id "p2" with plans "p1" and "p3" gives true.
    if (currentPlanId.isEmpty()) return true;
    for (const WorkoutPlanModel &p : plans)
        if (p.id == currentPlanId) return false;
    return true;
}

void TrainingWidgetState::recompute()
{
    // The views' figures are signalled only when they change: a day of the
    // same totals (most days have no workout) re-evaluates none of them.
    const auto shown = [this] { return std::make_tuple(m_showBanner, m_calories, m_minutes, count()); };
    // before is taken ahead of any change, so the emit below compares old and new banner, totals
    // and count.
    const auto before = shown();
    const QString planId = m_user && m_user->userModel() ? m_user->userModel()->currentPlanId : QString();
    m_showBanner = bannerVisible(planId, m_plans ? m_plans->userPlans() : QList<WorkoutPlanModel>());
    const QList<UnifiedWorkoutItem> items =
        m_fitness && m_meals ? m_fitness->getUnifiedWorkoutsForDate(m_meals->selectedDate()) : QList<UnifiedWorkoutItem>();
    m_calories = 0;
    m_minutes = 0;
    for (const UnifiedWorkoutItem &i : items) {
        m_calories += i.calories;
        m_minutes += i.duration;
    }
    // The model gets the items on every pass and its own diff decides which rows change.
    m_items->setItems(items);
    if (shown() != before) emit changed();
}

bool TrainingWidgetState::includeBurnedCalories() const { return m_activities && m_activities->includeBurnedCalories(); }

void TrainingWidgetState::setIncludeBurnedCalories(bool on)
{
    // Toggles only on a real change, so QML setting the same value does not call
    // toggleBurnedCalories.
    if (m_activities && on != m_activities->includeBurnedCalories()) m_activities->toggleBurnedCalories(on);
}

void TrainingWidgetState::openPlans()
{
    if (m_navigation) m_navigation->changePage(2);
}

void TrainingWidgetState::addWorkout()
{
    // Without a meals controller an empty date is passed to the add-workout flow.
    if (m_inputs) m_inputs->showAddWorkout(m_meals ? m_meals->selectedDate() : QString());
}

void TrainingWidgetState::openItem(const QString &key)
{
    // Unknown keys are ignored. A session opens its detail page with the item's calories, an
    // activity opens its bottom sheet, and an item with neither does nothing.
    const int row = m_items->indexOfKey(key);
    if (row < 0) return;
    const UnifiedWorkoutItem &item = m_items->rows().at(row);
    if (item.session) {
        Navigator::instance()->push(QStringLiteral("exercise-session-detail"),
                                    {{QStringLiteral("session"), QVariant::fromValue(*item.session)},
                                     {QStringLiteral("calories"), item.calories}});
    } else if (item.activity) {
        showNalvoSheet(QStringLiteral("qrc:/Nalvo/widgets/ActivityBottomSheet.qml"),
                       {{QStringLiteral("activity"), QVariant::fromValue(*item.activity)}});
    }
}

void TrainingWidgetState::confirmDelete(const QString &key) { _confirmDelete(key); }

QCoro::Task<void> TrainingWidgetState::_confirmDelete(QString key)
{
    const int row = m_items->indexOfKey(key);
    if (row < 0) co_return;
    // The title is read before the sheet opens, because rows may move while it is up; deleteItem
    // looks the key up again.
    const QString title = m_items->rows().at(row).title;
    QPointer<TrainingWidgetState> self(this);
    auto sheet = showNalvoSheet(QStringLiteral("qrc:/Nalvo/screens/home/DeleteMealSheet.qml"),
                                {{QStringLiteral("name"), title},
                                 {QStringLiteral("titleKey"), QStringLiteral("fitness.deleteWorkoutTitle")},
                                 {QStringLiteral("confirmKey"), QStringLiteral("fitness.deleteWorkoutConfirm")}});
    const QVariant answer = co_await sheet;
    // Only an answer that converts to true proceeds, and self guards against this object being
    // destroyed while the sheet was open.
    if (!self || answer.toBool() != true) co_return;
    auto removal = self->deleteItem(key);
    co_await removal;
}

QCoro::Task<void> TrainingWidgetState::deleteItem(QString key)
{
    const int row = m_items->indexOfKey(key);
    // A key already being deleted is skipped, so a second confirmation does not send a second
    // delete.
    if (row < 0 || m_deleting.contains(key)) co_return;
    // The kind is read before any await, since the row can change once the store has deleted the
    // item.
    const bool session = m_items->rows().at(row).isSession();
    m_deleting.insert(key);
    QPointer<TrainingWidgetState> self(this);
    try {
        if (session) {
            ExerciseSessionController *store = m_sessions;
            // A missing store becomes an exception, so it reaches the same logged error toast as a
            // failed delete.
            if (!store) throw std::runtime_error("ExerciseSessionController is not registered");
            auto removal = store->deleteExerciseSession(key);
            co_await removal;
        } else {
            if (!m_activities) throw std::runtime_error("ActivityLogController is not registered");
            auto removal = m_activities->deleteFitnessActivity(key);
            co_await removal;
        }
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error deleting workout: ") + errorText(e);
        AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), userErrorText(e));
    }
    // The key is released whatever the outcome, if this object survived the await, so a failed
    // delete can be tried again.
    if (self) self->m_deleting.remove(key);
}

/*
 * Builds the teaser's first training day from active catalogue exercises with images, showing it
 * no earlier than kMinimumMs. accept() keeps that day as a plan without waiting and opens the
 * recipe showcase. keepShownDay reads the ids and level that build() stored, so it has something
 * to keep only after loading ends.
 */
#include "screens/onboarding/WorkoutTeaserState.h"

#include "cloud/Database.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/PendingWork.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"

#include <QCoroTimer>
#include <QPointer>
#include <QTimer>

QString WorkoutTeaserState::setsReps() const
{
    const auto [sets, reps] = onb::setsReps(m_level);
    return AppTranslations::tr(QStringLiteral("onboarding.workout_sets_reps"),
                               {{QStringLiteral("sets"), sets}, {QStringLiteral("reps"), reps}});
}

QString WorkoutTeaserState::focusLabel() const { return AppTranslations::tr(onb::focusKey(m_split)); }

QCoro::Task<void> WorkoutTeaserState::build()
{
    QPointer<WorkoutTeaserState> self(this);
    // The day shows after the minimum wait: a capture waits for it too.
    const PendingWork::Token pending = PendingWork::begin("teaser day");
    QTimer minimum;
    minimum.setSingleShot(true);
    // The timer starts before the query so the fetch time counts toward the minimum.
    minimum.start(kMinimumMs);
    QList<QVariantMap> rows;
    QStringList ids;
    try {
        cloud::Database *db = cloud::Database::instance();
        if (!db) throw std::runtime_error("no database");
        auto query =
            db->collection(QStringLiteral("workouts")).whereEqualTo(QStringLiteral("is_active"), true).limit(kFetched).get();
        const cloud::QuerySnapshot snap = co_await query;
        QList<ExerciseModel> all;
        for (const cloud::DocumentSnapshot &d : snap.docs()) {
            ExerciseModel e = ExerciseModel::fromFirestore(d.id(), d.data());
            // Exercises without an image are dropped before picking, so every row has a picture.
            if (!e.imgLink.isEmpty()) all.append(e);
        }
        const bool english = OnboardingFlow::instance()->isEnglish();
        for (const ExerciseModel &e : onb::pickTeaser(all, m_place, m_bodyweightOnly, english)) {
            ids.append(e.id);
            rows.append(QVariantMap{{QStringLiteral("key"), e.id},
                                    {QStringLiteral("name"), e.name(english, SettingsController::exerciseNamesInEnglish(m_settings))},
                                    {QStringLiteral("muscle"), onb::teaserMuscle(e, english)},
                                    {QStringLiteral("image"), e.imgLink}});
        }
    } catch (...) {
        // Any failure, including a missing database or a throw inside the rows, leaves the day
        // empty.
        rows.clear(); // the empty day: the full plan is made inside the app
        ids.clear();
    }
    if (!self) co_return;
    // Waits only for what remains of the minimum; a slow fetch adds no extra delay.
    if (minimum.isActive()) {
        auto timeout = qCoro(&minimum).waitForTimeout();
        co_await timeout;
    }
    // A destroyed or hidden page gets no rows and stays loading.
    if (!self || !isShown()) co_return;
    m_exercises->setRows(rows);
    m_exerciseIds = ids;
    m_loading = false;
    emit loaded();
}

void WorkoutTeaserState::accept()
{
    // The returned task is dropped, so a slow or failed plan write never delays the next page.
    keepShownDay(); // not awaited: the flow never waits for a write
    OnboardingFlow::instance()->onbTo(QStringLiteral("RecipeShowcaseScreen"));
}

QCoro::Task<QString> WorkoutTeaserState::keepShownDay()
{
    // Everything the write needs is taken now: the page may close meanwhile.
    WorkoutPlansController *plans = m_plans;
    // Returns an empty id while loading, with no shown exercises, or without a plans controller.
    if (m_loading || m_exerciseIds.isEmpty() || !plans) co_return QString();
    const QString dayTitle = focusLabel();
    const QMap<int, QPair<QList<PlanExercise>, QString>> days{
        {Clock::today().dayOfWeek(), {onb::firstDayExercises(m_exerciseIds, m_level), dayTitle}}};
    try {
        // The plan starts now and repeats that weekday for kFirstPlanWeeks (4) weeks.
        auto create = plans->createManualPlan(dayTitle, Clock::now(), days, onb::kFirstPlanWeeks);
        const QString id = co_await create;
        qCInfo(lcUi).noquote() << QStringLiteral("[onb] first day kept as plan ") + id;
        co_return id;
    } catch (const std::exception &e) {
        // A failed write is only logged, and the caller gets an empty id.
        qCWarning(lcUi).noquote() << QStringLiteral("[onb] first day plan ERROR ") + errorText(e);
    }
    co_return QString();
}

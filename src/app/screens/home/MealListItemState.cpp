/*
 * Keeps the state of one meal row: the meal it shows, whether it is slid aside, whether the delete
 * confirmation is open and whether a deletion is running. Setters emit only on a real change.
 * Deletion runs in steps: `askDelete` opens the confirmation, `answerDelete` closes it and either
 * deletes or slides the row back, and `runDelete` awaits the store's write and reports through
 * `deleteFinished`. Retry and details hand the meal to the retry service and the navigator.
 */
#include "screens/home/MealListItemState.h"

#include "controllers/MealsController.h"
#include "facility/Navigator.h"
#include "device/CrashReporter.h"
#include "screens/meals/MealDetailsScreenState.h"
#include "coordinators/MealRetryService.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"

#include <QPointer>

QString MealListItemState::lookOf(const QString &status)
{
    if (status == QLatin1String("processing")) return QStringLiteral("processing");
    if (status == QLatin1String("failed")) return QStringLiteral("failed");
    return QStringLiteral("normal");
}

qint64 MealListItemState::shown(double value, double quantity) { return shownTimes(value, quantity); }

void MealListItemState::setMeal(const QVariant &meal)
{
    // A value that is not a `MealModel` is ignored and the previous meal stays.
    if (!meal.canConvert<MealModel>()) return;
    MealModel m = meal.value<MealModel>();
    // An equal meal emits nothing, so the row's bindings are not re-read for an unchanged meal.
    if (m == m_meal) return;
    m_meal = std::move(m);
    emit mealChanged();
}

QString MealListItemState::caloriesText(int calories, const QString &) const
{
    return AppTranslations::tr(QStringLiteral("meals.calorieCount"), {{QStringLiteral("count"), calories}});
}

QString MealListItemState::emoji() const
{
    const QString e = m_meal.emojiText();
    return e.isEmpty() ? QStringLiteral("🍽️") : e;
}

void MealListItemState::setSwiped(bool swiped)
{
    if (m_swiped == swiped) return;
    m_swiped = swiped;
    emit swipedChanged();
}

void MealListItemState::setConfirmingDelete(bool confirming)
{
    if (m_confirmingDelete == confirming) return;
    m_confirmingDelete = confirming;
    emit confirmingDeleteChanged();
}

void MealListItemState::askDelete() { setConfirmingDelete(true); }

void MealListItemState::answerDelete(bool yes)
{
    setConfirmingDelete(false);
    if (yes) deleteMeal();
    else setSwiped(false);
}

void MealListItemState::setStore(MealsController *store) { m_store = store; }

void MealListItemState::deleteMeal() { runDelete(); }

QCoro::Task<void> MealListItemState::runDelete()
{
    // Returns early while a deletion is running, so a second tap sends no second delete; a meal
    // without id is never sent.
    if (m_deleting || m_meal.id.isEmpty()) co_return;
    // After the await this state may already be deleted, since the list model deletes a row's
    // state when its meal leaves.
    QPointer<MealListItemState> self(this);
    const QString id = m_meal.id;
    m_deleting = true;
    emit deletingChanged();
    bool ok = true;
    QString message;
    try {
        // A missing store goes through the same catch as a failed write, so both end in the error
        // toast and `deleteFinished(false)`.
        MealsController *store = m_store;
        if (!store) throw std::runtime_error("The meal log is not available");
        auto deleteMeal = store->deleteMeal(id);
        co_await deleteMeal;
    } catch (const std::exception &e) {
        ok = false;
        message = userErrorText(e);
    }
    // The toast is shown even if the row's state is gone; only the steps below need `self`.
    if (!ok) AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), message);
    if (!self) co_return;
    self->m_deleting = false;
    emit self->deletingChanged();
    self->setSwiped(false);
    emit self->deleteFinished(ok);
}

void MealListItemState::retry() { MealRetryService::retry(m_store, m_meal); }

void MealListItemState::openDetails()
{
    Navigator *nav = Navigator::instance();
    QString route = QStringLiteral("meal-details");
    // An unregistered route is recorded with the crash reporter and replaced by the page's file.
    if (nav->routeSource(route).isEmpty()) {
        // A tap must never do nothing: the page is opened by its file.
        CrashReporter::recordError(QStringLiteral("The route meal-details is not registered"), {}, false);
        route = QString::fromLatin1(MealDetailsScreenState::source);
    }
    nav->push(route, {{QStringLiteral("meal"), mealValue()}});
}

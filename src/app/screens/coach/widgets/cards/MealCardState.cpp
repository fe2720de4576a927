/*
 * Reads one logged meal from the local database each time the id changes and turns it into display
 * strings for QML. setMealId stores the id and starts load. load checks the id and the signed-in
 * user, reads the document, and keeps it only if it belongs to that user; it then builds a map of
 * name, emoji, image and scaled macro labels. finish clears loading and marks the card unavailable
 * whenever that map is empty.
 */
#include "screens/coach/widgets/cards/MealCardState.h"

#include "cloud/Database.h"
#include "models/MealModel.h"
#include "models/MealTotals.h"
#include "screens/coach/widgets/cards/CardBlockBuilderState.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "models/NumberFormat.h"
#include "utils/Session.h"

#include <QPointer>

void MealCardState::setMealId(const QString &id)
{
    // Setting the same id again starts no second read.
    if (id == m_mealId) return;
    m_mealId = id;
    emit mealIdChanged();
    load();
}

void MealCardState::finish(QVariantMap meal)
{
    m_loading = false;
    m_unavailable = meal.isEmpty();
    m_meal = std::move(meal);
    emit stateChanged();
}

// The local database is the only store: the cache-first read is one read.
QCoro::Task<void> MealCardState::load()
{
    QPointer<MealCardState> self(this);
    const QString id = m_mealId;
    const QString uid = Session::currentUid();
    // An unsafe id or a signed-out session ends at once as unavailable, with no read issued.
    if (!isSafeDocumentId(id) || uid.isEmpty()) {
        finish({});
        co_return;
    }
    QVariantMap shown;
    try {
        auto read = database()->collection(QStringLiteral("meals")).doc(id).get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (snap.exists()) {
            const MealModel meal = MealModel::fromFirestore(snap.id(), snap.data());
            if (meal.userId == uid) {
                // Each macro is scaled by the meal's quantity through shownTimes before it is
                // formatted.
                const double q = meal.quantityValue();
                const auto times = [q](double v) { return shownTimes(v, q); };
                const QString g = QStringLiteral("g");
                shown = {
                    {QStringLiteral("name"), meal.name},
                    {QStringLiteral("emoji"), meal.emojiText().isEmpty() ? QStringLiteral("🍽️") : meal.emojiText()},
                    {QStringLiteral("imageUrl"), meal.imageUrlText()},
                    {QStringLiteral("calories"),
                     AppTranslations::tr(QStringLiteral("meals.calorieCount"),
                                         {{QStringLiteral("count"), times(exactCalories(meal))}})},
                    {QStringLiteral("protein"), QString::number(times(exactProtein(meal))) + g},
                    {QStringLiteral("carbs"), QString::number(times(exactCarbs(meal))) + g},
                    {QStringLiteral("fat"), QString::number(times(exactFat(meal))) + g},
                };
            }
        }
    } catch (const std::exception &) {
        // A read failure shows the unavailable state; nothing is logged.
    }
    // The card may be destroyed or switched to another id while the read is pending; a stale
    // result is dropped so an older read cannot overwrite the state for a newer id.
    if (!self || self->m_mealId != id) co_return;
    self->finish(shown);
}

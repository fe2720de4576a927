/*
 * Follows the `meal_plans` documents whose userId is the signed-in uid, and rebuilds the day map
 * on every snapshot. _cancel removes the listener and raises m_generation, so a callback from an
 * earlier listener is ignored. Signing out also empties the map and emits daysChanged.
 */
#include "controllers/MealPlansController.h"

#include "facility/LogCategories.h"
#include "utils/ErrorText.h"

#include <QPointer>

MealPlansController::~MealPlansController() { _cancel(); }

void MealPlansController::onClose() { _cancel(); }

void MealPlansController::onSignedIn(const QString &uid) { _initStream(uid); }

void MealPlansController::onSignedOut()
{
    _cancel();
    m_days.clear();
    emit daysChanged();
}

void MealPlansController::_cancel()
{
    if (m_sub) m_sub->remove();
    m_sub.reset();
    // Raising the generation also stops callbacks from a removed listener that were already on
    // their way.
    ++m_generation;
}

QMap<QString, MealPlanDay> MealPlansController::daysOf(const cloud::QuerySnapshot &snapshot)
{
    QMap<QString, MealPlanDay> days;
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        try {
            MealPlanDay day = MealPlanDay::fromFirestore(doc.id(), doc.data());
            // A document with an empty date is skipped, and a later one with the same date
            // overwrites the earlier one.
            if (!day.date.isEmpty()) days.insert(day.date, day);
        } catch (const std::exception &e) {
            // One unreadable document is logged and skipped; the rest of the snapshot is still
            // used.
            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable meal plan ") + doc.id() + QStringLiteral(": ") + errorText(e);
        }
    }
    return days;
}

void MealPlansController::_initStream(const QString &uid)
{
    _cancel();
    cloud::Database *db = cloud::Database::instance();
    // With no database there is no stream, and m_days keeps whatever it held.
    if (!db) return;
    QPointer<MealPlansController> self(this);
    const quint64 generation = m_generation;
    m_sub = db->collection(QStringLiteral("meal_plans"))
                .whereEqualTo(QStringLiteral("userId"), uid)
                .addSnapshotListener([self, generation](const cloud::QuerySnapshot &snap,
                                                        const std::optional<cloud::Error> &error) {
                    if (!self || self->m_generation != generation) return;
                    if (error) {
                        qCWarning(lcMeals).noquote() << QStringLiteral("❌ meal_plans stream error: ") + error->toString();
                        return;
                    }
                    // The whole map is replaced on each snapshot, so removed documents disappear.
                    self->m_days = daysOf(snap);
                    emit self->daysChanged();
                });
}

// The meal log's writes: meals and water entries added, changed and
// deleted. Failures are logged and thrown to the caller; the live queries
// bring every change back into the lists.

#include "controllers/MealsController.h"
#include "controllers/meals/MealPaths.h"

#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "utils/CloudAccess.h"
#include "utils/DatedWrite.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QPointer>

#include <functional>

using namespace mealpaths;

namespace {
// Without its day and moment a meal or water entry is stored but never shown.
void requireDated(const QString &what, const QVariantMap &data)
{
    // It is called inside each write's try block, so a missing day or moment is logged and
    // rethrown like a failed write, and nothing is sent.
    datedwrite::require(what, data, {kDate}, {kTimestamp});
}
} // namespace

QCoro::Task<QString> MealsController::addMeal(MealModel meal)
{
    // The coroutine can resume after the controller is destroyed; the guard keeps the signal from
    // reaching a dead object.
    QPointer<MealsController> self(this);
    const QVariantMap data = meal.toFirestore();
    qCInfo(lcMeals).noquote() << QString::fromLatin1("Adding meal: ")
                                     + records::toText(QVariant::fromValue(meal.toFirestoreOrdered()));
    QString id;
    try {
        requireDated(QStringLiteral("The meal"), data);
        const cloud::CollectionReference meals = database()->collection(kMeals);
        auto adding = meals.add(data);
        // The id is known only once the add completes, and it is the new document's id that the
        // caller gets back.
        const cloud::DocumentReference ref = co_await adding;
        id = ref.id();
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error adding meal: ") + errorText(e);
        throw;
    }
    qCInfo(lcMeals).noquote() << QString::fromLatin1("Meal added: ") + id;
    // The lists are not touched here: the meals query brings the new meal in.
    if (self) emit self->activityLogged(ActivityType::meal);
    co_return id;
}

QCoro::Task<void> MealsController::addMeals(QList<MealModel> meals)
{
    // An empty list writes nothing and sends no activity signal.
    if (meals.isEmpty()) co_return;
    QPointer<MealsController> self(this);
    try {
        cloud::Database *db = database();
        const cloud::CollectionReference collection = db->collection(kMeals);
        cloud::WriteBatch batch = db->batch();
        for (const MealModel &meal : std::as_const(meals)) {
            const QVariantMap data = meal.toFirestore();
            // An undated meal throws before the commit, so none of the batch's meals is written.
            requireDated(QStringLiteral("The meal"), data);
            batch.set(collection.doc(), data);
        }
        auto commit = batch.commit();
        co_await commit;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error adding meals: ") + errorText(e);
        throw;
    }
    qCInfo(lcMeals).noquote() << QString::fromLatin1("Batch added ") + QString::number(meals.size())
                                     + QString::fromLatin1(" meals");
    if (self) emit self->activityLogged(ActivityType::meal);
}

QCoro::Task<void> MealsController::addWater(int amount, QString dayKey)
{
    const QString uid = Session::currentUid();
    // Unlike addWaterOnce, a missing user here ends the call quietly without an error.
    if (uid.isEmpty()) co_return;
    QPointer<MealsController> self(this);
    const WaterModel entry = newWaterEntry(uid, amount, dayKey);
    try {
        const QVariantMap data = entry.toFirestore();
        requireDated(QStringLiteral("The water entry"), data);
        const cloud::CollectionReference water = database()->collection(kWater);
        auto adding = water.add(data);
        co_await adding;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error adding water entry: ") + errorText(e);
        throw;
    }
    if (self) emit self->activityLogged(ActivityType::water);
}

QCoro::Task<void> MealsController::addWaterOnce(int amount, QString dayKey, QString documentId)
{
    const QString uid = Session::currentUid();
    // Throwing rather than returning lets the caller tell "not written" apart from a completed
    // write.
    if (uid.isEmpty()) throw cloud::Error(QStringLiteral("unauthenticated"), QStringLiteral("Nobody is signed in"));
    QPointer<MealsController> self(this);
    bool created = false;
    try {
        const QVariantMap data = newWaterEntry(uid, amount, dayKey).toFirestore();
        requireDated(QStringLiteral("The water entry"), data);
        // The document path is the water collection plus the caller's id; creating yields false
        // when a document with that id already exists.
        auto creating = createIfAbsent(kWater + kSlash + documentId, data);
        created = co_await creating;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error adding water entry: ") + errorText(e);
        throw;
    }
    // A second hand-off of the same id writes nothing and sends no activity signal.
    if (created && self) emit self->activityLogged(ActivityType::water);
}

WaterModel MealsController::newWaterEntry(const QString &uid, int amount, const QString &dayKey)
{
    // The id is left unset here; the write gives the document its id.
    WaterModel entry;
    entry.userId = uid;
    entry.date = dayKey;
    entry.amount = amount;
    // The moment is taken when the entry is made, before the write is sent.
    entry.timestamp = Clock::now();
    return entry;
}

QCoro::Task<void> MealsController::updateMealFields(QString mealId, QVariantMap fields)
{
    try {
        // The fields go to the document as given, with no check for day or moment; the meals query
        // brings the change back.
        const cloud::DocumentReference ref = database()->doc(kMeals + kSlash + mealId);
        auto write = ref.update(fields);
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error updating meal fields: ") + errorText(e);
        throw;
    }
}

QCoro::Task<void> MealsController::deleteMeal(QString mealId)
{
    try {
        // The meal leaves the lists only when the meals query reports the deletion.
        const cloud::DocumentReference ref = database()->doc(kMeals + kSlash + mealId);
        auto removal = ref.remove();
        co_await removal;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error deleting meal: ") + errorText(e);
        throw;
    }
}

namespace {
QCoro::Task<void> deleteWaterDocument(QPointer<MealsController> self, QString entryId,
                                      std::function<void(const QString &)> done)
{
    // Failures are logged and swallowed rather than thrown, because deleteWaterEntry does not
    // await this task.
    try {
        const cloud::DocumentReference ref = database()->doc(kWater + kSlash + entryId);
        auto removal = ref.remove();
        co_await removal;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error deleting water entry: ") + errorText(e);
        co_return;
    }
    // The callback runs only after a successful removal, and only while the controller still
    // exists.
    if (self) done(entryId);
}
} // namespace

void MealsController::deleteWaterEntry(const QString &entryId)
{
    QPointer<MealsController> self(this);
    // The task is started and not awaited, so the call returns before the deletion is done.
    deleteWaterDocument(self, entryId, [self](const QString &id) {
        if (!self) return;
        const auto removed = self->m_waterEntries.removeIf([&](const WaterModel &w) { return w.id == id; });
        // When no held entry has that id, no change is signalled.
        if (removed == 0) return;
        self->_waterChanged();
    });
}

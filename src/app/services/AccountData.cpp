#include "AccountData.h"

#include "backend/PhotoAnalysisRoute.h"
#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "services/StorageImage.h"

#include <QSet>

#include <algorithm>
#include <functional>

namespace accountdata {

namespace {

// The database takes at most this many writes in one batch.
constexpr int kBatchLimit = 500;

QString text(const char *s) { return QString::fromLatin1(s); }

// Commits `writes` (each adds itself to a batch) in batches of kBatchLimit.
QCoro::Task<void> commitInBatches(cloud::Database *db, QList<std::function<void(cloud::WriteBatch &)>> writes)
{
    for (qsizetype start = 0; start < writes.size(); start += kBatchLimit) {
        cloud::WriteBatch batch = db->batch();
        for (qsizetype i = start; i < std::min(writes.size(), start + kBatchLimit); ++i) writes.at(i)(batch);
        auto committing = batch.commit();
        co_await committing;
    }
}

// Clears `field` (a dotted path) in every document of `collection` where it
// is set, leaving the rest of each document as it is.
QCoro::Task<void> clearField(cloud::Database *db, QString collection, QString field)
{
    auto query = db->collection(collection).whereNotEqualTo(field, QVariant::fromValue(nullptr)).get();
    const cloud::QuerySnapshot found = co_await query;
    QList<std::function<void(cloud::WriteBatch &)>> writes;
    for (const cloud::DocumentSnapshot &doc : found.docs()) {
        const cloud::DocumentReference ref = doc.reference();
        writes.append([ref, field](cloud::WriteBatch &b) { b.update(ref, {{field, cloud::FieldValue::deleteField()}}); });
    }
    auto committing = commitInBatches(db, std::move(writes));
    co_await committing;
}

} // namespace

QList<OwnedCollection> ownedCollections()
{
    const QString userId = text("userId"), uid = text("uid");
    return {
        {text("meals"), userId},
        {text("water"), userId},
        {text("steps"), userId},
        {text("weight_records"), userId},
        {text("fitness_activities"), userId},
        {text("exercise_sessions"), uid},
        {text("saved_meals"), userId},
        {text("saved_groups"), userId},
        {text("user_recipes"), text("user_id")},
        {text("meal_plans"), userId},
        {text("nutri_feedback"), userId},
        {text("reportedProductIssues"), userId},
        {text("threads"), uid},
        {text("messages"), uid},
        {text("memories"), uid},
        {text("chat_usage"), uid},
        {text("user_plans"), uid},
        {text("plan_days"), uid},
        {text("friendRequests"), text("from_user_id")},
        {text("friendRequests"), text("to_user_id")},
    };
}

QStringList photoFolders() { return {QString::fromLatin1(mealImagesFolder)}; }

QCoro::Task<void> removeAccountData(QString uid)
{
    auto *db = cloud::Database::instance();
    if (!db || uid.isEmpty()) co_return;

    // Traces in other people's documents: written by the backend, so no
    // owner field leads to them.
    auto unfriending = clearField(db, text("users"), text("friends.") + uid);
    co_await unfriending;
    auto unreacting = clearField(db, text("meals"), text("reactions.") + uid);
    co_await unreacting;
    // A product the user added stays in the catalogue, without their name.
    {
        auto query = db->collection(text("products")).whereEqualTo(text("added_by"), uid).get();
        const cloud::QuerySnapshot added = co_await query;
        QList<std::function<void(cloud::WriteBatch &)>> writes;
        for (const cloud::DocumentSnapshot &doc : added.docs()) {
            const cloud::DocumentReference ref = doc.reference();
            writes.append([ref](cloud::WriteBatch &b) {
                b.update(ref, {{QString::fromLatin1("added_by"), cloud::FieldValue::deleteField()}});
            });
        }
        auto committing = commitInBatches(db, std::move(writes));
        co_await committing;
    }

    // The owned documents; the profile waits for the end.
    QSet<QString> seen;
    QList<std::function<void(cloud::WriteBatch &)>> removals;
    for (const OwnedCollection &owned : ownedCollections()) {
        auto query = db->collection(owned.collection).whereEqualTo(owned.ownerField, uid).get();
        const cloud::QuerySnapshot found = co_await query;
        for (const cloud::DocumentSnapshot &doc : found.docs()) {
            const cloud::DocumentReference ref = doc.reference();
            if (seen.contains(ref.path())) continue; // a request names us at both ends only if sent to ourselves
            seen.insert(ref.path());
            removals.append([ref](cloud::WriteBatch &b) { b.remove(ref); });
        }
    }
    auto removing = commitInBatches(db, std::move(removals));
    co_await removing;

    // Every photo uploaded under the user's name, also those no meal names any more.
    cloud::Storage *storage = mealImageStorage();
    for (const QString &folder : photoFolders()) {
        auto listing = storage->listAll(folder);
        const QStringList files = co_await listing;
        const QString prefix = folder + QLatin1Char('/') + uid + QLatin1Char('_');
        for (const QString &path : files) {
            if (!path.startsWith(prefix)) continue;
            auto deleting = storage->remove(path);
            try {
                co_await deleting;
            } catch (const cloud::StorageError &e) {
                if (e.code() != QLatin1String("object-not-found")) throw;
            }
        }
    }

    auto removingProfile = db->doc(text("users/") + uid).remove();
    co_await removingProfile;
}

} // namespace accountdata

#include "AccountData.h"

#include "cloud/Database.h"
#include "cloud/Storage.h"
#include "utils/MealImageLocator.h"
#include "widgets/MealImageProvider.h"

namespace accountdata {

QStringList ownedCollections()
{
    return {QString::fromLatin1("meals"), QString::fromLatin1("water"), QString::fromLatin1("steps"),
            QString::fromLatin1("weight_records"), QString::fromLatin1("fitness_activities"),
            QString::fromLatin1("exercise_sessions")};
}

QCoro::Task<void> removeAccountData(QString uid)
{
    auto *db = cloud::Database::instance();
    if (!db || uid.isEmpty()) co_return;
    const QString mealImage = QString::fromLatin1("imageUrl");
    for (const QString &name : ownedCollections()) {
        auto query = db->collection(name).whereEqualTo(QString::fromLatin1("userId"), uid).get();
        const cloud::QuerySnapshot owned = co_await query;
        if (owned.docs().isEmpty()) continue;
        QStringList photos;
        cloud::WriteBatch batch = db->batch();
        for (const cloud::DocumentSnapshot &doc : owned.docs()) {
            batch.remove(doc.reference());
            const QString image = doc.data().value(mealImage).toString();
            if (MealImageLocator::kindOf(image) == MealImageKind::storagePath) photos.append(image);
        }
        auto committing = batch.commit();
        co_await committing;
        // The documents are gone: a photo left behind is printed, not thrown.
        for (const QString &path : photos) {
            auto removing = mealImageStorage()->remove(path);
            try {
                co_await removing;
            } catch (const std::exception &e) {
                qInfo().noquote() << QString::fromLatin1("Error deleting photo ") + path + QString::fromLatin1(": ") +
                                         QString::fromUtf8(e.what());
            }
        }
    }
    auto removingProfile = db->doc(QString::fromLatin1("users/") + uid).remove();
    co_await removingProfile;
}

} // namespace accountdata

// The photo meals of the followed friends, one live query each.

#include "controllers/MealsController.h"
#include "controllers/meals/MealPaths.h"

#include "facility/LogCategories.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QPointer>

#include <algorithm>

using namespace mealpaths;

void MealsController::initializeFriendsMealsStreams(const QMap<QString, bool> &friends)
{
    // The old listeners are stopped and the map emptied and announced first, so a friend who is no
    // longer followed disappears even before any new snapshot arrives.
    _cancelFriendQueries();
    m_friendsMeals.clear();
    emit friendsMealsChanged();
    // A hand-off that arrives after sign-out follows nobody.
    if (Session::currentUid().isEmpty()) return;
    cloud::Database *db = cloud::Database::instance();
    // Without a database nobody is followed and the map stays empty.
    if (!db) return;
    QPointer<MealsController> self(this);
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) {
        // Only friends whose value is true are followed; false entries are skipped.
        if (!it.value()) continue;
        const QString friendId = it.key();
        cloud::ListenerRegistration reg =
            db->collection(kMeals)
                .whereEqualTo(kUserId, friendId)
                .whereEqualTo(kSource, kCamera)
                .orderBy(kTimestamp, true)
                .addSnapshotListener([self, friendId](const cloud::QuerySnapshot &snap,
                                                      const std::optional<cloud::Error> &error) {
                    // A snapshot is dropped once the controller is gone or the friend's
                    // registration was removed by a later call.
                    if (!self || !self->m_friendSubs.contains(friendId)) return;
                    if (error) {
                        qCWarning(lcMeals).noquote()
                            << QStringLiteral("Error fetching friend meals: ") + error->toString();
                        // On an error the friend's last list is kept as it was.
                        return;
                    }
                    QList<MealModel> meals;
                    for (const cloud::DocumentSnapshot &doc : snap.docs()) {
                        try {
                            // One unreadable document is skipped instead of losing the friend's
                            // whole list.
                            meals.append(MealModel::fromFirestore(doc.id(), doc.data()));
                        } catch (const std::exception &e) {
                            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable meal ") + doc.id()
                                                                + QStringLiteral(": ") + errorText(e);
                        }
                    }
                    // Each snapshot replaces the friend's whole list.
                    self->m_friendsMeals.insert(friendId, meals);
                    emit self->friendsMealsChanged();
                });
        m_friendSubs.insert(friendId, reg);
    }
}

QList<MealModel> MealsController::getAllFriendsMealsSorted() const
{
    QList<MealModel> out;
    for (const auto &list : m_friendsMeals) out.append(list);
    // All friends are merged newest first; for equal timestamps the friends' key order and each
    // friend's own order are kept.
    std::stable_sort(out.begin(), out.end(),
                     [](const MealModel &a, const MealModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

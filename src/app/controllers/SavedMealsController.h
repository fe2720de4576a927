#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/MealModel.h"
#include "models/SavedGroup.h"
#include "models/UserModel.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>

#include <optional>

// The signed-in user's saved meals and named groups of them, followed live
// from `saved_meals` and `saved_groups`. Until the account's older list inside
// the profile has been moved into `saved_meals` (once, by the migration here),
// the items show both, each meal once.
//
// The profile comes in through setProfile (AppRuntime connects the user
// controller to it); every change may run the migration. Sign-out stops both
// queries and empties both lists.
class SavedMealsController : public SignInAwareController {
    Q_OBJECT
public:
    // The most writes one batch of the database takes.
    static constexpr int kBatchLimit = 500;

    explicit SavedMealsController(QObject *parent = nullptr) : SignInAwareController(parent) {}
    ~SavedMealsController() override;
    void onClose() override;

    // The saved meals to show: the documents (newest first), then, until the
    // migration has finished, the profile's older entries not already shown.
    QList<MealModel> items() const { return mergedItems(m_items, heldProfile()); }
    // The rule of items: `documents`, then the profile's older entries whose
    // id none before has; the older list is left out once migrated.
    static QList<MealModel> mergedItems(const QList<MealModel> &documents, const UserModel *profile);
    // Newest first; a group whose creation time is pending comes last.
    QList<SavedGroup> groups() const { return m_groups; }
    bool migrated() const { return heldProfile() && heldProfile()->savedMealsMigratedV2; }
    // Whether some shown meal has exactly this id (never for an empty id).
    Q_INVOKABLE bool isSaved(const QString &mealId) const;
    // The document id of a saved meal: its id, else "legacy_<ms>_<calories>".
    static QString docIdFor(const MealModel &meal);
    // The group's meals that still exist, in the group's order.
    QList<MealModel> itemsForGroup(const SavedGroup &group) const;

    // Failures of these writes are thrown to the caller.
    QCoro::Task<void> saveItem(MealModel meal);
    QCoro::Task<void> removeItem(QString docId);
    QCoro::Task<QString> createGroup(QString name, QString emoji, QStringList itemIds);
    QCoro::Task<void> renameGroup(QString groupId, QString name, QString emoji);
    QCoro::Task<void> deleteGroup(QString groupId);

    // The profile the user controller holds now (none while none is loaded).
    void setProfile(const std::optional<UserModel> &profile);
    // Moves the profile's older list into `saved_meals` once; see the source.
    QCoro::Task<void> _migrateIfNeeded(QString uid);
    // Whether the user's stored saved meals hold every id written.
    static bool copyVerified(const QSet<QString> &written, const QStringList &stored);

    bool hasItemsSubscription() const { return m_itemsSub.has_value(); }
    bool hasGroupsSubscription() const { return m_groupsSub.has_value(); }
    bool isMigrating() const { return m_migrating; }

signals:
    void itemsChanged();
    void groupsChanged();
    // A meal was saved for the signed-in user.
    void activityLogged(ActivityType kind);
    // A migration attempt ended (finished or not); for tests and logs.
    void migrationAttemptEnded(bool finished);

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    template <class Apply>
    cloud::ListenerRegistration _listen(const QString &collection, const QString &uid, Apply apply);
    void _startStream(const QString &uid);
    void _cancelStreams();
    static QCoro::Task<bool> _migrate(QString uid, QList<MealModel> legacy);
    // The held profile when it is the signed-in user's.
    const UserModel *heldProfile() const;

    QList<MealModel> m_items;   // documents, newest meal time first
    QList<SavedGroup> m_groups; // newest first
    std::optional<UserModel> m_profile;
    std::optional<cloud::ListenerRegistration> m_itemsSub;
    std::optional<cloud::ListenerRegistration> m_groupsSub;
    quint64 m_streamId = 0;     // snapshots of a cancelled query are dropped
    bool m_migrating = false;   // an attempt started for this sign-in
};

/*
 * Holds the signed-in user's saved meals and saved groups, each followed by a live query on the
 * userId field. It also moves the older saved meals kept inside the user's profile into documents
 * of their own. Sign-in starts both streams and then tries the migration, and setProfile stores
 * the profile and tries again. mergedItems combines the documents with the profile's older list,
 * keeping each document id once, until the profile's migrated flag is set. m_streamId is bumped on
 * every cancel, and each listener callback and migration compares it with the value it started
 * with. Writes go straight to the database, and the lists change only through the listeners.
 */
#include "controllers/SavedMealsController.h"

#include "facility/LogCategories.h"
#include "models/RecordReader.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace {

const QString kSavedMeals = QStringLiteral("saved_meals");
const QString kSavedGroups = QStringLiteral("saved_groups");
const QString kUserId = QStringLiteral("userId");
const QString kMigratedFlag = QStringLiteral("savedMealsMigratedV2");

// The stored form of a saved meal of `uid`; createdAt is the server's time.
QVariantMap savedMealData(const MealModel &meal, const QString &uid)
{
    // The meal's own stored form is extended with the owner's uid, which is the field both live
    // queries filter on.
    QVariantMap data = meal.toFirestoreForAddingSavedMeals();
    data.insert(kUserId, uid);
    data.insert(QStringLiteral("createdAt"), cloud::FieldValue::serverTimestamp());
    return data;
}

cloud::DocumentReference userDoc(cloud::Database *db, const QString &uid)
{
    return db->collection(QStringLiteral("users")).doc(uid);
}

} // namespace

SavedMealsController::~SavedMealsController() { _cancelStreams(); }

void SavedMealsController::onClose() { _cancelStreams(); }

// ---------------------------------------------------------------- reading

QString SavedMealsController::docIdFor(const MealModel &meal)
{
    // A meal without an id gets one from its time and rounded calories; for example, 1000 ms and
    // 249.5 kcal give "legacy_1000_250". Two such meals with equal time and rounded calories
    // therefore share one document.
    if (!meal.id.isEmpty()) return meal.id;
    // std::llround rounds halves away from zero.
    return QStringLiteral("legacy_%1_%2")
        .arg(meal.timestamp.toMSecsSinceEpoch())
        .arg(std::llround(meal.calories.toDouble()));
}

const UserModel *SavedMealsController::heldProfile() const
{
    // The profile counts only when it belongs to the uid signed in now, so a profile left over
    // from another account is ignored.
    return m_profile && !uid().isEmpty() && m_profile->userId == uid() ? &*m_profile : nullptr;
}

QList<MealModel> SavedMealsController::mergedItems(const QList<MealModel> &documents, const UserModel *profile)
{
    // The documents alone are shown once the profile is migrated or has no older entries.
    if (!profile || profile->savedMealsMigratedV2 || profile->savedMeals.isEmpty()) return documents;
    QList<MealModel> out;
    out.reserve(documents.size() + profile->savedMeals.size());
    QSet<QString> seen;
    // Documents come first, then the profile's entries, and the first meal of each id wins. For
    // example, documents [a] and older entries with ids a and b give [a from the document, b from
    // the profile].
    for (const QList<MealModel> *list : {&documents, &profile->savedMeals})
        for (const MealModel &meal : *list) {
            const QString id = docIdFor(meal);
            if (seen.contains(id)) continue;
            seen.insert(id);
            out.append(meal);
        }
    return out;
}

bool SavedMealsController::isSaved(const QString &mealId) const
{
    // An empty id never matches, even if some shown meal also has an empty id.
    if (mealId.isEmpty()) return false;
    const QList<MealModel> shown = items();
    // This compares the meal's id field, not docIdFor, so an older entry without an id is never
    // reported as saved.
    return std::any_of(shown.cbegin(), shown.cend(), [&mealId](const MealModel &m) { return m.id == mealId; });
}

QList<MealModel> SavedMealsController::itemsForGroup(const SavedGroup &group) const
{
    const QList<MealModel> shown = items();
    QHash<QString, qsizetype> byId;
    // When two shown meals share a document id, the later index overwrites the earlier one.
    for (qsizetype i = 0; i < shown.size(); ++i) byId.insert(docIdFor(shown.at(i)), i);
    QList<MealModel> out;
    // The result follows the group's itemIds order; ids with no shown meal are skipped, and a
    // repeated id appears twice.
    for (const QString &id : group.itemIds) {
        const auto it = byId.constFind(id);
        if (it != byId.cend()) out.append(shown.at(*it));
    }
    return out;
}

// ---------------------------------------------------------------- sign-in

void SavedMealsController::onSignedIn(const QString &uid)
{
    // Cleared so that an attempt still pending from the previous account cannot block this
    // account's migration.
    m_migrating = false;
    _startStream(uid);
    _migrateIfNeeded(uid);
}

void SavedMealsController::onSignedOut()
{
    _cancelStreams();
    m_migrating = false;
    // Each signal fires only when its list actually had something to clear.
    const bool hadItems = !m_items.isEmpty();
    const bool hadGroups = !m_groups.isEmpty();
    m_items.clear();
    m_groups.clear();
    if (hadItems) emit itemsChanged();
    if (hadGroups) emit groupsChanged();
}

void SavedMealsController::setProfile(const std::optional<UserModel> &profile)
{
    m_profile = profile;
    emit itemsChanged(); // the older list and the migrated flag are part of the items
    // Every profile change retries the migration; _migrateIfNeeded itself decides whether anything
    // runs.
    if (!uid().isEmpty()) _migrateIfNeeded(uid());
}

// One of the user's two live queries; `apply` takes each snapshot while this
// sign-in's queries run. An error prints one line and keeps the last list.
template <class Apply>
cloud::ListenerRegistration SavedMealsController::_listen(const QString &collection, const QString &uid, Apply apply)
{
    const quint64 streamId = m_streamId;
    QPointer<SavedMealsController> self(this);
    return cloud::Database::instance()->collection(collection).whereEqualTo(kUserId, uid).addSnapshotListener(
        [self, streamId, collection, apply](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &error) {
            // A callback from listeners that have since been cancelled, or from a destroyed
            // controller, is dropped.
            if (!self || self->m_streamId != streamId) return;
            if (error)
                qCWarning(lcMeals).noquote() << collection + QStringLiteral(" stream error: ") + error->toString();
            else
                apply(self.data(), snap);
        });
}

void SavedMealsController::_startStream(const QString &uid)
{
    _cancelStreams();
    // The old streams are cancelled even when no database exists, so no stale list keeps updating.
    if (!cloud::Database::instance()) return;
    m_itemsSub = _listen(kSavedMeals, uid, [](SavedMealsController *self, const cloud::QuerySnapshot &snap) {
        QList<MealModel> meals;
        meals.reserve(snap.size());
        for (const cloud::DocumentSnapshot &doc : snap.docs()) {
            try {
                meals.append(MealModel::fromFirestore(doc.id(), doc.data(), kSavedMeals));
            } catch (const std::exception &e) {
                qCWarning(lcMeals).noquote() << QStringLiteral("saved_meals stream error: ") + errorText(e);
            }
        }
        // Newest first by the meal's timestamp; meals with equal timestamps keep their snapshot
        // order.
        std::stable_sort(meals.begin(), meals.end(),
                         [](const MealModel &a, const MealModel &b) { return a.timestamp > b.timestamp; });
        self->m_items = std::move(meals);
        emit self->itemsChanged();
    });
    m_groupsSub = _listen(kSavedGroups, uid, [](SavedMealsController *self, const cloud::QuerySnapshot &snap) {
        QList<SavedGroup> groups;
        groups.reserve(snap.size());
        for (const cloud::DocumentSnapshot &doc : snap.docs())
            groups.append(SavedGroup::fromFirestore(doc.id(), doc.data()));
        // A group still waiting for its server time counts as the epoch.
        const auto created = [](const SavedGroup &g) { return g.createdAt ? g.createdAt->toMSecsSinceEpoch() : 0; };
        std::stable_sort(groups.begin(), groups.end(),
                         [&created](const SavedGroup &a, const SavedGroup &b) { return created(a) > created(b); });
        self->m_groups = std::move(groups);
        emit self->groupsChanged();
    });
}

void SavedMealsController::_cancelStreams()
{
    // Bumping before removal makes callbacks already on their way from the old listeners drop
    // themselves.
    ++m_streamId;
    if (m_itemsSub) m_itemsSub->remove();
    if (m_groupsSub) m_groupsSub->remove();
    m_itemsSub.reset();
    m_groupsSub.reset();
}

// ---------------------------------------------------------------- writes

QCoro::Task<void> SavedMealsController::saveItem(MealModel meal)
{
    const QString signedIn = uid();
    if (signedIn.isEmpty()) co_return;
    QPointer<SavedMealsController> self(this);
    // The same docIdFor as the migration uses, so a meal saved again lands on its migrated
    // document.
    auto write = database()->collection(kSavedMeals).doc(docIdFor(meal)).set(savedMealData(meal, signedIn));
    co_await write;
    // The activity signal fires only after the write completed, and only if the controller still
    // exists.
    if (self) emit self->activityLogged(ActivityType::meal);
}

QCoro::Task<void> SavedMealsController::removeItem(QString docId)
{
    if (docId.isEmpty()) co_return;
    auto removal = database()->collection(kSavedMeals).doc(docId).remove();
    co_await removal;
}

QCoro::Task<QString> SavedMealsController::createGroup(QString name, QString emoji, QStringList itemIds)
{
    const QString signedIn = uid();
    // Unlike the other writes, creating a group throws when nobody is signed in, since it has no
    // id to return.
    if (signedIn.isEmpty()) throw std::runtime_error("No authenticated user");
    QVariantList ids;
    for (const QString &id : std::as_const(itemIds)) ids.append(id);
    auto adding = database()->collection(kSavedGroups).add({
        {kUserId, signedIn},
        {QStringLiteral("name"), name},
        {QStringLiteral("emoji"), emoji},
        {QStringLiteral("itemIds"), ids},
        {QStringLiteral("createdAt"), cloud::FieldValue::serverTimestamp()},
    });
    // The database picks the group's id; it is returned so the caller can refer to the new group.
    const cloud::DocumentReference ref = co_await adding;
    co_return ref.id();
}

QCoro::Task<void> SavedMealsController::renameGroup(QString groupId, QString name, QString emoji)
{
    if (groupId.isEmpty()) co_return;
    auto update = database()->collection(kSavedGroups).doc(groupId).update(
        {{QStringLiteral("name"), name}, {QStringLiteral("emoji"), emoji}});
    co_await update;
}

QCoro::Task<void> SavedMealsController::deleteGroup(QString groupId)
{
    if (groupId.isEmpty()) co_return;
    auto removal = database()->collection(kSavedGroups).doc(groupId).remove();
    co_await removal;
}

// ---------------------------------------------------------------- migration

// Runs after each sign-in and at each profile change. The flag is set before
// the first wait, so a change arriving meanwhile starts no second attempt;
// an attempt that does not finish clears it and the next change tries again.
QCoro::Task<void> SavedMealsController::_migrateIfNeeded(QString uid)
{
    // An attempt is already running, so this call ends without starting a second one.
    if (m_migrating) co_return;
    if (!heldProfile() || uid != this->uid()) co_return;
    m_migrating = true;
    // The profile is copied so that changes arriving during the waits below do not alter what is
    // migrated.
    const UserModel profile = *heldProfile();
    // Remembers the sign-in, because a sign-out meanwhile bumps m_streamId.
    const quint64 signIn = m_streamId;
    QPointer<SavedMealsController> self(this);
    bool finished = false;
    try {
        if (profile.savedMealsMigratedV2) {
            finished = true;
        } else if (profile.savedMeals.isEmpty()) {
            // With no older entries, only the flag needs writing.
            auto update = userDoc(database(), uid).update({{kMigratedFlag, true}});
            co_await update;
            finished = true;
        } else {
            auto copy = _migrate(uid, profile.savedMeals);
            finished = co_await copy;
        }
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("SavedMeals migration error: ") + errorText(e);
    }
    // The controller was destroyed during a wait, so there is nothing left to update.
    if (!self) co_return;
    // A sign-out meanwhile already cleared the flag for the next account.
    if (!finished && self->m_streamId == signIn) self->m_migrating = false;
    emit self->migrationAttemptEnded(finished);
}

bool SavedMealsController::copyVerified(const QSet<QString> &written, const QStringList &stored)
{
    // Entries that share an id make one document, so each id counts once.
    const QSet<QString> found(stored.cbegin(), stored.cend());
    // Every written id must appear among the stored ids; other documents of the user may be there
    // too. For example, written {a, b} with stored [a, b, c] passes, and stored [a] fails.
    return found.contains(written) && stored.size() >= written.size();
}

// Copies the older entries in batches the database accepts (whole-document
// writes of fixed ids, so a batch may run again), checks that every id is
// there, and only then clears the older list and sets the profile's flag in
// one transaction. False when the check fails.
QCoro::Task<bool> SavedMealsController::_migrate(QString uid, QList<MealModel> legacy)
{
    cloud::Database *db = database();
    const cloud::CollectionReference collection = db->collection(kSavedMeals);
    QSet<QString> ids;
    // The entries are committed in slices of kBatchLimit; with a limit of 200, 450 entries commit
    // as 200, 200 and 50.
    for (qsizetype start = 0; start < legacy.size(); start += kBatchLimit) {
        cloud::WriteBatch batch = db->batch();
        for (qsizetype i = start; i < std::min<qsizetype>(start + kBatchLimit, legacy.size()); ++i) {
            const QString id = docIdFor(legacy.at(i));
            // The set keeps each id once, so older entries that share an id are checked as one
            // document.
            ids.insert(id);
            batch.set(collection.doc(id), savedMealData(legacy.at(i), uid));
        }
        auto commit = batch.commit();
        co_await commit;
    }

    // Reads back all of the user's saved meals, including ones saved before the migration, for the
    // check below.
    auto read = collection.whereEqualTo(kUserId, uid).get();
    const cloud::QuerySnapshot stored = co_await read;
    QStringList found;
    for (const cloud::DocumentSnapshot &doc : stored.docs()) found.append(doc.id());
    // On a failed check nothing is cleared and the older list stays; the caller then clears
    // m_migrating, so a later profile change retries.
    if (!copyVerified(ids, found)) co_return false;

    const cloud::DocumentReference profile = userDoc(db, uid);
    auto transaction = db->runTransaction([profile](cloud::Transaction &tx) -> QCoro::Task<void> {
        auto get = tx.get(profile);
        const cloud::DocumentSnapshot snap = co_await get;
        // The flag is read again inside the transaction, so if it became true meanwhile nothing is
        // written.
        if (records::isTrue(snap.get(kMigratedFlag))) co_return;
        // The flag and the emptied list are written together, so the profile never has the flag
        // set while its older list remains, or the other way round.
        tx.update(profile, {{kMigratedFlag, true}, {QStringLiteral("savedMeals"), QVariantList{}}});
    });
    co_await transaction;
    co_return true;
}

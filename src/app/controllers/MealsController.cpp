#include "controllers/MealsController.h"

#include "device/CrashReporter.h"
#include "facility/Clock.h"
#include "models/MealTotals.h"
#include "utils/CloudAccess.h"
#include "utils/Console.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QCoroTimer>
#include <QDebug>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <chrono>

namespace {

const QString kMeals = QStringLiteral("meals");
const QString kWater = QStringLiteral("water");
const QString kUserId = QStringLiteral("userId");
const QString kSource = QStringLiteral("source");
const QString kCamera = QStringLiteral("camera");
const QString kTimestamp = QStringLiteral("timestamp");
const QString kDate = QStringLiteral("date");
const QString kSlash = QStringLiteral("/");

} // namespace

const std::array<QString, 4> &MealsController::mealTypes()
{
    static const std::array<QString, 4> types{QStringLiteral("breakfast"), QStringLiteral("lunch"),
                                              QStringLiteral("dinner"), QStringLiteral("snack")};
    return types;
}

MealsController::MealsController(QObject *parent)
    : SignInAwareController(parent), m_selectedDate(dayKey(Clock::today()))
{
}

MealsController::~MealsController()
{
    _cancelFriendQueries();
    _cancelUserQueries();
}

void MealsController::onClose()
{
    _cancelFriendQueries();
    _cancelUserQueries();
}

// ---------------------------------------------------------------- sign-in

void MealsController::onSignedIn(const QString &uid)
{
    Q_UNUSED(uid);
    // A new session opens on today, not on the day the last one looked at.
    updateSelectedDate(dayKey(Clock::today()));
    _initMealsStream();
}

void MealsController::onSignedOut()
{
    // Nothing of the previous account may reach the next one.
    _cancelUserQueries();
    _cancelFriendQueries();
    _clearUserLists();
}

void MealsController::_initMealsStream()
{
    const QString uid = this->uid().isEmpty() ? Session::currentUid() : this->uid();
    if (uid.isEmpty()) return;
    _cancelUserQueries();
    m_recentMealsIn = m_recentWaterIn = false;
    _openMealsQuery(uid);
    _openWaterQuery(uid);
}

QString MealsController::_firstDay() const
{
    return m_deferHistory ? dayKey(Clock::today().addDays(-kRecentDays)) : QString();
}

void MealsController::_openMealsQuery(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    const quint64 queryId = ++m_mealsQueryId;
    m_freshQuery = true;
    QPointer<MealsController> self(this);
    cloud::Query query = db->collection(kMeals).whereEqualTo(kUserId, uid);
    const QString from = _firstDay();
    if (!from.isEmpty()) query = query.whereGreaterThanOrEqualTo(kDate, from);
    m_mealsSub = query.addSnapshotListener(
        [self, queryId, from = dayOfKey(from)](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &error) {
            if (!self || self->m_mealsQueryId != queryId) return;
            self->m_recentMealsIn = true;
            if (error) {
                // Not handled here: the lists keep their last content.
                CrashReporter::recordError(QStringLiteral("Error in meals stream: ") + error->toString(), {}, false);
                return;
            }
            self->m_heldFrom = from;
            self->_onMealsSnapshot(snap);
        });
}

void MealsController::_openWaterQuery(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    QPointer<MealsController> self(this);
    cloud::Query query = db->collection(kWater).whereEqualTo(kUserId, uid);
    if (const QString from = _firstDay(); !from.isEmpty()) query = query.whereGreaterThanOrEqualTo(kDate, from);
    m_waterSub = query.orderBy(kTimestamp, true)
                     .addSnapshotListener([self](const cloud::QuerySnapshot &snap,
                                                 const std::optional<cloud::Error> &error) {
                         if (!self) return;
                         self->m_recentWaterIn = true;
                         if (error) {
                             print(QStringLiteral("Error in water stream: ") + error->toString());
                             return;
                         }
                         self->_onWaterSnapshot(snap);
                     });
}

void MealsController::deferHistory()
{
    if (m_deferHistory) return;
    m_deferHistory = true;
    // Queries opened before (their first snapshot is still to come) read the recent days instead.
    if (m_mealsSub || m_waterSub) _initMealsStream();
}

bool MealsController::loadHistory()
{
    if (!m_deferHistory) return true;
    const QString uid = this->uid().isEmpty() ? Session::currentUid() : this->uid();
    const bool following = !uid.isEmpty() && cloud::Database::instance();
    if (following && (!m_recentMealsIn || !m_recentWaterIn)) return false;
    m_deferHistory = false;
    if (!following) return true;
    // The recent lists stay on screen until the whole history replaces them.
    if (m_mealsSub) m_mealsSub->remove();
    if (m_waterSub) m_waterSub->remove();
    _openMealsQuery(uid);
    _openWaterQuery(uid);
    return true;
}

void MealsController::_cancelUserQueries()
{
    if (m_mealsSub) m_mealsSub->remove();
    if (m_waterSub) m_waterSub->remove();
    m_mealsSub.reset();
    m_waterSub.reset();
    ++m_mealsQueryId;
}

void MealsController::_cancelFriendQueries()
{
    for (auto it = m_friendSubs.begin(); it != m_friendSubs.end(); ++it) it->remove();
    m_friendSubs.clear();
}

void MealsController::_clearUserLists()
{
    m_store = Store();
    m_allCache.reset();
    for (auto &c : m_typedCache) c.reset();
    m_waterEntries.clear();
    m_friendsMeals.clear();
    emit mealsChanged();
    emit waterEntriesChanged();
    emit friendsMealsChanged();
    bumpRevision();
}

// ---------------------------------------------------------------- snapshots

MealsController::Entry MealsController::makeEntry(MealPtr meal)
{
    Entry e;
    e.sortKey = meal->timestamp.toMSecsSinceEpoch();
    const auto &types = mealTypes();
    for (int t = 0; t < 4; ++t)
        if (meal->mealType == types[t]) e.type = t;
    e.meal = std::move(meal);
    return e;
}

// Newest first; the id settles equal times, so every build gives one order.
bool MealsController::newerFirst(const Entry &a, const Entry &b)
{
    if (a.sortKey != b.sortKey) return a.sortKey > b.sortKey;
    return a.meal->id < b.meal->id;
}

namespace {
template <class L, class E, class Less> void insertSorted(L &list, const E &e, Less less)
{
    list.insert(std::upper_bound(list.begin(), list.end(), e, less) - list.begin(), e);
}
template <class L, class E, class Less> void removeSorted(L &list, const E &e, Less less)
{
    auto it = std::lower_bound(list.begin(), list.end(), e, less);
    if (it != list.end() && it->meal == e.meal) list.erase(it);
}
} // namespace

void MealsController::insertEntry(Store &store, const Entry &e)
{
    insertSorted(store.all, e, newerFirst);
    if (e.type < 0) return;
    insertSorted(store.typed[e.type], e, newerFirst);
    insertSorted(store.byDate[e.meal->date], e, newerFirst);
}

void MealsController::removeEntry(Store &store, const Entry &e)
{
    removeSorted(store.all, e, newerFirst);
    if (e.type < 0) return;
    removeSorted(store.typed[e.type], e, newerFirst);
    auto day = store.byDate.find(e.meal->date);
    if (day == store.byDate.end()) return;
    removeSorted(*day, e, newerFirst);
    if (day->isEmpty()) store.byDate.erase(day);
}

void MealsController::rebuildFrom(const cloud::QuerySnapshot &snapshot, const QSet<QString> &changed, bool whole)
{
    Store next;
    next.all.reserve(snapshot.size());
    next.byId.reserve(snapshot.size());
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        const QString id = doc.id();
        Entry e;
        if (!whole && !changed.contains(id)) e = m_store.byId.value(id);
        if (!e.meal) {
            try {
                e = makeEntry(std::make_shared<const MealModel>(MealModel::fromFirestore(id, doc.data())));
            } catch (const std::exception &err) {
                print(QStringLiteral("Skipping unreadable meal ") + id + QStringLiteral(": ") + errorText(err));
                continue;
            }
        }
        next.byId.insert(id, e);
        next.all.append(e);
    }
    std::sort(next.all.begin(), next.all.end(), newerFirst);
    for (const Entry &e : std::as_const(next.all)) {
        if (e.type < 0) continue;
        next.typed[e.type].append(e);
        next.byDate[e.meal->date].append(e);
    }
    m_store = std::move(next);
}

void MealsController::_onMealsSnapshot(const cloud::QuerySnapshot &snapshot)
{
    const QList<cloud::DocumentChange> &changes = snapshot.docChanges();
    if (m_freshQuery || changes.size() > kIncrementalLimit) {
        // A new query's first snapshot is read whole: nothing held is kept.
        QSet<QString> changed;
        if (!m_freshQuery)
            for (const cloud::DocumentChange &c : changes)
                if (c.type() != cloud::DocumentChange::Removed) changed.insert(c.doc().id());
        rebuildFrom(snapshot, changed, m_freshQuery);
        m_freshQuery = false;
    } else {
        // Read every changed document first, then apply them all to a copy
        // and swap it in: a document that cannot be read is skipped, never
        // half applied.
        QList<std::pair<QString, std::optional<Entry>>> updates;
        for (const cloud::DocumentChange &c : changes) {
            const QString id = c.doc().id();
            if (c.type() == cloud::DocumentChange::Removed) {
                updates.append({id, std::nullopt});
                continue;
            }
            try {
                updates.append({id, makeEntry(std::make_shared<const MealModel>(MealModel::fromFirestore(id, c.doc().data())))});
            } catch (const std::exception &err) {
                print(QStringLiteral("Skipping unreadable meal ") + id + QStringLiteral(": ") + errorText(err));
                updates.append({id, std::nullopt});
            }
        }
        // The lists are copied and changed aside; the id index is internal
        // (no reader sees it), so it moves along instead of being copied.
        Store next;
        next.all = m_store.all;
        next.typed = m_store.typed;
        next.byDate = m_store.byDate;
        next.byId = std::move(m_store.byId);
        for (const auto &[id, entry] : std::as_const(updates)) {
            if (const auto old = next.byId.constFind(id); old != next.byId.cend()) {
                const Entry previous = *old;
                next.byId.remove(id);
                removeEntry(next, previous);
            }
            if (!entry) continue;
            next.byId.insert(id, *entry);
            insertEntry(next, *entry);
        }
        m_store = std::move(next);
    }

    m_allCache.reset();
    for (auto &c : m_typedCache) c.reset();
    emit mealsChanged();
    bumpRevision();
}

void MealsController::_onWaterSnapshot(const cloud::QuerySnapshot &snapshot)
{
    QList<WaterModel> next;
    next.reserve(snapshot.size());
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        try {
            next.append(WaterModel::fromFirestore(doc.id(), doc.data()));
        } catch (const std::exception &e) {
            print(QStringLiteral("Skipping unreadable water entry ") + doc.id() + QStringLiteral(": ") + errorText(e));
        }
    }
    m_waterEntries = std::move(next);
    emit waterEntriesChanged();
    bumpRevision();
}

void MealsController::bumpRevision()
{
    ++m_revision;
    emit revisionChanged();
}

// ---------------------------------------------------------------- lists

QList<MealModel> MealsController::materialize(const QList<Entry> &entries)
{
    QList<MealModel> out;
    out.reserve(entries.size());
    for (const Entry &e : entries) out.append(*e.meal);
    return out;
}

const QList<MealModel> &MealsController::allMeals() const
{
    if (!m_allCache) m_allCache = materialize(m_store.all);
    return *m_allCache;
}

const QList<MealModel> &MealsController::typedMeals(MealType type) const
{
    auto &cache = m_typedCache[type];
    if (!cache) cache = materialize(m_store.typed[type]);
    return *cache;
}

QVariantList MealsController::waterEntriesValue() const
{
    return toVariantList(m_waterEntries);
}

QVariantMap MealsController::friendsMealsValue() const
{
    QVariantMap out;
    for (auto it = m_friendsMeals.cbegin(); it != m_friendsMeals.cend(); ++it) out.insert(it.key(), toVariantList(*it));
    return out;
}

// ---------------------------------------------------------------- writes

QCoro::Task<QString> MealsController::addMeal(MealModel meal)
{
    QPointer<MealsController> self(this);
    const QVariantMap data = meal.toFirestore();
    print(QString::fromLatin1("Adding meal: ") + records::toText(QVariant::fromValue(meal.toFirestoreOrdered())));
    QString id;
    try {
        const cloud::CollectionReference meals = database()->collection(kMeals);
        auto adding = meals.add(data);
        const cloud::DocumentReference ref = co_await adding;
        id = ref.id();
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error adding meal: ") + errorText(e));
        throw;
    }
    print(QString::fromLatin1("Meal added: ") + id);
    if (self) emit self->activityLogged(ActivityType::meal);
    co_return id;
}

QCoro::Task<void> MealsController::addMeals(QList<MealModel> meals)
{
    if (meals.isEmpty()) co_return;
    QPointer<MealsController> self(this);
    try {
        cloud::Database *db = database();
        const cloud::CollectionReference collection = db->collection(kMeals);
        cloud::WriteBatch batch = db->batch();
        for (const MealModel &meal : std::as_const(meals)) batch.set(collection.doc(), meal.toFirestore());
        auto commit = batch.commit();
        co_await commit;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error adding meals: ") + errorText(e));
        throw;
    }
    print(QString::fromLatin1("Batch added ") + QString::number(meals.size()) + QString::fromLatin1(" meals"));
    if (self) emit self->activityLogged(ActivityType::meal);
}

QCoro::Task<void> MealsController::addWater(int amount, QString dayKey)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return;
    QPointer<MealsController> self(this);
    const WaterModel entry = newWaterEntry(uid, amount, dayKey);
    try {
        const QVariantMap data = entry.toFirestore();
        const cloud::CollectionReference water = database()->collection(kWater);
        auto adding = water.add(data);
        co_await adding;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error adding water entry: ") + errorText(e));
        throw;
    }
    if (self) emit self->activityLogged(ActivityType::water);
}

QCoro::Task<void> MealsController::addWaterOnce(int amount, QString dayKey, QString documentId)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) throw cloud::Error(QStringLiteral("unauthenticated"), QStringLiteral("Nobody is signed in"));
    QPointer<MealsController> self(this);
    bool created = false;
    try {
        auto creating = createIfAbsent(kWater + kSlash + documentId, newWaterEntry(uid, amount, dayKey).toFirestore());
        created = co_await creating;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error adding water entry: ") + errorText(e));
        throw;
    }
    if (created && self) emit self->activityLogged(ActivityType::water);
}

WaterModel MealsController::newWaterEntry(const QString &uid, int amount, const QString &dayKey)
{
    WaterModel entry;
    entry.userId = uid;
    entry.date = dayKey;
    entry.amount = amount;
    entry.timestamp = Clock::now();
    return entry;
}

QCoro::Task<void> MealsController::updateMealFields(QString mealId, QVariantMap fields)
{
    try {
        const cloud::DocumentReference ref = database()->doc(kMeals + kSlash + mealId);
        auto write = ref.update(fields);
        co_await write;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error updating meal fields: ") + errorText(e));
        throw;
    }
}

QCoro::Task<void> MealsController::deleteMeal(QString mealId)
{
    try {
        const cloud::DocumentReference ref = database()->doc(kMeals + kSlash + mealId);
        auto removal = ref.remove();
        co_await removal;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error deleting meal: ") + errorText(e));
        throw;
    }
}

namespace {
QCoro::Task<void> deleteWaterDocument(QPointer<MealsController> self, QString entryId,
                                      std::function<void(const QString &)> done)
{
    try {
        const cloud::DocumentReference ref = database()->doc(kWater + kSlash + entryId);
        auto removal = ref.remove();
        co_await removal;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error deleting water entry: ") + errorText(e));
        co_return;
    }
    if (self) done(entryId);
}
} // namespace

void MealsController::deleteWaterEntry(const QString &entryId)
{
    QPointer<MealsController> self(this);
    deleteWaterDocument(self, entryId, [self](const QString &id) {
        if (!self) return;
        const auto removed = self->m_waterEntries.removeIf([&](const WaterModel &w) { return w.id == id; });
        if (removed == 0) return;
        emit self->waterEntriesChanged();
        self->bumpRevision();
    });
}

// ---------------------------------------------------------------- day questions

const QList<MealsController::Entry> &MealsController::entriesOfDate(const QString &date) const
{
    static const QList<Entry> none;
    const auto it = m_store.byDate.constFind(date);
    return it == m_store.byDate.cend() ? none : *it;
}

QList<MealModel> MealsController::getMealsByDate(const QString &date) const
{
    return materialize(entriesOfDate(date));
}

QList<MealModel> MealsController::getMealsByDateAndType(const QString &date, const QString &mealType) const
{
    QList<MealModel> out;
    for (const Entry &e : entriesOfDate(date))
        if (e.meal->mealType == mealType) out.append(*e.meal);
    return out;
}

template <class F> double MealsController::sumForDate(const QString &date, F value) const
{
    double sum = 0;
    for (const Entry &e : entriesOfDate(date)) sum += value(*e.meal) * e.meal->quantityValue();
    return sum;
}

template <class F> double MealsController::sumForType(const QString &mealType, const QString &date, F value) const
{
    double sum = 0;
    for (const Entry &e : entriesOfDate(date))
        if (e.meal->mealType == mealType) sum += value(*e.meal) * e.meal->quantityValue();
    return sum;
}

namespace {
double caloriesOf(const MealModel &m) { return exactCalories(m); }
double proteinOf(const MealModel &m) { return exactProtein(m); }
double carbsOf(const MealModel &m) { return exactCarbs(m); }
double fatOf(const MealModel &m) { return exactFat(m); }
} // namespace

double MealsController::getTotalDailyCalories(const QString &date) const { return sumForDate(date, caloriesOf); }
double MealsController::getTotalDailyProtein(const QString &date) const { return sumForDate(date, proteinOf); }
double MealsController::getTotalDailyCarbs(const QString &date) const { return sumForDate(date, carbsOf); }
double MealsController::getTotalDailyFat(const QString &date) const { return sumForDate(date, fatOf); }

QVariantMap MealsController::getTotalDailyMacros(const QString &date) const
{
    return {{QStringLiteral("protein"), getTotalDailyProtein(date)},
            {QStringLiteral("carbs"), getTotalDailyCarbs(date)},
            {QStringLiteral("fat"), getTotalDailyFat(date)}};
}

double MealsController::getTotalCalories(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, caloriesOf);
}
double MealsController::getTotalProtein(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, proteinOf);
}
double MealsController::getTotalCarbs(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, carbsOf);
}
double MealsController::getTotalFat(const QString &mealType, const QString &date) const
{
    return sumForType(mealType, date, fatOf);
}

int MealsController::getTotalDailyWater(const QString &date) const
{
    int total = 0;
    for (const WaterModel &w : m_waterEntries)
        if (w.date == date) total += w.amount;
    return total;
}

QList<WaterModel> MealsController::getWaterEntriesForDate(const QString &date) const
{
    QList<WaterModel> out;
    for (const WaterModel &w : m_waterEntries)
        if (w.date == date) out.append(w);
    std::stable_sort(out.begin(), out.end(),
                     [](const WaterModel &a, const WaterModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

int MealsController::streakCalc() const
{
    if (Session::currentUid().isEmpty()) return 0;
    // Calendar days, so a day of 23 or 25 hours is neither skipped nor counted twice.
    const QDate today = Clock::today();
    const auto logged = [this](const QDate &d) { return !entriesOfDate(dayKey(d)).isEmpty(); };
    int streak = logged(today) ? 1 : 0;
    for (QDate d = today.addDays(-1); logged(d); d = d.addDays(-1)) {
        if (d <= m_heldFrom) return kStreakUnknown;
        ++streak;
    }
    return streak;
}

int MealsController::getAverageCalories(int days) const
{
    const QDate today = Clock::today();
    double sum = 0;
    int count = 0;
    for (int i = 0; i < days; ++i) {
        const double total = getTotalDailyCalories(dayKey(today.addDays(-i)));
        if (total > 0) {
            sum += total;
            ++count;
        }
    }
    if (count == 0) return 0;
    return int(sum / count); // truncated toward zero
}

QVariantMap MealsController::getMacroDistribution(int days) const
{
    const QDate today = Clock::today();
    double protein = 0, carbs = 0, fat = 0;
    int counted = 0;
    for (int i = 0; i < days; ++i) {
        const QString key = dayKey(today.addDays(-i));
        if (entriesOfDate(key).isEmpty()) continue;
        protein += getTotalDailyProtein(key);
        carbs += getTotalDailyCarbs(key);
        fat += getTotalDailyFat(key);
        ++counted;
    }
    QVariantMap out{{QStringLiteral("protein"), 0.0}, {QStringLiteral("carbs"), 0.0}, {QStringLiteral("fat"), 0.0}};
    if (counted == 0) return out;
    protein /= counted;
    carbs /= counted;
    fat /= counted;
    const double energy = 4 * protein + 4 * carbs + 9 * fat;
    if (!(energy > 0)) return out;
    out.insert(QStringLiteral("protein"), protein * 4 / energy * 100);
    out.insert(QStringLiteral("carbs"), carbs * 4 / energy * 100);
    out.insert(QStringLiteral("fat"), fat * 9 / energy * 100);
    return out;
}

QVariantList MealsController::mealsByDateAndType(const QString &date, const QString &mealType) const
{
    return toVariantList(getMealsByDateAndType(date, mealType));
}

QVariantList MealsController::waterEntriesForDate(const QString &date) const
{
    return toVariantList(getWaterEntriesForDate(date));
}

// ---------------------------------------------------------------- other operations

void MealsController::updateSelectedDate(const QString &dayKey)
{
    if (dayKey == m_selectedDate) return;
    m_selectedDate = dayKey;
    emit selectedDateChanged();
}

void MealsController::updateCurrentPage(int page)
{
    if (page == m_currentPage) return;
    m_currentPage = page;
    emit currentPageChanged();
}

void MealsController::initializeFriendsMealsStreams(const QMap<QString, bool> &friends)
{
    _cancelFriendQueries();
    m_friendsMeals.clear();
    emit friendsMealsChanged();
    // A hand-off that arrives after sign-out follows nobody.
    if (Session::currentUid().isEmpty()) return;
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    QPointer<MealsController> self(this);
    for (auto it = friends.cbegin(); it != friends.cend(); ++it) {
        if (!it.value()) continue;
        const QString friendId = it.key();
        cloud::ListenerRegistration reg =
            db->collection(kMeals)
                .whereEqualTo(kUserId, friendId)
                .whereEqualTo(kSource, kCamera)
                .orderBy(kTimestamp, true)
                .addSnapshotListener([self, friendId](const cloud::QuerySnapshot &snap,
                                                      const std::optional<cloud::Error> &error) {
                    if (!self || !self->m_friendSubs.contains(friendId)) return;
                    if (error) {
                        print(QStringLiteral("Error fetching friend meals: ") + error->toString());
                        return;
                    }
                    QList<MealModel> meals;
                    for (const cloud::DocumentSnapshot &doc : snap.docs()) {
                        try {
                            meals.append(MealModel::fromFirestore(doc.id(), doc.data()));
                        } catch (const std::exception &e) {
                            print(QStringLiteral("Skipping unreadable meal ") + doc.id() + QStringLiteral(": ") +
                                  errorText(e));
                        }
                    }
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
    std::stable_sort(out.begin(), out.end(),
                     [](const MealModel &a, const MealModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

void MealsController::ensureStreamInitialized()
{
    print(QStringLiteral("🚀 Starting stream initialization"));
    const QString uid = Session::currentUid();
    if (!uid.isEmpty()) {
        if (m_mealsSub) m_mealsSub->remove();
        m_mealsSub.reset();
        _openMealsQuery(uid);
    }
    print(QStringLiteral("📡 Stream initialized"));
}

QCoro::Task<void> MealsController::ensureDataLoaded()
{
    QPointer<MealsController> self(this);
    print(QString::fromUtf8("🔍 Starting ensureDataLoaded()"));
    print(QString::fromUtf8("📊 Current allMeals length: ") + QString::number(m_store.all.size()));
    int attempts = 0;
    while (self && self->m_store.all.isEmpty() && attempts < 10) {
        ++attempts;
        print(QString::fromUtf8("⏳ Attempt ") + QString::number(attempts) + QString::fromLatin1("/10 waiting for data..."));
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(500));
        co_await pause;
        if (!self) co_return;
        print(QString::fromUtf8("📊 After delay - allMeals length: ") + QString::number(self->m_store.all.size()));
    }
    if (!self) co_return;
    print(QString::fromUtf8("✅ Finished ensureDataLoaded() - Final allMeals length: ") +
          QString::number(self->m_store.all.size()));
}

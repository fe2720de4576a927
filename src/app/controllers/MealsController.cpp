// The meal log's live queries: opened on sign-in (the recent days first when
// the history is deferred), their snapshots taken into the lists, all of it
// dropped on sign-out. Writes, day questions and friends' meals live in
// MealsWrites, MealsDay and MealsFriends.

#include "controllers/MealsController.h"
#include "controllers/meals/MealPaths.h"

#include "device/CrashReporter.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QCoroTimer>
#include <QPointer>

#include <algorithm>
#include <chrono>

using namespace mealpaths;

const std::array<QString, 4> &MealsController::mealTypes() { return MealIndex::mealTypes(); }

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
    m_mealsFailed = false;
    m_readingMeals = false; // a read aside of the history is dropped with its query
    QPointer<MealsController> self(this);
    cloud::Query query = db->collection(kMeals).whereEqualTo(kUserId, uid);
    const QString from = _firstDay();
    if (!from.isEmpty()) query = query.whereGreaterThanOrEqualTo(kDate, from);
    m_mealsSub =
        query.addSnapshotListener([self, queryId, from = dayOfKey(from)](const cloud::QuerySnapshot &snap,
                                                                         const std::optional<cloud::Error> &error) {
            if (!self || self->m_mealsQueryId != queryId) return;
            self->m_recentMealsIn = true;
            if (error) {
                // Not handled here: the lists keep their last content.
                self->m_mealsFailed = true;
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
    ++m_waterQueryId;
    m_readingWater = false;
    QPointer<MealsController> self(this);
    cloud::Query query = db->collection(kWater).whereEqualTo(kUserId, uid);
    if (const QString from = _firstDay(); !from.isEmpty()) query = query.whereGreaterThanOrEqualTo(kDate, from);
    m_waterSub = query.orderBy(kTimestamp, true)
                     .addSnapshotListener([self](const cloud::QuerySnapshot &snap,
                                                 const std::optional<cloud::Error> &error) {
                         if (!self) return;
                         self->m_recentWaterIn = true;
                         if (error) {
                             qCWarning(lcMeals).noquote()
                                 << QStringLiteral("Error in water stream: ") + error->toString();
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
    _readHistory(uid);
    return true;
}

namespace {

// What a read aside gives, made on the reader's thread: plain values only.
struct MealsRead {
    QList<MealIndex::Entry> entries;
    MealIndex index;
    QStringList skipped;
};
struct WaterRead {
    QList<WaterModel> entries;
    QStringList skipped;
};

// The water list in the query's order: newest first, the id (descending too) settling equal times.
bool waterBefore(const WaterModel &a, const WaterModel &b)
{
    if (a.timestamp != b.timestamp) return a.timestamp > b.timestamp;
    return a.id > b.id;
}

void applyWaterChanges(QList<WaterModel> &list, const QList<cloud::DocumentChange> &changes)
{
    for (const cloud::DocumentChange &c : changes) {
        const QString id = c.doc().id();
        list.removeIf([&](const WaterModel &w) { return w.id == id; });
        if (c.type() == cloud::DocumentChange::Removed) continue;
        try {
            const WaterModel w = WaterModel::fromFirestore(id, c.doc().data());
            list.insert(std::upper_bound(list.cbegin(), list.cend(), w, waterBefore) - list.cbegin(), w);
        } catch (const std::exception &e) {
            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable water entry ") + id
                                                + QStringLiteral(": ") + errorText(e);
        }
    }
}

} // namespace

// The whole history is read and decoded on a thread of its own, while the
// recent days stay on screen. The read sees every commit made before this
// call and none after; the change listeners opened in the same turn hear
// every commit after it. Their changes are applied at once and kept, then
// applied again over the read when it is in: each meal shows once, as it
// last was.
void MealsController::_readHistory(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (m_mealsSub) m_mealsSub->remove();
    if (m_waterSub) m_waterSub->remove();
    const quint64 mealsId = ++m_mealsQueryId, waterId = ++m_waterQueryId;
    m_freshQuery = false;
    m_mealsFailed = false;
    m_mealChangesSinceRead.emplace();
    m_waterChangesSinceRead.emplace();
    m_readingMeals = m_readingWater = true;
    QPointer<MealsController> self(this);

    const cloud::Query mealsQuery = db->collection(kMeals).whereEqualTo(kUserId, uid);
    m_mealsSub = mealsQuery.addChangeListener(
        [self, mealsId](const QList<cloud::DocumentChange> &changes, const std::optional<cloud::Error> &error) {
            if (!self || self->m_mealsQueryId != mealsId) return;
            if (error) {
                self->m_mealsFailed = true;
                CrashReporter::recordError(QStringLiteral("Error in meals stream: ") + error->toString(), {}, false);
                return;
            }
            self->_onMealChanges(changes);
        });
    auto meals = std::make_shared<MealsRead>();
    mealsQuery.readAside(
        [meals](const QString &id, const QVariantMap &data) {
            try {
                meals->entries.append(MealIndex::entryOf(id, data));
            } catch (const std::exception &e) {
                meals->skipped.append(QStringLiteral("Skipping unreadable meal ") + id + QStringLiteral(": ")
                                      + errorText(e));
            }
        },
        // The whole log as plain values is made only when a screen asks for
        // it (allMeals): the index alone is held, not a second copy of it.
        [meals] { meals->index = MealIndex::build(std::move(meals->entries)); },
        [self, mealsId, meals](const std::optional<cloud::Error> &error) {
            if (!self || self->m_mealsQueryId != mealsId) return;
            self->m_readingMeals = false;
            for (const QString &line : std::as_const(meals->skipped)) qCWarning(lcMeals).noquote() << line;
            const QList<cloud::DocumentChange> since = self->m_mealChangesSinceRead.value_or(QList<cloud::DocumentChange>());
            self->m_mealChangesSinceRead.reset();
            if (error) {
                // Not handled here: the lists keep the recent days, and follow changes.
                self->m_mealsFailed = true;
                CrashReporter::recordError(QStringLiteral("Error in meals stream: ") + error->toString(), {}, false);
                return;
            }
            self->m_store = std::move(meals->index);
            self->m_heldFrom = QDate();
            if (!since.isEmpty()) self->m_store.applyChanges(since);
            self->_mealsChanged();
        });

    const cloud::Query waterQuery = db->collection(kWater).whereEqualTo(kUserId, uid).orderBy(kTimestamp, true);
    m_waterSub = waterQuery.addChangeListener(
        [self, waterId](const QList<cloud::DocumentChange> &changes, const std::optional<cloud::Error> &error) {
            if (!self || self->m_waterQueryId != waterId) return;
            if (error) {
                qCWarning(lcMeals).noquote() << QStringLiteral("Error in water stream: ") + error->toString();
                return;
            }
            self->_onWaterChanges(changes);
        });
    auto water = std::make_shared<WaterRead>();
    waterQuery.readAside(
        [water](const QString &id, const QVariantMap &data) {
            try {
                water->entries.append(WaterModel::fromFirestore(id, data));
            } catch (const std::exception &e) {
                water->skipped.append(QStringLiteral("Skipping unreadable water entry ") + id + QStringLiteral(": ")
                                      + errorText(e));
            }
        },
        nullptr,
        [self, waterId, water](const std::optional<cloud::Error> &error) {
            if (!self || self->m_waterQueryId != waterId) return;
            self->m_readingWater = false;
            for (const QString &line : std::as_const(water->skipped)) qCWarning(lcMeals).noquote() << line;
            const QList<cloud::DocumentChange> since = self->m_waterChangesSinceRead.value_or(QList<cloud::DocumentChange>());
            self->m_waterChangesSinceRead.reset();
            if (error) {
                qCWarning(lcMeals).noquote() << QStringLiteral("Error in water stream: ") + error->toString();
                return;
            }
            applyWaterChanges(water->entries, since);
            self->m_waterEntries = std::move(water->entries);
            self->_waterChanged();
        });
}

void MealsController::_onMealChanges(const QList<cloud::DocumentChange> &changes)
{
    if (m_mealChangesSinceRead) m_mealChangesSinceRead->append(changes);
    m_store.applyChanges(changes);
    _mealsChanged();
}

void MealsController::_onWaterChanges(const QList<cloud::DocumentChange> &changes)
{
    if (m_waterChangesSinceRead) m_waterChangesSinceRead->append(changes);
    applyWaterChanges(m_waterEntries, changes);
    _waterChanged();
}

void MealsController::_cancelUserQueries()
{
    if (m_mealsSub) m_mealsSub->remove();
    if (m_waterSub) m_waterSub->remove();
    m_mealsSub.reset();
    m_waterSub.reset();
    ++m_mealsQueryId;
    ++m_waterQueryId;
    m_readingMeals = m_readingWater = false;
    m_mealsFailed = false;
    m_mealChangesSinceRead.reset();
    m_waterChangesSinceRead.reset();
}

void MealsController::_cancelFriendQueries()
{
    for (auto it = m_friendSubs.begin(); it != m_friendSubs.end(); ++it) it->remove();
    m_friendSubs.clear();
}

void MealsController::_clearUserLists()
{
    m_store = MealIndex();
    m_allCache.reset();
    for (auto &c : m_typedCache) c.reset();
    m_waterEntries.clear();
    m_friendsMeals.clear();
    ++m_revision;
    emit mealsChanged();
    emit waterEntriesChanged();
    emit friendsMealsChanged();
    emit revisionChanged();
}

// ---------------------------------------------------------------- snapshots

void MealsController::_onMealsSnapshot(const cloud::QuerySnapshot &snapshot)
{
    m_store.apply(snapshot, m_freshQuery);
    m_freshQuery = false;
    _mealsChanged();
}

// The revision moves before the change is told: a listener that asks what
// is kept per revision (the streak) gets the log it is told of.
void MealsController::_mealsChanged()
{
    m_allCache.reset();
    for (auto &c : m_typedCache) c.reset();
    ++m_revision;
    emit mealsChanged();
    emit revisionChanged();
}

void MealsController::_waterChanged()
{
    ++m_revision;
    emit waterEntriesChanged();
    emit revisionChanged();
}

void MealsController::_onWaterSnapshot(const cloud::QuerySnapshot &snapshot)
{
    QList<WaterModel> next;
    next.reserve(snapshot.size());
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        try {
            next.append(WaterModel::fromFirestore(doc.id(), doc.data()));
        } catch (const std::exception &e) {
            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable water entry ") + doc.id()
                                                + QStringLiteral(": ") + errorText(e);
        }
    }
    m_waterEntries = std::move(next);
    _waterChanged();
}

// ---------------------------------------------------------------- lists

const QList<MealModel> &MealsController::allMeals() const
{
    if (!m_allCache) m_allCache = MealIndex::materialize(m_store.all());
    return *m_allCache;
}

const QList<MealModel> &MealsController::typedMeals(MealType type) const
{
    auto &cache = m_typedCache[type];
    if (!cache) cache = MealIndex::materialize(m_store.typed(type));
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

// ---------------------------------------------------------------- start

void MealsController::ensureStreamInitialized()
{
    qCInfo(lcMeals).noquote() << QStringLiteral("🚀 Starting stream initialization");
    // One query per signed-in user: the one open (the recent days, the
    // history read aside, or the whole log followed) is kept, so that a
    // screen asking on every visit neither reads the log again nor drops a
    // read under way. Only a query that stopped on an error is opened anew.
    const QString uid = Session::currentUid();
    if (!uid.isEmpty() && (!m_mealsSub || m_mealsFailed)) {
        if (m_mealsSub) m_mealsSub->remove();
        m_mealsSub.reset();
        _openMealsQuery(uid);
    }
    qCInfo(lcMeals).noquote() << QStringLiteral("📡 Stream initialized");
}

QCoro::Task<void> MealsController::ensureDataLoaded()
{
    QPointer<MealsController> self(this);
    qCInfo(lcMeals).noquote() << QString::fromUtf8("🔍 Starting ensureDataLoaded()");
    qCInfo(lcMeals).noquote() << QString::fromUtf8("📊 Current allMeals length: ")
                                     + QString::number(m_store.all().size());
    int attempts = 0;
    while (self && self->m_store.all().isEmpty() && attempts < 10) {
        ++attempts;
        qCInfo(lcMeals).noquote() << QString::fromUtf8("⏳ Attempt ") + QString::number(attempts)
                                         + QString::fromLatin1("/10 waiting for data...");
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(500));
        co_await pause;
        if (!self) co_return;
        qCInfo(lcMeals).noquote() << QString::fromUtf8("📊 After delay - allMeals length: ")
                                         + QString::number(self->m_store.all().size());
    }
    if (!self) co_return;
    qCInfo(lcMeals).noquote() << QString::fromUtf8("✅ Finished ensureDataLoaded() - Final allMeals length: ")
                                     + QString::number(self->m_store.all().size());
}

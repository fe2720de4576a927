/*
 * Keeps the followed meals in several sorted lists that always agree: all meals, one list per
 * known meal type, and one per day. Every list is ordered by newerFirst. Each meal is held once as
 * a shared pointer, so every list and m_byId point at the same object. apply() picks the path. A
 * fresh or large snapshot goes through rebuildFrom() and build(), which make a new index and
 * assign it. A small snapshot goes through applyChanges(), which takes out the old entry of each
 * changed id and inserts the new one.
 */
#include "controllers/meals/MealIndex.h"

#include "facility/LogCategories.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <algorithm>
#include <optional>

namespace {

// upper_bound places the new entry after any entry that compares equal, so the list stays sorted
// and nothing already there moves out of order.
template <class L, class E, class Less> void insertSorted(L &list, const E &e, Less less)
{
    list.insert(std::upper_bound(list.begin(), list.end(), e, less) - list.begin(), e);
}

// Only the exact shared pointer is erased. An entry whose time and id compare equal but which
// points at another object stays.
template <class L, class E, class Less> void removeSorted(L &list, const E &e, Less less)
{
    auto it = std::lower_bound(list.begin(), list.end(), e, less);
    if (it != list.end() && it->meal == e.meal) list.erase(it);
}

} // namespace

const std::array<QString, 4> &MealIndex::mealTypes()
{
    static const std::array<QString, 4> types{QStringLiteral("breakfast"), QStringLiteral("lunch"),
                                              QStringLiteral("dinner"), QStringLiteral("snack")};
    return types;
}

// The type stays -1 when mealType matches none of the four names. Such a meal goes only into
// m_all.
MealIndex::Entry MealIndex::makeEntry(MealPtr meal)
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
bool MealIndex::newerFirst(const Entry &a, const Entry &b)
{
    if (a.sortKey != b.sortKey) return a.sortKey > b.sortKey;
    return a.meal->id < b.meal->id;
}

void MealIndex::insertEntry(const Entry &e)
{
    insertSorted(m_all, e, newerFirst);
    // Untyped meals stay out of the typed and per-day lists, so ofDate() and loggedOn() never see
    // them.
    if (e.type < 0) return;
    insertSorted(m_typed[e.type], e, newerFirst);
    insertSorted(m_byDate[e.meal->date], e, newerFirst);
    if (const QDate day = dayOfKey(e.meal->date); day.isValid()) m_loggedDays.insert(day.toJulianDay());
}

void MealIndex::removeEntry(const Entry &e)
{
    removeSorted(m_all, e, newerFirst);
    if (e.type < 0) return;
    removeSorted(m_typed[e.type], e, newerFirst);
    auto day = m_byDate.find(e.meal->date);
    if (day == m_byDate.end()) return;
    removeSorted(*day, e, newerFirst);
    // The day remains logged while any typed meal of that date is still held. The Julian day is
    // dropped only when its list becomes empty.
    if (!day->isEmpty()) return;
    m_byDate.erase(day);
    if (const QDate d = dayOfKey(e.meal->date); d.isValid()) m_loggedDays.remove(d.toJulianDay());
}

const QList<MealIndex::Entry> &MealIndex::ofDate(const QString &date) const
{
    // Returning a reference to a static empty list keeps the result valid for a date that holds
    // nothing.
    static const QList<Entry> none;
    const auto it = m_byDate.constFind(date);
    return it == m_byDate.cend() ? none : *it;
}

QList<MealModel> MealIndex::materialize(const QList<Entry> &entries)
{
    QList<MealModel> out;
    out.reserve(entries.size());
    for (const Entry &e : entries) out.append(*e.meal);
    return out;
}

void MealIndex::apply(const cloud::QuerySnapshot &snapshot, bool fresh)
{
    const QList<cloud::DocumentChange> &changes = snapshot.docChanges();
    // Example: a snapshot that changes 100 documents is over the limit of 64, so the lists are
    // rebuilt instead of patched 100 times.
    if (fresh || changes.size() > kIncrementalLimit) {
        // A new query's first snapshot is read whole: nothing held is kept.
        QSet<QString> changed;
        // Only ids that were added or modified must be read again. Removed documents are absent
        // from snapshot.docs(), so the rebuild drops them.
        if (!fresh)
            for (const cloud::DocumentChange &c : changes)
                if (c.type() != cloud::DocumentChange::Removed) changed.insert(c.doc().id());
        rebuildFrom(snapshot, changed, fresh);
    } else {
        applyChanges(changes);
    }
}

MealIndex::Entry MealIndex::entryOf(const QString &id, const QVariantMap &data)
{
    return makeEntry(std::make_shared<const MealModel>(MealModel::fromFirestore(id, data)));
}

MealIndex MealIndex::build(QList<Entry> entries)
{
    MealIndex next;
    next.m_byId.reserve(entries.size());
    // m_byId is filled from the unsorted input before the list is moved into m_all.
    for (const Entry &e : std::as_const(entries)) next.m_byId.insert(e.meal->id, e);
    next.m_all = std::move(entries);
    std::sort(next.m_all.begin(), next.m_all.end(), newerFirst);
    // m_all is already sorted, so appending in this order leaves each typed and per-day list
    // newest first without sorting again.
    for (const Entry &e : std::as_const(next.m_all)) {
        if (e.type < 0) continue;
        next.m_typed[e.type].append(e);
        next.m_byDate[e.meal->date].append(e);
    }
    next.m_loggedDays.reserve(next.m_byDate.size());
    for (auto it = next.m_byDate.cbegin(); it != next.m_byDate.cend(); ++it)
        if (const QDate day = dayOfKey(it.key()); day.isValid()) next.m_loggedDays.insert(day.toJulianDay());
    return next;
}

void MealIndex::rebuildFrom(const cloud::QuerySnapshot &snapshot, const QSet<QString> &changed, bool whole)
{
    QList<Entry> entries;
    entries.reserve(snapshot.size());
    for (const cloud::DocumentSnapshot &doc : snapshot.docs()) {
        const QString id = doc.id();
        Entry e;
        // An unchanged id reuses the held entry and its shared meal. An id not held leaves e.meal
        // null and is read below.
        if (!whole && !changed.contains(id)) e = m_byId.value(id);
        if (!e.meal) {
            try {
                e = entryOf(id, doc.data());
            } catch (const std::exception &err) {
                qCWarning(lcMeals).noquote()
                    << QStringLiteral("Skipping unreadable meal ") + id + QStringLiteral(": ") + errorText(err);
                // The unreadable document is left out. The assignment after the loop then drops
                // any older copy of it.
                continue;
            }
        }
        entries.append(e);
    }
    *this = build(std::move(entries));
}

// Every changed document is read first, then they are all applied: a
// document that cannot be read is skipped, never half applied. The lists are
// changed in place (a copy of a long history costs a frame); only the UI
// thread holds them, and nothing reads them until this returns.
void MealIndex::applyChanges(const QList<cloud::DocumentChange> &changes)
{
    QList<std::pair<QString, std::optional<Entry>>> updates;
    for (const cloud::DocumentChange &c : changes) {
        const QString id = c.doc().id();
        if (c.type() == cloud::DocumentChange::Removed) {
            updates.append({id, std::nullopt});
            continue;
        }
        try {
            updates.append({id, entryOf(id, c.doc().data())});
        } catch (const std::exception &err) {
            qCWarning(lcMeals).noquote() << QStringLiteral("Skipping unreadable meal ") + id + QStringLiteral(": ")
                                                + errorText(err);
            // A modified document that cannot be read turns into a removal, so its old entry does
            // not stay behind.
            updates.append({id, std::nullopt});
        }
    }
    for (const auto &[id, entry] : std::as_const(updates)) {
        if (const auto old = m_byId.constFind(id); old != m_byId.cend()) {
            // Copy the entry first: remove() frees the value the iterator points to, and
            // removeEntry() needs the meal pointer to find it in the lists.
            const Entry previous = *old;
            m_byId.remove(id);
            removeEntry(previous);
        }
        if (!entry) continue;
        m_byId.insert(id, *entry);
        insertEntry(*entry);
    }
}

#pragma once

#include "cloud/Database.h"
#include "models/MealModel.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>

// The followed meals as the live query gives them, indexed: all of them, by
// meal type and by day, each newest first. A document that cannot be read is
// skipped and logged.
class MealIndex {
public:
    using MealPtr = std::shared_ptr<const MealModel>;
    struct Entry {
        qint64 sortKey = 0; // timestamp in ms
        int type = -1;      // index into mealTypes(), -1 for any other meal type
        MealPtr meal;
    };

    static const std::array<QString, 4> &mealTypes(); // "breakfast", "lunch", "dinner", "snack"

    // A new query's first snapshot (`fresh`) is read whole; later ones change
    // only the documents they name.
    void apply(const cloud::QuerySnapshot &snapshot, bool fresh);

    // Changes of a change listener: Modified holds the document as it is now,
    // Removed takes it out; an id not held is added.
    void applyChanges(const QList<cloud::DocumentChange> &changes);

    // A meal read from its document (thrown when it cannot be read), and the
    // index of such meals: both plain values, made on any thread.
    static Entry entryOf(const QString &id, const QVariantMap &data);
    static MealIndex build(QList<Entry> entries);

    const QList<Entry> &all() const { return m_all; }
    const QList<Entry> &typed(int type) const { return m_typed[type]; }
    // The four typed lists' meals of a day.
    const QList<Entry> &ofDate(const QString &date) const;
    // Whether ofDate() of the day holds a meal; cheap enough to walk years.
    bool loggedOn(const QDate &day) const { return m_loggedDays.contains(day.toJulianDay()); }

    static QList<MealModel> materialize(const QList<Entry> &entries);

private:
    // Snapshots that change more documents than this rebuild the lists whole.
    static constexpr int kIncrementalLimit = 64;

    static Entry makeEntry(MealPtr meal);
    static bool newerFirst(const Entry &a, const Entry &b);
    void insertEntry(const Entry &e);
    void removeEntry(const Entry &e);
    // Entries not in `changed` are kept, unless the rebuild is `whole`.
    void rebuildFrom(const cloud::QuerySnapshot &snapshot, const QSet<QString> &changed, bool whole);

    QList<Entry> m_all;
    std::array<QList<Entry>, 4> m_typed;
    QHash<QString, QList<Entry>> m_byDate; // the four typed lists only
    QSet<qint64> m_loggedDays;             // m_byDate's days, as Julian days
    QHash<QString, Entry> m_byId;
};

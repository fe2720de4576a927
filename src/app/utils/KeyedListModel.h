#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QString>

// A list model whose rows carry a stable key. A new list is matched against
// the held rows by key: rows that left are removed, new ones inserted, rows
// that changed place are moved and rows whose value changed are signalled in
// place. A view therefore keeps the delegates, and whatever state they hold,
// of every row that stayed.
//
// A subclass gives the key of a row and the way a held row takes a new value;
// it may hook into a row's arrival and departure to own per-row objects.
template <class Row> class KeyedListModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }

    const QList<Row> &rows() const { return m_rows; }
    int indexOfKey(const QString &key) const
    {
        for (int i = 0; i < m_rows.size(); ++i)
            if (keyOf(m_rows.at(i)) == key) return i;
        return -1;
    }

protected:
    virtual QString keyOf(const Row &row) const = 0;
    // The held row takes the incoming value; true when anything a view shows changed.
    virtual bool update(Row &held, Row &incoming) = 0;
    // A row about to be shown for the first time / just taken out of the list.
    virtual void arrived(Row &) {}
    virtual void left(Row &) {}

    const Row &rowAt(int row) const { return m_rows.at(row); }
    Row &rowAt(int row) { return m_rows[row]; }
    bool isRow(const QModelIndex &index) const
    {
        return index.isValid() && !index.parent().isValid() && index.row() < m_rows.size();
    }

    // The keys of `incoming` are meant to be unique (a repeated key still
    // shows as given). With handOver, a row that leaves
    // hands its place, and so its delegate, to one that arrives (signalled
    // as a change): for a wholly other list (another day), when a row's own
    // state lives outside its delegate, the view then changes the delegates
    // it has instead of destroying them and building new ones.
    void sync(QList<Row> incoming, bool handOver = false)
    {
        QSet<QString> wanted;
        for (const Row &r : incoming) wanted.insert(keyOf(r));

        if (handOver) {
            QSet<QString> held;
            for (const Row &r : std::as_const(m_rows)) held.insert(keyOf(r));
            qsizetype next = 0;
            for (int i = 0; i < m_rows.size(); ++i) {
                if (wanted.contains(keyOf(m_rows.at(i)))) continue;
                while (next < incoming.size() && held.contains(keyOf(incoming.at(next)))) ++next;
                if (next == incoming.size()) break;
                // The arriving row takes the place; the walk below finds it there.
                Row gone = std::move(m_rows[i]);
                arrived(incoming[next]);
                m_rows[i] = incoming[next++];
                left(gone);
                emit dataChanged(index(i), index(i));
            }
        }

        // Rows that left, in runs from the end so earlier positions hold.
        for (int last = int(m_rows.size()) - 1; last >= 0;) {
            if (wanted.contains(keyOf(m_rows.at(last)))) {
                --last;
                continue;
            }
            int first = last;
            while (first > 0 && !wanted.contains(keyOf(m_rows.at(first - 1)))) --first;
            beginRemoveRows({}, first, last);
            QList<Row> gone = m_rows.mid(first, last - first + 1);
            m_rows.remove(first, last - first + 1);
            endRemoveRows();
            for (Row &r : gone) left(r);
            last = first - 1;
        }

        // Walk the new order: every position is settled before the next.
        for (int i = 0; i < incoming.size(); ++i) {
            const QString key = keyOf(incoming.at(i));
            int at = -1;
            for (int j = i; j < m_rows.size(); ++j) {
                if (keyOf(m_rows.at(j)) == key) {
                    at = j;
                    break;
                }
            }
            if (at < 0) {
                arrived(incoming[i]);
                beginInsertRows({}, i, i);
                m_rows.insert(i, std::move(incoming[i]));
                endInsertRows();
                continue;
            }
            if (at != i) {
                beginMoveRows({}, at, at, {}, i);
                m_rows.move(at, i);
                endMoveRows();
            }
            if (update(m_rows[i], incoming[i])) emit dataChanged(index(i), index(i));
        }

        // A key held twice but wanted once leaves its spare copy at the end.
        if (m_rows.size() > incoming.size()) {
            const int first = int(incoming.size()), last = int(m_rows.size()) - 1;
            beginRemoveRows({}, first, last);
            QList<Row> gone = m_rows.mid(first);
            m_rows.remove(first, last - first + 1);
            endRemoveRows();
            for (Row &r : gone) left(r);
        }
    }

    // Replaces every row at once, for a list that changed wholesale: row by
    // row signals would then cost more than the view rebuilding the few
    // delegates it shows.
    void reset(QList<Row> incoming)
    {
        beginResetModel();
        for (Row &r : m_rows) left(r);
        m_rows = std::move(incoming);
        for (Row &r : m_rows) arrived(r);
        endResetModel();
    }

private:
    QList<Row> m_rows;
};

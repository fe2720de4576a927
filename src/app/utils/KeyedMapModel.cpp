/*
 * Adapts KeyedListModel to QVariantMap rows keyed by their "key" entry, exposing the key and the
 * whole row as roles and a count that follows row insertions and removals.
 */
#include "KeyedMapModel.h"

KeyedMapModel::KeyedMapModel(QObject *parent) : KeyedListModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &KeyedMapModel::countChanged);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &KeyedMapModel::countChanged);
}

void KeyedMapModel::setRows(QList<QVariantMap> rows) { sync(std::move(rows)); }

QVariant KeyedMapModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const QVariantMap &row = rowAt(index.row());
    if (role == KeyRole) return keyOf(row);
    if (role == RowRole) return row;
    return {};
}

QHash<int, QByteArray> KeyedMapModel::roleNames() const { return {{KeyRole, "key"}, {RowRole, "row"}}; }

bool KeyedMapModel::update(QVariantMap &held, QVariantMap &incoming)
{
    // Equal maps signal nothing, so a sync with the same rows leaves the delegates untouched.
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

/*
 * A list model of meals whose rows each carry a `MealListItemState`. `setMeals` hands rows without
 * a state to `sync`. `arrived` makes a state for a new meal, `update` passes a changed meal to the
 * state already held, and `left` deletes the state later. `stateOf` finds a row's state by meal
 * id.
 */
#include "screens/home/MealListModel.h"

#include "controllers/MealsController.h"
#include "screens/home/MealListItemState.h"

#include <QQmlEngine>

QVariant MealListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const MealListRow &r = rowAt(index.row());
    switch (role) {
    case MealIdRole: return r.meal.id;
    case MealRole: return QVariant::fromValue(r.meal);
    case RowStateRole: return QVariant::fromValue<QObject *>(r.state);
    }
    return {};
}

QHash<int, QByteArray> MealListModel::roleNames() const
{
    return {{MealIdRole, "mealId"}, {MealRole, "meal"}, {RowStateRole, "rowState"}};
}

void MealListModel::setMeals(const QList<MealModel> &meals, bool anotherDay)
{
    QList<MealListRow> rows;
    rows.reserve(meals.size());
    // `update` copies only the meal into the held row, so a kept meal keeps its state.
    for (const MealModel &m : meals) rows.append({m, nullptr});
    sync(std::move(rows), anotherDay);
}

MealListItemState *MealListModel::stateOf(const QString &mealId) const
{
    const int i = indexOfKey(mealId);
    return i < 0 ? nullptr : rowAt(i).state;
}

void MealListModel::setStore(MealsController *store)
{
    m_store = store;
    // States already made take the new store here; states made later take `m_store` in `arrived`.
    for (const MealListRow &row : rows()) row.state->setStore(store);
}

bool MealListModel::update(MealListRow &held, MealListRow &incoming)
{
    // An equal meal returns false and leaves the state untouched.
    if (held.meal == incoming.meal) return false;
    held.meal = std::move(incoming.meal);
    held.state->setMeal(QVariant::fromValue(held.meal));
    return true;
}

void MealListModel::arrived(MealListRow &row)
{
    row.state = new MealListItemState(this);
    row.state->setStore(m_store);
    // Read by QML through the rowState role, the state must not be collected by the engine; the
    // model is its parent.
    QQmlEngine::setObjectOwnership(row.state, QQmlEngine::CppOwnership);
    row.state->setMeal(QVariant::fromValue(row.meal));
}

// A view may still hold the state until it drops the row's delegate.
void MealListModel::left(MealListRow &row) { row.state->deleteLater(); }

#pragma once

#include "models/MealModel.h"
#include "utils/KeyedListModel.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MealListItemState;
class MealsController;

struct MealListRow {
    MealModel meal;
    MealListItemState *state = nullptr; // owned by the model while the meal is listed
};

// The meals of one meal-type section of the selected day, newest first, keyed
// by document id. Each row owns its screen state (MealListItemState), made when
// the meal arrives and dropped when it leaves.
class MealListModel : public KeyedListModel<MealListRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by MealSectionsModel")
public:
    enum Roles { MealIdRole = Qt::UserRole + 1, MealRole, RowStateRole };

    explicit MealListModel(QObject *parent = nullptr) : KeyedListModel(parent) {}

    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // anotherDay: the meals of another day take over the places (and the
    // delegates) of those that leave; each keeps its own state.
    void setMeals(const QList<MealModel> &meals, bool anotherDay = false);
    MealListItemState *stateOf(const QString &mealId) const;
    // The meal log the rows' deletions write to.
    void setStore(MealsController *store);

protected:
    QString keyOf(const MealListRow &row) const override { return row.meal.id; }
    bool update(MealListRow &held, MealListRow &incoming) override;
    void arrived(MealListRow &row) override;
    void left(MealListRow &row) override;

private:
    QPointer<MealsController> m_store;
};

#pragma once

#include "screens/onboarding/OnbPageState.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

// A few recipes of the catalogue with their pictures, read once.
class RecipeShowcaseState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    // {name, image, calories (absent when unknown)}, keyed by name and place:
    // catalogue recipes carry no id here.
    Q_PROPERTY(KeyedMapModel *cards READ cards CONSTANT)
public:
    static constexpr int kFetched = 40;
    using OnbPageState::OnbPageState;
    bool loading() const { return m_loading; }
    KeyedMapModel *cards() const { return m_cards; }
    Q_INVOKABLE void load() { loadRecipes(); }
    QCoro::Task<void> loadRecipes();

signals:
    void loaded();

private:
    bool m_loading = true;
    KeyedMapModel *m_cards = new KeyedMapModel(this);
};

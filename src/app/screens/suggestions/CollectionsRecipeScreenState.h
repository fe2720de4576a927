/*
 * Declares the collection screen's state and the gadget that carries a chosen collection into it.
 * The suggestions screen fills CollectionData and pushes it through navigation. This class takes
 * its tag, gathers the catalogue recipes that bear it, and exposes them through the recipes model
 * in the order sortOption selects. Changing the tag regathers the recipes, while changing the sort
 * only reorders the ones already held.
 */
#pragma once

#include "screens/suggestions/RecipeDisplay.h"
#include "screens/suggestions/RecipeListPage.h"
#include "utils/KeyedMapModel.h"

#include <QColor>

// The descriptor the collections grid hands to the screen.
struct CollectionData {
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(QString tag MEMBER tag)
    Q_PROPERTY(QString icon MEMBER icon)
    Q_PROPERTY(QColor color MEMBER color)
public:
    QString name;     // translated
    QString subtitle; // translated
    QString tag;      // compared ignoring case
    QString icon;
    QColor color;
};
Q_DECLARE_METATYPE(CollectionData)

// The catalogue recipes of one tag, in the chosen order, following the
// catalogue live.
class CollectionsRecipeScreenState : public RecipeListPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tag READ tag WRITE setTag NOTIFY tagChanged)
    Q_PROPERTY(int sortOption READ sortOption WRITE setSortOption NOTIFY sortOptionChanged)
    Q_PROPERTY(QStringList sortLabelKeys READ sortLabelKeys CONSTANT)
    Q_PROPERTY(KeyedMapModel *recipes READ recipes CONSTANT)
public:
    // setSortOption accepts only the integers from none to fatLow, so new options must stay inside
    // that span or the bounds check must move.
    enum SortOption { none, caloriesLow, caloriesHigh, proteinHigh, carbsLow, fatLow };
    Q_ENUM(SortOption)

    explicit CollectionsRecipeScreenState(QObject *parent = nullptr);

    QList<const RecipeDisplay *> collectionRecipes() const;
    // Public, so any list of displays can be ordered with the current option. It passes the list
    // and m_sort to RecipeDisplay::sorted.
    QList<const RecipeDisplay *> _sortRecipes(QList<const RecipeDisplay *> list) const;

    QString tag() const { return m_tag; }
    void setTag(const QString &tag);
    int sortOption() const { return m_sort; }
    void setSortOption(int option);
    QStringList sortLabelKeys() const { return RecipeDisplay::sortLabelKeys(); }
    KeyedMapModel *recipes() const { return m_rows; }

signals:
    void tagChanged();
    void sortOptionChanged();

private:
    void refreshCatalogue();
    void refreshList();

    QString m_tag;
    int m_sort = none;
    // The collection's recipes in catalogue order.
    QList<RecipeDisplay> m_members;
    // Created in the constructor with this object as its parent and never replaced, which is what
    // lets the recipes property be CONSTANT.
    KeyedMapModel *m_rows;
};

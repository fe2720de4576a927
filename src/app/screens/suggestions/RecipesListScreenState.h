#pragma once

#include "screens/suggestions/RecipeDisplay.h"
#include "screens/suggestions/RecipeListPage.h"
#include "utils/KeyedMapModel.h"

#include <QStringList>

// "All Recipes": the catalogue narrowed by a name search, tag chips and a
// calorie range, in the chosen order. The display records are made once per
// catalogue snapshot and language; every change of the filters re-derives
// the visible list at once.
class RecipesListScreenState : public RecipeListPage {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY filtersChanged)
    Q_PROPERTY(QStringList selectedTags READ selectedTags NOTIFY filtersChanged)
    Q_PROPERTY(double rangeStart READ rangeStart NOTIFY filtersChanged)
    Q_PROPERTY(double rangeEnd READ rangeEnd NOTIFY filtersChanged)
    Q_PROPERTY(int sortOption READ sortOption WRITE setSortOption NOTIFY filtersChanged)
    Q_PROPERTY(bool canClearFilters READ canClearFilters NOTIFY filtersChanged)
    Q_PROPERTY(QStringList sortLabelKeys READ sortLabelKeys CONSTANT)
    // {key: tag, label, selected}
    Q_PROPERTY(KeyedMapModel *tagChips READ tagChips CONSTANT)
    Q_PROPERTY(KeyedMapModel *recipes READ recipes CONSTANT)
public:
    enum SortOption { none, caloriesLow, caloriesHigh, proteinHigh, carbsLow, fatLow };
    Q_ENUM(SortOption)
    // The slider runs 0..1000 and bounds both ends, so a recipe above 1000 kcal
    // never shows here; it is still found in its collections and the tab.
    static constexpr double kRangeStart = 100, kRangeEnd = 800;

    explicit RecipesListScreenState(QObject *parent = nullptr);

    static QStringList tagChipIds();
    // The chip text of a tag: its row of the tag table, lower-cased; else the tag.
    static QString translateTag(const QString &tag);

    // The catalogue the page shows; the store's list when it follows one.
    void setCatalogue(const QList<RecipeModel> &catalogue);
    QList<const RecipeDisplay *> filteredRecipes() const;
    QList<const RecipeDisplay *> _sortRecipes(QList<const RecipeDisplay *> list) const;

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    QStringList selectedTags() const { return m_selectedTags; }
    double rangeStart() const { return m_rangeStart; }
    double rangeEnd() const { return m_rangeEnd; }
    int sortOption() const { return m_sort; }
    void setSortOption(int option);
    bool canClearFilters() const { return !m_selectedTags.isEmpty() || !m_query.isEmpty(); }
    QStringList sortLabelKeys() const { return RecipeDisplay::sortLabelKeys(); }
    KeyedMapModel *tagChips() const { return m_tagChips; }
    KeyedMapModel *recipes() const { return m_rows; }

    Q_INVOKABLE void toggleTag(const QString &tag);
    Q_INVOKABLE void setRange(double start, double end);
    Q_INVOKABLE void clearFilters();
    // The diagnostic read of the store, once, after the first frame.
    Q_INVOKABLE void firstFrameShown();

signals:
    void filtersChanged();

private:
    void refreshCatalogue();
    void refreshList();
    void refreshChips();

    QList<RecipeDisplay> m_display;
    QString m_query;
    QString m_queryLower;
    QStringList m_selectedTags;
    QStringList m_selectedLower;
    double m_rangeStart = kRangeStart, m_rangeEnd = kRangeEnd;
    int m_sort = none;
    bool m_diagnosed = false;
    KeyedMapModel *m_tagChips;
    KeyedMapModel *m_rows;
};

#pragma once

#include "models/MealModel.h"
#include "models/SavedGroup.h"
#include "utils/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <cstdlib>
#include <memory>
#include <optional>

class MealsController;
class SavedMealsController;
class SettingsController;

struct SavedMealRow {
    QString id; // docIdFor of the meal
    std::shared_ptr<const MealModel> meal;
    bool selected = false;
};

struct SavedGroupRow {
    QString id;
    QString name;
    QString symbol;
    int count = 0;
    qint64 calories = 0, protein = 0, carbs = 0, fat = 0;
    bool expanded = false;
    QVariantList meals; // {emoji, name, calories} per existing meal
    bool operator==(const SavedGroupRow &) const = default;
};

// The saved meals shown under the search, keyed by document id.
class SavedMealListModel : public KeyedListModel<SavedMealRow> {
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, EmojiRole, ImageUrlRole, CaloriesRole, ProteinRole, CarbsRole,
                 FatRole, SelectedRole };
    using KeyedListModel::KeyedListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // A search that shows or hides many meals replaces the rows at once.
    void set(QList<SavedMealRow> rows)
    {
        if (std::abs(rows.size() - rowCount()) > kWholesale) reset(std::move(rows));
        else sync(std::move(rows));
    }
    static constexpr int kWholesale = 64;

protected:
    QString keyOf(const SavedMealRow &row) const override;
    bool update(SavedMealRow &held, SavedMealRow &incoming) override;
};

// The saved groups shown under the search, keyed by group id.
class SavedGroupListModel : public KeyedListModel<SavedGroupRow> {
    Q_OBJECT
public:
    enum Roles { IdRole = Qt::UserRole + 1, NameRole, SymbolRole, CountRole, CaloriesRole, ProteinRole, CarbsRole,
                 FatRole, ExpandedRole, MealsRole };
    using KeyedListModel::KeyedListModel;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void set(QList<SavedGroupRow> rows) { sync(std::move(rows)); }

protected:
    QString keyOf(const SavedGroupRow &row) const override;
    bool update(SavedGroupRow &held, SavedGroupRow &incoming) override;
};

// The state of the saved meals sheet, made when the sheet opens and dropped
// when it closes: the search, the items and groups views, selection mode and
// the logging of copies into the meal store's selected day.
//
// Each saved meal's searchable texts are normalised once when the store's
// items change, so a keystroke only normalises the query and scans.
class SavedMealsSheetState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY itemsChanged)
    Q_PROPERTY(int visibleCount READ visibleCount NOTIFY visibleChanged)
    Q_PROPERTY(int groupCount READ groupCount NOTIFY groupsChanged)
    Q_PROPERTY(int visibleGroupCount READ visibleGroupCount NOTIFY groupsChanged)
    Q_PROPERTY(QObject *items READ itemsModel CONSTANT)
    Q_PROPERTY(QObject *groups READ groupsModel CONSTANT)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY selectionChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged)
    Q_PROPERTY(int selectedExistingCount READ selectedExistingCount NOTIFY selectionChanged)
    Q_PROPERTY(bool allVisibleSelected READ allVisibleSelected NOTIFY selectionChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool groupsView READ groupsView NOTIFY groupsViewChanged)
public:
    static constexpr const char *source = "qrc:/Nalvo/widgets/SavedMealsBottomSheet.qml";
    static constexpr const char *mealTypeSource = "qrc:/Nalvo/widgets/SavedMealTypePicker.qml";
    static constexpr const char *removeSource = "qrc:/Nalvo/widgets/SavedMealRemoveSheet.qml";
    static constexpr const char *nameGroupSource = "qrc:/Nalvo/widgets/SavedGroupNameSheet.qml";
    static constexpr const char *groupMenuSource = "qrc:/Nalvo/widgets/SavedGroupMenuSheet.qml";
    static constexpr const char *deleteGroupSource = "qrc:/Nalvo/widgets/SavedGroupDeleteSheet.qml";
    static constexpr int kToastDelayMs = 300;

    // Trimmed, lower-cased, Arabic diacritics dropped, alef forms, taa
    // marbuta and alef maqsura folded; the same rule for names and queries.
    static QString normalize(const QString &text);
    // The group-naming sheet's emoji: the given one first unless it is a
    // preset or empty, then the presets.
    static QStringList groupEmojiChoices(const QString &given);
    static const QStringList &presetGroupEmoji();
    // The picker's four buttons ({mealType, emoji, labelKey}).
    static QVariantList mealTypeButtons(bool ramadan);

    // Opens the sheet over the current screen; the state lives until it closes.
    static SavedMealsSheetState *show(MealsController *meals, SavedMealsController *store, SettingsController *settings);

    // Copies go into `meals`' selected day; `settings` tells a Ramadan day
    // for the meal-type picker and may be missing.
    SavedMealsSheetState(MealsController *meals, SavedMealsController *store, SettingsController *settings,
                         QObject *parent = nullptr);

    QString query() const { return m_query; }
    void setQuery(const QString &query);
    int totalCount() const { return int(m_entries.size()); }
    int visibleCount() const { return int(m_visible.size()); }
    int groupCount() const { return int(m_allGroups.size()); }
    int visibleGroupCount() const { return m_groupsModel.rowCount(); }
    QObject *itemsModel() { return &m_itemsModel; }
    QObject *groupsModel() { return &m_groupsModel; }
    bool selectionMode() const { return m_selectionMode; }
    int selectedCount() const { return int(m_selection.size()); }
    int selectedExistingCount() const { return int(selectedMeals().size()); }
    bool allVisibleSelected() const;
    bool busy() const { return m_busy; }
    bool groupsView() const { return m_groupsView; }
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    // The ids shown in the items view, in order; the selection in tick order.
    QStringList visibleIds() const;
    QStringList selection() const { return m_selection; }
    // The selected meals that still exist, in tick order.
    QList<MealModel> selectedMeals() const;
    // Sums of value x quantity over the meals, each rounded half away from zero.
    struct Totals { qint64 calories = 0, protein = 0, carbs = 0, fat = 0; };
    static Totals totalsOf(const QList<MealModel> &meals);

    Q_INVOKABLE void showGroupsView(bool groups);
    Q_INVOKABLE void enterSelectionMode();
    Q_INVOKABLE void exitSelectionMode();
    Q_INVOKABLE void toggleSelected(const QString &id);
    // "Select all" or "Clear" over the meals the search shows.
    Q_INVOKABLE void toggleSelectAll();
    Q_INVOKABLE void toggleExpanded(const QString &groupId);

    // Taps; each starts its flow and returns at once.
    Q_INVOKABLE void tapMeal(const QString &id);
    Q_INVOKABLE void askRemove(const QString &id);
    Q_INVOKABLE void addSelected() { _addSelectedMeals(); }
    Q_INVOKABLE void saveSelectionAsGroup() { _createGroupFromSelection(); }
    Q_INVOKABLE void tapGroup(const QString &groupId) { _addGroupToDay(groupId); }
    Q_INVOKABLE void openGroupMenu(const QString &groupId) { _showGroupMenu(groupId); }

    // The flows; true when they wrote what they were asked to.
    QCoro::Task<bool> _showMealTypeSelector(QString id);
    QCoro::Task<bool> _addSelectedMeals();
    QCoro::Task<bool> _createGroupFromSelection();
    QCoro::Task<bool> _addGroupToDay(QString groupId);
    QCoro::Task<bool> _removeMeal(QString id);
    QCoro::Task<void> _showGroupMenu(QString groupId);
    QCoro::Task<bool> _renameGroup(QString groupId);
    QCoro::Task<bool> _deleteGroup(QString groupId);

signals:
    void queryChanged();
    void itemsChanged();
    void visibleChanged();
    void groupsChanged();
    void selectionChanged();
    void busyChanged();
    void groupsViewChanged();

private:
    struct Entry {
        QString id;
        std::shared_ptr<const MealModel> meal;
        QStringList haystack; // normalised name, then each component's
    };
    void _reloadItems();
    void _applySearch();
    void _reloadGroups();
    void _selectionChanged();
    std::optional<SavedGroup> groupById(const QString &id) const;
    QList<MealModel> existingMeals(const QStringList &ids) const;
    QCoro::Task<QString> _pickMealType(QString title);
    QCoro::Task<bool> _logMeals(QList<MealModel> meals, QString mealType, int count, QString successKey);
    void setBusy(bool busy);
    void closeSheet();
    static void _showResultSnackbar(bool success, const QString &titleKey, const QString &message);

    QPointer<MealsController> m_meals;
    QPointer<SavedMealsController> m_store;
    QPointer<SettingsController> m_settings;
    QList<Entry> m_entries;
    QHash<QString, qsizetype> m_indexById;
    QList<qsizetype> m_visible; // indexes into m_entries
    QList<SavedGroup> m_allGroups;
    SavedMealListModel m_itemsModel;
    SavedGroupListModel m_groupsModel;
    QString m_query;
    QString m_normalizedQuery;
    bool m_selectionMode = false;
    QStringList m_selection;
    QSet<QString> m_selectedSet;
    bool m_busy = false;
    bool m_groupsView = false;
    QSet<QString> m_expanded;
    int m_routeId = 0;
};

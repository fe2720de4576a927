/*
 * Keeps the state of the saved-meals sheet: a searchable list model of saved meals, a list model
 * of groups, and the selection, expansion and view flags. The store's signals drive _reloadItems,
 * which rebuilds the entries and m_indexById, then _applySearch, which fills the meals model.
 * _reloadGroups reads m_indexById to resolve each group's meals, so it must run after
 * _reloadItems. User flows are coroutines that open sheets, await an answer, and write through
 * MealsController or SavedMealsController. Each flow guards `this` or the store with QPointer
 * across every await and reports the outcome in toasts.
 */
#include "widgets/SavedMealsSheetState.h"

#include "controllers/MealsController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/SettingsController.h"
#include "facility/Navigator.h"
#include "models/MealTotals.h"
#include "widgets/MealTypeTiles.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"
#include "widgets/kit/Kit.h"
#include "facility/LogCategories.h"

#include <QTimer>

#include <functional>

namespace {

QString translated(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }
QString trCount(const QString &key, qsizetype count)
{
    // The count is passed as the argument named "count" for the translation to place.
    return AppTranslations::tr(key, {{QStringLiteral("count"), qint64(count)}});
}

// 620.0 reads "620", 38.5 "38.5".
QString plainNumber(double value) { return QString::number(value, 'g', 12); }

// The emoji shown for a group row's meal when that meal has no emoji value.
const QString kPlate = QStringLiteral("\U0001F37D\uFE0F");

// Waits for a write of the store; a failure prints `logPrefix` with the
// error and runs `onFailure`. True when written.
QCoro::Task<bool> written(QCoro::Task<void> write, QString logPrefix, std::function<void()> onFailure = {})
{
    // Only exceptions derived from std::exception are logged and turned into false; any other
    // exception leaves the coroutine uncaught.
    try {
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << logPrefix + errorText(e);
        if (onFailure) onFailure();
        co_return false;
    }
    co_return true;
}

} // namespace

// ---------------------------------------------------------------- models

QString SavedMealListModel::keyOf(const SavedMealRow &row) const { return row.id; }

// Compares the meal pointers, not their contents. _reloadItems reuses an unchanged meal's shared
// copy, so only a replaced meal or a flipped selection counts as a change.
bool SavedMealListModel::update(SavedMealRow &held, SavedMealRow &incoming)
{
    const bool changed = held.meal != incoming.meal || held.selected != incoming.selected;
    held = std::move(incoming);
    return changed;
}

QHash<int, QByteArray> SavedMealListModel::roleNames() const
{
    return {{IdRole, "mealId"},   {NameRole, "name"},   {EmojiRole, "emoji"},
            {ImageUrlRole, "imageUrl"}, {CaloriesRole, "calories"}, {ProteinRole, "protein"},
            {CarbsRole, "carbs"}, {FatRole, "fat"}, {SelectedRole, "selected"}};
}

// An index outside the rows, or an unknown role, gives an empty QVariant.
QVariant SavedMealListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const SavedMealRow &row = rowAt(index.row());
    const MealModel &m = *row.meal;
    switch (role) {
    case IdRole: return row.id;
    case NameRole: return m.name;
    // A meal without an emoji value shows the plate; an empty one an empty tile.
    case EmojiRole: return m.emoji.value_or(QStringLiteral("🍽"));
    case ImageUrlRole: return m.imageUrlText();
    // Per unit, as stored: the card does not multiply by the quantity.
    case CaloriesRole: return plainNumber(m.caloriesValue());
    case ProteinRole: return plainNumber(m.proteinValue());
    case CarbsRole: return plainNumber(m.carbsValue());
    case FatRole: return plainNumber(m.fatValue());
    case SelectedRole: return row.selected;
    }
    return {};
}

QString SavedGroupListModel::keyOf(const SavedGroupRow &row) const { return row.id; }

bool SavedGroupListModel::update(SavedGroupRow &held, SavedGroupRow &incoming)
{
    // Any field that differs, including the expanded flag or the meals list, counts as a change.
    const bool changed = !(held == incoming);
    held = std::move(incoming);
    return changed;
}

QHash<int, QByteArray> SavedGroupListModel::roleNames() const
{
    return {{IdRole, "groupId"}, {NameRole, "name"},   {SymbolRole, "symbol"},     {CountRole, "count"},
            {CaloriesRole, "calories"}, {ProteinRole, "protein"}, {CarbsRole, "carbs"}, {FatRole, "fat"},
            {ExpandedRole, "expanded"}, {MealsRole, "meals"}};
}

QVariant SavedGroupListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const SavedGroupRow &row = rowAt(index.row());
    switch (role) {
    case IdRole: return row.id;
    case NameRole: return row.name;
    case SymbolRole: return row.symbol;
    case CountRole: return row.count;
    case CaloriesRole: return row.calories;
    case ProteinRole: return row.protein;
    case CarbsRole: return row.carbs;
    case FatRole: return row.fat;
    case ExpandedRole: return row.expanded;
    case MealsRole: return row.meals;
    }
    return {};
}

// ---------------------------------------------------------------- rules

QString SavedMealsSheetState::normalize(const QString &text)
{
    // Both the meal texts and the query pass through this, so spelling variants of the same Arabic
    // letter match each other. Diacritics are dropped, so a vowelled name still matches an
    // unvowelled query.
    const QString lower = text.trimmed().toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        const char16_t u = c.unicode();
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670) continue; // diacritics
        switch (u) {
        case 0x0622: case 0x0623: case 0x0625: out.append(QChar(0x0627)); break; // آ أ إ -> ا
        case 0x0629: out.append(QChar(0x0647)); break;                         // ة -> ه
        case 0x0649: out.append(QChar(0x064A)); break;                         // ى -> ي
        default: out.append(c);
        }
    }
    return out;
}

const QStringList &SavedMealsSheetState::presetGroupEmoji()
{
    // Built once, on first call.
    static const QStringList presets{QStringLiteral("🍱"), QStringLiteral("🥗"), QStringLiteral("🍳"),
                                     QStringLiteral("🍗"), QStringLiteral("🥪"), QStringLiteral("🍜"),
                                     QStringLiteral("🥤"), QStringLiteral("💪")};
    return presets;
}

// A given emoji outside the presets comes first, followed by the eight presets, for nine choices.
// A preset or an empty emoji gives only the eight, so no choice appears twice.
QStringList SavedMealsSheetState::groupEmojiChoices(const QString &given)
{
    QStringList out;
    if (!given.isEmpty() && !presetGroupEmoji().contains(given)) out.append(given);
    out += presetGroupEmoji();
    return out;
}

// One map per tile from mealTypeTiles(ramadan), each with its meal type, emoji and label key.
QVariantList SavedMealsSheetState::mealTypeButtons(bool ramadan)
{
    QVariantList out;
    for (const MealTypeTile &t : mealTypeTiles(ramadan)) {
        // The sheet's own Suhoor text; the dialog of the roads has another.
        const QString label = t.labelKey == QLatin1String("meals.suhoor") ? QStringLiteral("widget.suhoor") : t.labelKey;
        out.append(QVariantMap{{QStringLiteral("mealType"), t.mealType},
                               {QStringLiteral("emoji"), t.emoji},
                               {QStringLiteral("labelKey"), label}});
    }
    return out;
}

// Each nutrient is multiplied by the meal's quantity and summed in double. mealfigures::whole is
// applied once per total, not per meal.
SavedMealsSheetState::Totals SavedMealsSheetState::totalsOf(const QList<MealModel> &meals)
{
    double c = 0, p = 0, k = 0, f = 0;
    for (const MealModel &m : meals) {
        const double q = m.quantityValue();
        c += exactCalories(m) * q;
        p += exactProtein(m) * q;
        k += exactCarbs(m) * q;
        f += exactFat(m) * q;
    }
    return {mealfigures::whole(c), mealfigures::whole(p), mealfigures::whole(k), mealfigures::whole(f)};
}

// ---------------------------------------------------------------- life

SavedMealsSheetState *SavedMealsSheetState::show(MealsController *meals, SavedMealsController *store,
                                                 SettingsController *settings)
{
    // The state is a child of the Navigator. The sheet's close callback deletes it later, and the
    // route id is kept so that closeSheet can close this same sheet.
    auto *state = new SavedMealsSheetState(meals, store, settings, Navigator::instance());
    const int id = Navigator::instance()->open(Navigator::Sheet, QString::fromLatin1(source),
                                               {{QStringLiteral("state"), QVariant::fromValue<QObject *>(state)}}, true,
                                               [state](const QVariant &) { state->deleteLater(); });
    state->setRouteId(id);
    return state;
}

SavedMealsSheetState::SavedMealsSheetState(MealsController *meals, SavedMealsController *store,
                                           SettingsController *settings, QObject *parent)
    : QObject(parent), m_meals(meals), m_store(store), m_settings(settings)
{
    // Item changes rebuild the groups too, because group rows count and total only the meals
    // present in the entries.
    if (m_store) {
        connect(m_store, &SavedMealsController::itemsChanged, this, [this] {
            _reloadItems();
            _reloadGroups();
        });
        connect(m_store, &SavedMealsController::groupsChanged, this, &SavedMealsSheetState::_reloadGroups);
    }
    _reloadItems();
    _reloadGroups();
}

// Meals are kept in the store's order. When two meals share a doc id, only the first is kept.
void SavedMealsSheetState::_reloadItems()
{
    const QList<MealModel> items = m_store ? m_store->items() : QList<MealModel>();
    // Unchanged meals keep their entry (shared copy and normalised texts), so
    // their rows do not repaint and their names are not normalised again.
    QHash<QString, Entry> previous;
    // Entries are moved out keyed by id, so the loop below can take back the unchanged ones
    // without copying them.
    for (Entry &e : m_entries) previous.insert(e.id, std::move(e));
    m_entries.clear();
    m_entries.reserve(items.size());
    m_indexById.clear();
    for (const MealModel &meal : items) {
        const QString id = SavedMealsController::docIdFor(meal);
        if (m_indexById.contains(id)) continue;
        const auto held = previous.find(id);
        Entry e;
        if (held != previous.end() && *held->meal == meal) {
            e = std::move(*held);
        } else {
            e.id = id;
            e.meal = std::make_shared<const MealModel>(meal);
            e.haystack.append(normalize(meal.name));
            for (const MealComponent &c : meal.components) e.haystack.append(normalize(c.name));
        }
        // The position recorded here is what m_visible and the lookups by id index into. That is
        // why _applySearch must run before anything reads the rows again.
        m_indexById.insert(id, m_entries.size());
        m_entries.append(std::move(e));
    }
    emit itemsChanged();
    _applySearch();
    emit selectionChanged(); // the existing selected meals may have changed
}

// The meals list is refiltered only when the normalised text changes. For example, "Rice" to "rice
// " normalises to the same "rice" and skips the rebuild. The groups are rebuilt on every change.
void SavedMealsSheetState::setQuery(const QString &query)
{
    if (query == m_query) return;
    m_query = query;
    emit queryChanged();
    const QString normalized = normalize(query);
    if (normalized != m_normalizedQuery) {
        m_normalizedQuery = normalized;
        _applySearch();
        emit selectionChanged(); // "Select all" or "Clear" follows what is shown
    }
    _reloadGroups(); // the groups view matches the raw text
}

// An empty query shows every entry. Otherwise an entry is shown when its name or any component
// name contains the query. Selection flags come from m_selectedSet, so that set must be current
// before this runs.
void SavedMealsSheetState::_applySearch()
{
    m_visible.clear();
    const QString &q = m_normalizedQuery;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!q.isEmpty()) {
            const QStringList &hay = m_entries.at(i).haystack;
            if (std::none_of(hay.cbegin(), hay.cend(), [&q](const QString &s) { return s.contains(q); })) continue;
        }
        m_visible.append(i);
    }
    QList<SavedMealRow> rows;
    rows.reserve(m_visible.size());
    for (const qsizetype i : std::as_const(m_visible)) {
        const Entry &e = m_entries.at(i);
        rows.append({e.id, e.meal, m_selectedSet.contains(e.id)});
    }
    m_itemsModel.set(std::move(rows));
    emit visibleChanged();
}

// Linear scan that returns a copy of the first group with that id.
std::optional<SavedGroup> SavedMealsSheetState::groupById(const QString &id) const
{
    for (const SavedGroup &g : m_allGroups)
        if (g.id == id) return g;
    return std::nullopt;
}

// Ids with no current entry are skipped and the order of `ids` is kept. A deleted meal therefore
// drops out of groups and selections without their ids being edited.
QList<MealModel> SavedMealsSheetState::existingMeals(const QStringList &ids) const
{
    QList<MealModel> out;
    for (const QString &id : ids) {
        const auto it = m_indexById.constFind(id);
        if (it != m_indexById.cend()) out.append(*m_entries.at(*it).meal);
    }
    return out;
}

void SavedMealsSheetState::_reloadGroups()
{
    m_allGroups = m_store ? m_store->groups() : QList<SavedGroup>();
    // Unlike the items, the groups match the raw text, lower-cased.
    const QString q = m_query.toLower();
    QList<SavedGroupRow> rows;
    for (const SavedGroup &g : std::as_const(m_allGroups)) {
        // Group names are only lower-cased, not normalised. "Rice" finds "Fried rice", but letter
        // variants do not match here the way they do for meals.
        if (!q.isEmpty() && !g.name.toLower().contains(q)) continue;
        const QList<MealModel> meals = existingMeals(g.itemIds);
        SavedGroupRow row;
        row.id = g.id;
        row.name = g.name;
        // A stored meal reads a missing emoji as empty: both give the default.
        const QString first = meals.isEmpty() ? QString() : meals.first().emojiText();
        // Order of precedence: the group's emoji, then the first existing meal's emoji, then the
        // default.
        row.symbol = !g.emoji.isEmpty() ? g.emoji : !first.isEmpty() ? first : SavedGroup::defaultEmoji();
        // Counts only the meals that still exist, the same set the totals use.
        row.count = int(meals.size());
        const Totals t = totalsOf(meals);
        row.calories = t.calories;
        row.protein = t.protein;
        row.carbs = t.carbs;
        row.fat = t.fat;
        row.expanded = m_expanded.contains(g.id);
        for (const MealModel &m : meals)
            row.meals.append(QVariantMap{
                {QStringLiteral("emoji"), m.emoji.value_or(kPlate)},
                {QStringLiteral("name"), m.name},
                {QStringLiteral("calories"),
                 QString::number(shownTimes(exactCalories(m), m.quantityValue())) + QStringLiteral(" 🔥")}});
        rows.append(std::move(row));
    }
    m_groupsModel.set(std::move(rows));
    emit groupsChanged();
}

// ---------------------------------------------------------------- selection

QStringList SavedMealsSheetState::visibleIds() const
{
    QStringList out;
    for (const qsizetype i : m_visible) out.append(m_entries.at(i).id);
    return out;
}

// Returned in the order the meals were selected, skipping ids no longer stored.
QList<MealModel> SavedMealsSheetState::selectedMeals() const { return existingMeals(m_selection); }

bool SavedMealsSheetState::allVisibleSelected() const
{
    // With nothing shown this is false, so toggleSelectAll takes the adding branch, which adds
    // nothing.
    if (m_visible.isEmpty()) return false;
    return std::all_of(m_visible.cbegin(), m_visible.cend(),
                       [this](qsizetype i) { return m_selectedSet.contains(m_entries.at(i).id); });
}

// m_selection keeps the order and m_selectedSet gives fast lookups. Every edit of the list must
// end here, so the set and the row flags catch up.
void SavedMealsSheetState::_selectionChanged()
{
    m_selectedSet = QSet<QString>(m_selection.cbegin(), m_selection.cend());
    _applySearch();
    emit selectionChanged();
}

void SavedMealsSheetState::showGroupsView(bool groups)
{
    // Switching to groups clears the selection even when the groups view is already shown.
    // Selection mode itself is left as it is.
    if (groups) {
        m_selection.clear();
        _selectionChanged();
    }
    if (groups == m_groupsView) return;
    m_groupsView = groups;
    emit groupsViewChanged();
}

void SavedMealsSheetState::enterSelectionMode()
{
    // Entering always starts from an empty selection.
    if (m_selectionMode) return;
    m_selectionMode = true;
    m_selection.clear();
    _selectionChanged();
}

void SavedMealsSheetState::exitSelectionMode()
{
    // Clears and notifies even when the sheet was not in selection mode.
    m_selectionMode = false;
    m_selection.clear();
    _selectionChanged();
}

void SavedMealsSheetState::toggleSelected(const QString &id)
{
    // The list never holds an id twice, because an id is appended only when removeOne found
    // nothing to remove.
    if (!m_selection.removeOne(id)) m_selection.append(id);
    _selectionChanged();
}

// Only the visible ids are touched. With visible A, B and selection A, C, the first call appends
// B, giving A, C, B. The next call finds every visible id selected and removes A and B, leaving C.
void SavedMealsSheetState::toggleSelectAll()
{
    const QStringList shown = visibleIds();
    if (allVisibleSelected()) {
        const QSet<QString> hide(shown.cbegin(), shown.cend());
        m_selection.removeIf([&hide](const QString &id) { return hide.contains(id); });
    } else {
        for (const QString &id : shown)
            if (!m_selectedSet.contains(id)) m_selection.append(id);
    }
    _selectionChanged();
}

void SavedMealsSheetState::toggleExpanded(const QString &groupId)
{
    if (!m_expanded.remove(groupId)) m_expanded.insert(groupId);
    _reloadGroups();
}

// ---------------------------------------------------------------- flows

void SavedMealsSheetState::tapMeal(const QString &id)
{
    // In selection mode a tap toggles the meal; otherwise it starts adding that single meal to the
    // day.
    if (m_selectionMode) toggleSelected(id);
    else _showMealTypeSelector(id);
}

void SavedMealsSheetState::askRemove(const QString &id) { _removeMeal(id); }

void SavedMealsSheetState::setBusy(bool busy)
{
    // _logMeals reads this flag to refuse a second batch while one is being written.
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

void SavedMealsSheetState::closeSheet()
{
    // A route id of 0 means the state was not opened through show, so there is nothing to close.
    if (m_routeId) Navigator::instance()->close(m_routeId);
}

void SavedMealsSheetState::_showResultSnackbar(bool success, const QString &titleKey, const QString &message)
{
    const QString title = AppTranslations::tr(titleKey);
    // The toast is tied to AppToast's instance rather than to this state. It therefore still
    // appears after the sheet has closed and the state has been deleted.
    QTimer::singleShot(kToastDelayMs, AppToast::instance(), [success, title, message] {
        if (success) AppToast::success(title, message);
        else AppToast::error(title, message);
    });
}

QCoro::Task<QString> SavedMealsSheetState::_pickMealType(QString title)
{
    // Falls back to the regular tiles when settings or meals are missing. A dismissed picker gives
    // an empty string, which callers treat as a cancel.
    const bool ramadan = m_settings && m_meals && m_settings->isRamadanDay(m_meals->selectedDate());
    auto picker = showNalvoSheet(QString::fromLatin1(mealTypeSource),
        {{QStringLiteral("title"), title}, {QStringLiteral("buttons"), mealTypeButtons(ramadan)}});
    const QVariant chosen = co_await picker;
    co_return chosen.toString();
}

QCoro::Task<bool> SavedMealsSheetState::_showMealTypeSelector(QString id)
{
    const auto it = m_indexById.constFind(id);
    if (it == m_indexById.cend()) co_return false;
    // Copied before the await, because the entries may be rebuilt while the picker is open.
    const MealModel saved = *m_entries.at(*it).meal;
    QPointer<SavedMealsSheetState> self(this);
    auto picking = _pickMealType(saved.name);
    const QString type = co_await picking;
    // After the await, members are read only through self, because the sheet may have closed and
    // deleted this state.
    if (!self || type.isEmpty() || !self->m_meals) co_return false;
    try {
        auto adding = self->m_meals->addMeal(saved.copyForNewDay(type, self->m_meals->selectedDate()));
        co_await adding;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error adding meal from saved: ") + errorText(e);
        AppToast::error(translated("common.error"), translated("widget.errorAddingMeal"));
        co_return false;
    }
    if (self) self->closeSheet();
    AppToast::success(translated("common.done"),
                      AppTranslations::tr(QStringLiteral("widget.mealAddedSuccess"), {{QStringLiteral("name"), saved.name}}));
    co_return true;
}

// One batch: every copy is written or none is, and the toast says which.
QCoro::Task<bool> SavedMealsSheetState::_logMeals(QList<MealModel> meals, QString mealType, int count,
                                                  QString successKey)
{
    // The day is read once, so every copy in the batch goes to the same date.
    if (m_busy || !m_meals) co_return false;
    QPointer<SavedMealsSheetState> self(this);
    setBusy(true);
    QList<MealModel> copies;
    copies.reserve(meals.size());
    const QString day = m_meals->selectedDate();
    for (const MealModel &m : std::as_const(meals)) copies.append(m.copyForNewDay(mealType, day));
    bool written = false;
    try {
        auto adding = m_meals->addMeals(std::move(copies));
        co_await adding;
        written = true;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error adding meals from saved: ") + errorText(e);
    }
    // On success the sheet closes first, and the toast follows after the delay.
    if (written) {
        if (self) self->closeSheet();
        _showResultSnackbar(true, QStringLiteral("common.done"), trCount(successKey, count));
    } else {
        _showResultSnackbar(false, QStringLiteral("common.error"), translated("widget.errorAddingMeals"));
    }
    // Busy is cleared only while the state still exists, so a failed batch leaves the buttons
    // usable again.
    if (self) self->setBusy(false);
    co_return written;
}

QCoro::Task<bool> SavedMealsSheetState::_addSelectedMeals()
{
    const QList<MealModel> meals = selectedMeals();
    if (meals.isEmpty() || m_busy) co_return false;
    QPointer<SavedMealsSheetState> self(this);
    // The picker's title shows how many meals are selected.
    auto picking = _pickMealType(trCount(QStringLiteral("widget.selectedCount"), meals.size()));
    const QString type = co_await picking;
    if (!self || type.isEmpty()) co_return false;
    auto logging = self->_logMeals(meals, type, int(meals.size()), QStringLiteral("widget.mealsAddedSuccess"));
    co_return co_await logging;
}

QCoro::Task<bool> SavedMealsSheetState::_addGroupToDay(QString groupId)
{
    const std::optional<SavedGroup> group = groupById(groupId);
    if (!group || m_busy) co_return false;
    const QList<MealModel> meals = existingMeals(group->itemIds);
    // A group whose meals have all been deleted reports an error without opening the picker.
    if (meals.isEmpty()) {
        _showResultSnackbar(false, QStringLiteral("common.error"), translated("widget.emptyGroup"));
        co_return false;
    }
    QPointer<SavedMealsSheetState> self(this);
    auto picking = _pickMealType(group->name);
    const QString type = co_await picking;
    if (!self || type.isEmpty()) co_return false;
    auto logging = self->_logMeals(meals, type, int(meals.size()), QStringLiteral("widget.groupAddedSuccess"));
    co_return co_await logging;
}

namespace {

// The group-naming sheet; none when it was dismissed.
QCoro::Task<std::optional<std::pair<QString, QString>>> nameGroup(QString emoji, QString initialName)
{
    // An empty emoji preselects the default, while the choices list is built from the given emoji,
    // so it then holds only the presets.
    const QString chosen = emoji.isEmpty() ? SavedGroup::defaultEmoji() : emoji;
    auto sheet = showNalvoSheet(QString::fromLatin1(SavedMealsSheetState::nameGroupSource),
        {{QStringLiteral("initialName"), initialName},
         {QStringLiteral("emojiChoices"), SavedMealsSheetState::groupEmojiChoices(emoji)},
         {QStringLiteral("chosenEmoji"), chosen}});
    const QVariantMap result = (co_await sheet).toMap();
    const QString name = result.value(QStringLiteral("name")).toString().trimmed();
    // A blank name, after trimming, is treated the same as dismissing the sheet.
    if (name.isEmpty()) co_return std::nullopt;
    co_return std::make_pair(name, result.value(QStringLiteral("emoji")).toString());
}

} // namespace

QCoro::Task<bool> SavedMealsSheetState::_createGroupFromSelection()
{
    const QList<MealModel> meals = selectedMeals();
    // The initial emoji comes from the first selected meal in selection order.
    if (meals.isEmpty() || !m_store) co_return false;
    QPointer<SavedMealsSheetState> self(this);
    QPointer<SavedMealsController> store = m_store;
    auto naming = nameGroup(meals.first().emoji.value_or(SavedGroup::defaultEmoji()), QString());
    const auto named = co_await naming;
    if (!self || !named || !store) co_return false;
    QStringList ids;
    // Ids come from the same docIdFor that keys the entries, so existingMeals can resolve the
    // group's meals.
    for (const MealModel &m : meals) ids.append(SavedMealsController::docIdFor(m));
    try {
        auto creating = store->createGroup(named->first, named->second, ids);
        co_await creating;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error creating group: ") + errorText(e);
        _showResultSnackbar(false, QStringLiteral("common.error"), translated("common.error"));
        co_return false;
    }
    // On success the selection ends and the groups view opens so the new group is visible.
    // showGroupsView clears the selection again.
    if (self) {
        self->exitSelectionMode();
        self->showGroupsView(true);
    }
    _showResultSnackbar(true, QStringLiteral("common.done"), translated("widget.groupCreated"));
    co_return true;
}

QCoro::Task<bool> SavedMealsSheetState::_removeMeal(QString id)
{
    const auto it = m_indexById.constFind(id);
    // Only a meal currently listed can be removed, and its name is shown in the confirmation.
    if (it == m_indexById.cend() || !m_store) co_return false;
    QPointer<SavedMealsController> store = m_store;
    auto confirm = showNalvoSheet(QString::fromLatin1(removeSource), {{QStringLiteral("name"), m_entries.at(*it).meal->name}});
    const QVariant answer = co_await confirm;
    if (!answer.toBool() || !store) co_return false;
    auto removal = written(store->removeItem(id), QStringLiteral("ERROR DELETING meal: "), [] {
        AppToast::error(translated("common.error"), translated("widget.errorRemovingMeal"));
    });
    co_return co_await removal;
}

QCoro::Task<void> SavedMealsSheetState::_showGroupMenu(QString groupId)
{
    QPointer<SavedMealsSheetState> self(this);
    auto menu = showNalvoSheet(QString::fromLatin1(groupMenuSource));
    const QString action = (co_await menu).toString();
    if (!self) co_return;
    // Any other answer, including a dismissed menu, does nothing.
    if (action == QLatin1String("rename")) {
        auto renaming = self->_renameGroup(groupId);
        co_await renaming;
    } else if (action == QLatin1String("delete")) {
        auto deleting = self->_deleteGroup(groupId);
        co_await deleting;
    }
}

QCoro::Task<bool> SavedMealsSheetState::_renameGroup(QString groupId)
{
    const std::optional<SavedGroup> group = groupById(groupId);
    if (!group || !m_store) co_return false;
    QPointer<SavedMealsController> store = m_store;
    // The sheet opens with the group's current name and emoji.
    auto naming = nameGroup(group->emoji, group->name);
    const auto named = co_await naming;
    if (!named || !store) co_return false;
    // Not shown: the card simply keeps its name.
    auto renaming = written(store->renameGroup(groupId, named->first, named->second),
                            QStringLiteral("Error renaming group: "));
    co_return co_await renaming;
}

QCoro::Task<bool> SavedMealsSheetState::_deleteGroup(QString groupId)
{
    if (!m_store) co_return false;
    QPointer<SavedMealsSheetState> self(this);
    QPointer<SavedMealsController> store = m_store;
    auto confirm = showNalvoSheet(QString::fromLatin1(deleteGroupSource));
    const QVariant answer = co_await confirm;
    if (!answer.toBool() || !store) co_return false;
    auto removal = written(store->deleteGroup(groupId), QStringLiteral("Error deleting group: "), [] {
        _showResultSnackbar(false, QStringLiteral("common.error"), translated("common.error"));
    });
    const bool done = co_await removal;
    // The group's expanded state is dropped only after a successful delete.
    if (done && self) self->m_expanded.remove(groupId);
    co_return done;
}

/*
 * Backs the meal details page. setMeal copies a meal into editable fields: name, notes, quantity,
 * optional portion, four value texts in kValueKeys order, and components. Edits change only these
 * copies until _saveMeal sends them through the meals controller's updateMealFields. Dialogs and
 * sheets opened through Navigator are awaited in coroutines that hold a QPointer to the page and
 * check it after each await, since the page may be destroyed while one is open. Deleting a
 * component updates the page at once and restores it if the write fails. MealComponentsModel gives
 * repeated component names distinct row keys.
 */
#include "screens/meals/MealDetailsScreenState.h"

#include "controllers/MealsController.h"
#include "controllers/SavedMealsController.h"
#include "controllers/UserController.h"
#include "facility/Config.h"
#include "facility/Navigator.h"
#include "services/BackendClient.h"
#include "coordinators/MealRetryService.h"
#include "translations/AppTranslations.h"
#include "facility/LogCategories.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "utils/Session.h"
#include "services/AppToast.h"
#include "widgets/EditMacroBottomSheet.h"
#include "widgets/EditQuantityBottomSheet.h"

#include <QPointer>

#include <cmath>

namespace {

// The order fixes each index: m_values, componentSums, and the labels, emojis and colours in
// editValue all follow it.
const QStringList kValueKeys{QStringLiteral("calories"), QStringLiteral("protein"), QStringLiteral("carbs"),
                             QStringLiteral("fat")};

// A failure whose text is shown as it is.
struct ShownFailure : std::runtime_error {
    // Keeps the QString as well as the UTF-8 what(), so a translated message reaches the toast
    // unchanged.
    explicit ShownFailure(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

QString trText(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

void errorToast(const QString &message) { AppToast::error(trText("common.error"), message); }

QVariantList componentMaps(const QList<MealComponent> &components)
{
    QVariantList list;
    for (const MealComponent &c : components) list.append(c.toMap());
    return list;
}

// Resolves true only for a boolean true result; any other answer, such as an empty variant, counts
// as no.
QCoro::Task<bool> confirm(const char *titleKey, const char *textKey)
{
    QVariantMap props{{QStringLiteral("title"), trText(titleKey)}, {QStringLiteral("text"), trText(textKey)}};
    auto dialog = Navigator::instance()->openForResult(
        Navigator::Dialog, QStringLiteral("qrc:/Nalvo/screens/meals/MealConfirmDialog.qml"), props);
    const QVariant answer = co_await dialog;
    co_return answer.typeId() == QMetaType::Bool && answer.toBool();
}

} // namespace

QString MealDetailsScreenState::_formatQuantity(double value) { return EditQuantityBottomSheet::formatQuantity(value); }

// The date is written as year/month/day without zero padding whatever the locale; only the time
// follows the locale's short format.
QString MealDetailsScreenState::_formatTimestamp(const QDateTime &at, const QLocale &locale)
{
    const QDate d = at.date();
    return QStringLiteral("%1/%2/%3 • %4")
        .arg(d.year())
        .arg(d.month())
        .arg(d.day())
        .arg(locale.toString(at.time(), QLocale::ShortFormat));
}

QString MealDetailsScreenState::valueText(const records::Num &n)
{
    return n.isInteger() ? numfmt::intToString(n.intValue()) : numfmt::numToString(n.toDouble());
}

// Text without '.' or 'e' is tried as a 64-bit integer first, so "250" stays an integer. "2.5" and
// "1e3" become reals, while unparsable or infinite text gives integer 0, so "abc" is shown as "0".
records::Num MealDetailsScreenState::parseValue(const QString &text)
{
    const QString t = text.trimmed();
    bool ok = false;
    if (!t.contains(QLatin1Char('.')) && !t.contains(QLatin1Char('e'), Qt::CaseInsensitive)) {
        const qint64 whole = t.toLongLong(&ok);
        if (ok) return records::Num::integer(whole);
    }
    const double real = t.toDouble(&ok);
    if (!ok || !std::isfinite(real)) return records::Num::integer(0);
    return records::Num::real(real);
}

QList<records::Num> MealDetailsScreenState::componentSums(const QList<MealComponent> &components)
{
    QList<records::Num> sums;
    // Each pass uses a pointer to member to pick one of the four fields, so the sums come back in
    // kValueKeys order.
    for (auto value : {&MealComponent::calories, &MealComponent::protein, &MealComponent::carbs, &MealComponent::fat}) {
        bool whole = true;
        qint64 wholeSum = 0;
        double realSum = 0;
        for (const MealComponent &c : components) {
            const records::Num &n = c.*value;
            whole = whole && n.isInteger();
            wholeSum += n.intValue();
            realSum += n.toDouble();
        }
        // A sum stays an integer only when every component's value is one: {100, 50} gives integer
        // 150, while {100, 2.5} gives real 102.5. An empty list gives integer 0 for all four.
        sums.append(whole ? records::Num::integer(wholeSum) : records::Num::real(realSum));
    }
    return sums;
}

QString MealDetailsScreenState::healthEmojiOf(double score)
{
    // Every threshold is strictly greater than, so a score of exactly 8 falls to the next branch,
    // and 3 or less takes the last.
    if (score > 8) return QStringLiteral("💝");
    if (score > 7) return QStringLiteral("❤️");
    if (score > 6) return QStringLiteral("💖");
    if (score > 5) return QStringLiteral("💗");
    if (score > 4) return QStringLiteral("💓");
    if (score > 3) return QStringLiteral("💕");
    return QStringLiteral("💔");
}

// ---------------------------------------------------------------- components

QVariant MealComponentsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const MealComponentRow &row = rowAt(index.row());
    switch (role) {
    case KeyRole: return row.key;
    case NameRole: return row.name;
    case CaloriesRole: return row.calories;
    }
    return {};
}

QHash<int, QByteArray> MealComponentsModel::roleNames() const
{
    return {{KeyRole, "key"}, {NameRole, "name"}, {CaloriesRole, "calories"}};
}

void MealComponentsModel::setComponents(const QList<MealComponent> &components)
{
    QList<MealComponentRow> rows;
    QHash<QString, int> seen;
    for (const MealComponent &c : components)
        rows.append({c.name + QLatin1Char('#') + QString::number(seen[c.name]++), c.name,
                     MealDetailsScreenState::valueText(c.calories)});
    sync(std::move(rows));
}

bool MealComponentsModel::update(MealComponentRow &held, MealComponentRow &incoming)
{
    // Equal keys already mean an equal name, so only calories can differ. It returns true only
    // when the held row actually changed.
    if (held.calories == incoming.calories) return false;
    held.calories = incoming.calories;
    return true;
}

// ---------------------------------------------------------------- page

MealDetailsScreenState::MealDetailsScreenState(QObject *parent)
    : QObject(parent), m_componentRows(new MealComponentsModel(this))
{
}

void MealDetailsScreenState::wire()
{
    // Does nothing while m_building is set.
    if (m_building) return;
    // Drops earlier connections so a replaced saved-meals controller no longer signals this page.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    if (m_saved)
        m_wires << connect(m_saved, &SavedMealsController::itemsChanged, this, &MealDetailsScreenState::savedChanged);
    // Emitted even without a controller, so QML re-reads isAlreadySaved for the new wiring.
    emit savedChanged();
}

MealsController *MealDetailsScreenState::mealLog() const
{
    // Throws instead of returning null, so each caller's catch turns a missing controller into its
    // normal error path.
    if (!m_meals) throw std::runtime_error("The meal log is not available");
    return m_meals;
}

bool MealDetailsScreenState::isAlreadySaved() const
{
    return m_saved && m_saved->isSaved(m_meal.id);
}

void MealDetailsScreenState::_toggleSave()
{
    // The store, a copy of the meal and the current saved flag are passed by value into the
    // coroutine frame, so a later setMeal cannot change which meal is toggled. A failed add shows
    // a toast, while a failed removal is only logged by the outer catch.
    [](QPointer<SavedMealsController> store, MealModel meal, bool saved) -> QCoro::Task<void> {
        try {
            if (!store) throw std::runtime_error("Saved meals are not available");
            if (saved) {
                auto removal = store->removeItem(meal.id);
                co_await removal;
            } else {
                try {
                    auto adding = store->saveItem(meal);
                    co_await adding;
                } catch (const std::exception &e) {
                    qCWarning(lcMeals).noquote() << QString::fromLatin1("Error adding meal to saved: ") + userErrorText(e);
                    AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), userErrorText(e));
                }
            }
        } catch (const std::exception &e) {
            qCWarning(lcMeals).noquote() << QString::fromLatin1("Error toggling saved meal: ") + userErrorText(e);
        }
    }(m_saved, m_meal, isAlreadySaved());
}

void MealDetailsScreenState::setMeal(const QVariant &meal)
{
    // A variant that is not a MealModel leaves the page unchanged.
    if (!meal.canConvert<MealModel>()) return;
    m_meal = meal.value<MealModel>();
    m_name = m_meal.name;
    m_notes = m_meal.notesText();
    m_quantity = m_meal.quantityValue();
    m_portion = m_meal.portion;
    // With a portion, the four texts come from the portion's figures; otherwise from the meal's
    // stored values.
    if (m_portion)
        m_values = {QString::number(m_portion->calories()), QString::number(m_portion->protein()),
                    QString::number(m_portion->carbs()), QString::number(m_portion->fat())};
    else
        m_values = {valueText(m_meal.calories), valueText(m_meal.protein), valueText(m_meal.carbs),
                    valueText(m_meal.fat)};
    m_components = m_meal.components;
    m_componentRows->setComponents(m_components);
    // Every signal fires, because a new meal can change every derived property.
    emit mealChanged();
    emit savedChanged();
    emit nameChanged();
    emit notesChanged();
    emit valuesChanged();
    emit quantityChanged();
    emit portionChanged();
    emit componentsChanged();
}

void MealDetailsScreenState::setNotes(const QString &notes)
{
    if (notes == m_notes) return;
    m_notes = notes;
    emit notesChanged();
}


bool MealDetailsScreenState::showHealth() const
{
    const QString source = m_meal.sourceText();
    static const QStringList hidden{QStringLiteral("barcode"), QStringLiteral("manual_entry"),
                                    QStringLiteral("restaurant"), QStringLiteral("recipe")};
    // These sources never show the health score.
    if (hidden.contains(source)) return false;
    // A saved meal with a score of 0 also hides it.
    return !(isSavedMeal() && m_meal.healthScoreValue() == 0);
}

QString MealDetailsScreenState::healthText() const { return valueText(m_meal.healthScore) + QStringLiteral("/10"); }

bool MealDetailsScreenState::showReanalyze() const
{
    static const QStringList noPhoto{QStringLiteral("barcode"), QStringLiteral("restaurant"), QStringLiteral("recipe")};
    // manual_entry is not in this list, so a manual meal that has a photo can still be reanalysed.
    return m_meal.imageUrl.has_value() && !noPhoto.contains(m_meal.sourceText()) && !m_meal.isReanalyzed();
}

QString MealDetailsScreenState::timestampText() const
{
    const std::optional<QLocale> locale = AppTranslations::currentLocale();
    // Without a current app locale, the time is formatted with the Arabic locale.
    return _formatTimestamp(m_meal.timestamp, locale.value_or(QLocale(QLocale::Arabic)));
}

// Steps by 0.5 through setQuantity, so the same clamp limits the buttons.
void MealDetailsScreenState::_updateQuantity(bool increase) { setQuantity(m_quantity + (increase ? 0.5 : -0.5)); }

void MealDetailsScreenState::_editQuantity()
{
    [](QPointer<MealDetailsScreenState> self, double start) -> QCoro::Task<void> {
        auto sheet = EditQuantityBottomSheet::show(start);
        const std::optional<double> quantity = co_await sheet;
        // The result is applied only while the page still exists and the sheet returned a value.
        if (self && quantity) self->setQuantity(*quantity);
    }(this, m_quantity);
}

void MealDetailsScreenState::setQuantity(double quantity)
{
    // NaN or infinity is ignored. Other values are clamped to kMinQuantity..kMaxQuantity, and a
    // clamped value equal to the current one emits nothing.
    if (!std::isfinite(quantity)) return;
    const double q = std::clamp(quantity, kMinQuantity, kMaxQuantity);
    if (q == m_quantity) return;
    m_quantity = q;
    emit quantityChanged();
}

void MealDetailsScreenState::setValue(const QString &which, const QString &text)
{
    const qsizetype i = kValueKeys.indexOf(which);
    if (i < 0) return;
    QStringList values = m_values;
    // The text is normalised through parseValue and valueText, so " 12 " is stored as "12".
    values[i] = valueText(parseValue(text));
    setValues(values);
}

void MealDetailsScreenState::setValues(const QStringList &values)
{
    if (values == m_values) return;
    m_values = values;
    emit valuesChanged();
}

void MealDetailsScreenState::_applyPortion(const MealPortion &portion)
{
    m_portion = portion;
    emit portionChanged();
    setValues({QString::number(portion.calories()), QString::number(portion.protein()),
               QString::number(portion.carbs()), QString::number(portion.fat())});
    // The portion's servings become the quantity directly, without passing through setQuantity's
    // clamp.
    if (m_quantity != portion.servings()) {
        m_quantity = portion.servings();
        emit quantityChanged();
    }
}

void MealDetailsScreenState::applyPortion(const QVariant &portion)
{
    if (portion.canConvert<MealPortion>()) _applyPortion(portion.value<MealPortion>());
}

QVariantMap MealDetailsScreenState::_saveFields() const
{
    QVariantMap fields;
    fields.insert(QStringLiteral("name"), m_name);
    fields.insert(QStringLiteral("notes"), m_notes);
    // With a portion, the saved values are its rounded per-values and the quantity is its
    // servings. Otherwise the four texts are parsed back, keeping integer or real.
    if (m_portion) {
        for (const QString &key : kValueKeys)
            fields.insert(key, numfmt::roundHalfAwayFromZero(m_portion->perValue(key)));
        fields.insert(QStringLiteral("quantity"), m_portion->servings());
        fields.insert(QStringLiteral("portion"), m_portion->toMap());
    } else {
        for (qsizetype i = 0; i < kValueKeys.size(); ++i)
            fields.insert(kValueKeys[i], parseValue(m_values[i]).toVariant());
        fields.insert(QStringLiteral("quantity"), m_quantity);
    }
    return fields;
}

void MealDetailsScreenState::editName()
{
    [](QPointer<MealDetailsScreenState> self) -> QCoro::Task<void> {
        // Reads m_name before the first suspension, while the page is known to exist.
        QVariantMap props{{QStringLiteral("name"), self->m_name}};
        auto sheet = Navigator::instance()->openForResult(
            Navigator::Sheet, QStringLiteral("qrc:/Nalvo/screens/meals/MealNameSheet.qml"), props);
        const QVariant name = co_await sheet;
        if (self && name.typeId() == QMetaType::QString) self->rename(name.toString());
    }(this);
}

void MealDetailsScreenState::rename(const QString &name)
{
    // A blank or whitespace-only name is ignored. An unchanged name still saves all fields.
    if (name.trimmed().isEmpty()) return;
    if (name != m_name) {
        m_name = name;
        emit nameChanged();
    }
    saveMeal();
}

void MealDetailsScreenState::saveMeal() { _saveMeal(); }

QCoro::Task<bool> MealDetailsScreenState::_saveMeal()
{
    // A save already in flight makes a second call return false at once.
    if (m_saving) co_return false;
    QPointer<MealDetailsScreenState> self(this);
    m_saving = true;
    emit savingChanged();
    bool ok = true;
    try {
        auto update = mealLog()->updateMealFields(m_meal.id, _saveFields());
        co_await update;
    } catch (const std::exception &e) {
        ok = false;
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error saving meal changes: ") + userErrorText(e);
        errorToast(trText("widget.errorSavingChanges"));
    }
    // The page may be gone after the await, so no member is touched then.
    if (!self) co_return ok;
    m_saving = false;
    emit savingChanged();
    // The page asks to close only on success; after a failure it stays open with the edits.
    if (ok) emit closeRequested();
    co_return ok;
}

void MealDetailsScreenState::editValue(const QString &which)
{
    // Values that follow a portion cannot be edited one by one.
    if (m_portion) return;
    const qsizetype i = kValueKeys.indexOf(which);
    if (i < 0) return;
    static const char *labels[] = {"widget.totalCalories", "widget.proteinLabel", "widget.carbsLabel",
                                   "widget.fatLabel"};
    static const char *emojis[] = {"🔥", "🥚", "🌾", "🧈"};
    static const QColor colours[] = {QColor(0xFF9800), QColor(0xF44336), QColor(0xFF9800), QColor(0x2196F3)};
    // The keypad edits whole numbers: a text with decimals opens rounded.
    const QString start =
        QString::number(numfmt::roundHalfAwayFromZero(parseValue(m_values[i]).toDouble()));
    // The colour, emoji and translated label are resolved before the coroutine starts, indexed in
    // kValueKeys order.
    [](QPointer<MealDetailsScreenState> self, QString key, QColor colour, QString start, QString emoji,
       QString label) -> QCoro::Task<void> {
        auto sheet = EditMacroBottomSheet::show(colour, start, emoji, label);
        const std::optional<QString> value = co_await sheet;
        if (self && value) self->setValue(key, *value);
    }(this, which, colours[i], start, QString::fromUtf8(emojis[i]), trText(labels[i]));
}

void MealDetailsScreenState::setComponents(const QList<MealComponent> &components)
{
    m_components = components;
    m_componentRows->setComponents(m_components);
    emit componentsChanged();
}

void MealDetailsScreenState::askDeleteComponent(int index)
{
    [](QPointer<MealDetailsScreenState> self, int index) -> QCoro::Task<void> {
        auto asking = confirm("widget.deleteComponentTitle", "widget.deleteComponentConfirm");
        const bool yes = co_await asking;
        if (!self || !yes) co_return;
        auto deletion = self->_deleteComponent(index);
        co_await deletion;
    }(this, index);
}

QCoro::Task<bool> MealDetailsScreenState::_deleteComponent(int index)
{
    // An index outside the list returns false and changes nothing.
    if (index < 0 || index >= m_components.size()) co_return false;
    QPointer<MealDetailsScreenState> self(this);
    const QList<MealComponent> before = m_components;
    const QStringList valuesBefore = m_values;
    QList<MealComponent> rest = m_components;
    rest.removeAt(index);
    // Updates the page at once; the earlier list and texts are kept so a failed write can restore
    // them.
    setComponents(rest);
    const QList<records::Num> sums = componentSums(rest);
    QStringList texts;
    QVariantMap fields;
    fields.insert(QStringLiteral("components"), componentMaps(rest));
    for (qsizetype i = 0; i < kValueKeys.size(); ++i) {
        texts.append(valueText(sums[i]));
        fields.insert(kValueKeys[i], sums[i].toVariant());
    }
    // Replaces the four texts with the remaining components' sums, including any manual edits.
    // Deleting a 200 kcal component beside a 300 kcal one shows "300" and also writes 300.
    setValues(texts);
    try {
        auto update = mealLog()->updateMealFields(m_meal.id, fields);
        co_await update;
        // A successful write returns here, so the toast and restore below run only after a
        // failure.
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error deleting component: ") + userErrorText(e);
    }
    errorToast(trText("widget.errorDeletingComponent"));
    // The document still holds the component: the page shows it again.
    if (self) {
        setComponents(before);
        setValues(valuesBefore);
    }
    co_return false;
}

void MealDetailsScreenState::setReprocessing(bool on)
{
    if (m_isReprocessing == on) return;
    m_isReprocessing = on;
    emit isReprocessingChanged();
}

void MealDetailsScreenState::reprocess()
{
    // Reanalysis already running makes a second tap do nothing.
    if (m_isReprocessing) return;
    [](QPointer<MealDetailsScreenState> self) -> QCoro::Task<void> {
        // The sheet receives the page object itself as its page property.
        QVariantMap props{{QStringLiteral("page"), QVariant::fromValue<QObject *>(self.data())}};
        auto sheet = Navigator::instance()->openForResult(
            Navigator::Sheet, QStringLiteral("qrc:/Nalvo/screens/meals/ReanalysisNotesSheet.qml"), props);
        const QVariant notes = co_await sheet;
        // Any non-string result, such as a dismissed sheet, stops here before notes change.
        if (!self || notes.typeId() != QMetaType::QString) co_return;
        self->setNotes(notes.toString());
        auto sending = self->_reprocessImage(notes.toString());
        co_await sending;
    }(this);
}

QCoro::Task<bool> MealDetailsScreenState::_reprocessImage(QString notes)
{
    if (m_isReprocessing) co_return false;
    QPointer<MealDetailsScreenState> self(this);
    // A copy, so a setMeal during the awaits cannot change which meal is sent.
    const MealModel meal = m_meal;
    setReprocessing(true);
    QString failure;
    try {
        // The notes are written first, then a token is read, then the request is sent. Any step
        // that throws skips the rest.
        auto noteWrite = mealLog()->updateMealFields(meal.id, {{QStringLiteral("notes"), notes}});
        co_await noteWrite;
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        // An empty token raises a ShownFailure, whose translated text is shown as it is; other
        // exceptions go through userErrorText.
        if (token.isEmpty()) throw ShownFailure(trText("widget.authError"));
        auto request = BackendClient::reanalyse(meal, {meal.userId, token, MealRetryService::currentLanguageCode()});
        co_await request;
    } catch (const ShownFailure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    if (!failure.isEmpty()) errorToast(failure);
    // The toast above appears even if the page is gone; only the flag reset and close need the
    // page.
    if (!self) co_return failure.isEmpty();
    setReprocessing(false);
    if (failure.isEmpty()) emit closeRequested();
    co_return failure.isEmpty();
}

void MealDetailsScreenState::askDeleteMeal()
{
    [](QPointer<MealDetailsScreenState> self) -> QCoro::Task<void> {
        auto asking = confirm("widget.deleteMealTitle", "widget.deleteMealConfirm");
        const bool yes = co_await asking;
        if (!self || !yes) co_return;
        auto deletion = self->_deleteMeal();
        co_await deletion;
    }(this);
}

QCoro::Task<bool> MealDetailsScreenState::_deleteMeal()
{
    QPointer<MealDetailsScreenState> self(this);
    try {
        // Only the signed-in user's own meal is deleted from here.
        const QString uid = Session::currentUid();
        // An empty uid, or one that differs from the meal's owner, throws into the catch: the
        // error toast shows and nothing is deleted.
        if (uid.isEmpty() || uid != m_meal.userId) throw std::runtime_error("not the owner");
        auto removal = mealLog()->deleteMeal(m_meal.id);
        co_await removal;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error deleting meal: ") + userErrorText(e);
        errorToast(trText("widget.errorDeletingMeal"));
        co_return false;
    }
    // The page asks to close only if it still exists after the deletion.
    if (self) emit closeRequested();
    co_return true;
}

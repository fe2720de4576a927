/*
 * Reads and writes meals, their ingredient components and their measured product portion, and
 * builds meals from saved copies or scanned products. Reading wraps each map in a StrictReader and
 * descends with nested and item, so every error names the field path. Writing builds OrderedFields
 * lists, so nested maps keep a fixed key order, and toMap or toFirestore flattens a list into a
 * QVariantMap. A MealPortion stores the nutrient values for one servingSize and scales them by
 * amount / servingSize. fromProduct builds both the portion and the meal from one product map.
 */
#include "models/MealModel.h"
#include "models/MealTotals.h"
#include "models/ProductRecord.h"

#include "backend/MealFigures.h"
#include "facility/Clock.h"
#include "models/NumberFormat.h"

#include <cmath>

using records::Num;
using records::OrderedFields;
using records::StrictReader;

namespace {

// With no translator set, the key itself is returned, so fromProduct still gets "search.gram" as a
// unit fallback.
QString translated(const Translate &tr, const QString &key) { return tr ? tr(key) : key; }

// Wraps OrderedFields in a QVariant so that a nested map keeps its key order, where a QVariantMap
// would sort it.
QVariant orderedValue(const OrderedFields &f) { return QVariant::fromValue(f); }

} // namespace

// ---- MealComponent -----------------------------------------------------------

MealComponent MealComponent::read(const StrictReader &r)
{
    // Missing macros read as the integer 0, not as a real number, so they are written back in the
    // same integer form.
    MealComponent c;
    c.name = r.text(QStringLiteral("name"));
    c.calories = r.number(QStringLiteral("calories"), Num::integer(0));
    c.protein = r.number(QStringLiteral("protein"), Num::integer(0));
    c.carbs = r.number(QStringLiteral("carbs"), Num::integer(0));
    c.fat = r.number(QStringLiteral("fat"), Num::integer(0));
    return c;
}

// document is only the name the reader puts in its errors.
MealComponent MealComponent::fromMap(const QVariantMap &map, const QString &document)
{
    return read(StrictReader(document, map));
}

OrderedFields MealComponent::toOrderedMap() const
{
    return {
        {QStringLiteral("name"), name},
        {QStringLiteral("calories"), calories.toVariant()},
        {QStringLiteral("protein"), protein.toVariant()},
        {QStringLiteral("carbs"), carbs.toVariant()},
        {QStringLiteral("fat"), fat.toVariant()},
    };
}

QVariantMap MealComponent::toMap() const { return records::toVariantMap(toOrderedMap()); }

// Serialises the ordered value, so the JSON keys follow toOrderedMap's order: name, calories,
// protein, carbs, fat.
QByteArray MealComponent::toJsonText() const { return records::toOrderedJson(orderedValue(toOrderedMap())); }

// ---- MealPortion -------------------------------------------------------------

MealPortion MealPortion::read(const StrictReader &r)
{
    // Missing fields get these defaults: unit "g", servingSize 100, servingsTotal 1, amount 0 and
    // mode "amount". The three product texts stay unset.
    MealPortion p;
    p.productId = r.optText(QStringLiteral("productId"));
    p.barcode = r.optText(QStringLiteral("barcode"));
    p.brand = r.optText(QStringLiteral("brand"));
    p.unit = r.text(QStringLiteral("unit"), QStringLiteral("g"));
    p.servingSize = r.number(QStringLiteral("servingSize"), Num::integer(100));
    p.servingsTotal = r.number(QStringLiteral("servingsTotal"), Num::integer(1));
    p.amount = r.number(QStringLiteral("amount"), Num::integer(0));
    p.mode = r.text(QStringLiteral("mode"), QStringLiteral("amount"));
    // Stored maps arrive with sorted keys; the four known values go first, in
    // the order the portion writes them.
    const StrictReader per = r.nested(QStringLiteral("per"), r.map(QStringLiteral("per")));
    const QStringList known{QStringLiteral("calories"), QStringLiteral("protein"), QStringLiteral("carbs"),
                            QStringLiteral("fat")};
    for (const QString &key : known)
        if (per.data().contains(key)) p.per.append({key, per.number(key, Num::integer(0))});
    // The remaining keys follow in the map's sorted order, and known keys are skipped so that each
    // key appears once. For example, a stored per of {calories, fat, fiber, protein} becomes
    // calories, protein, fat, fiber.
    for (auto it = per.data().cbegin(); it != per.data().cend(); ++it)
        if (!known.contains(it.key())) p.per.append({it.key(), per.number(it.key(), Num::integer(0))});
    return p;
}

MealPortion MealPortion::fromMap(const QVariantMap &map, const QString &document)
{
    return read(StrictReader(document, map));
}

OrderedFields MealPortion::toOrderedMap() const
{
    OrderedFields perFields;
    // per is written in list order, which is the order read() rebuilt.
    for (const auto &[k, v] : per) perFields.append({k, v.toVariant()});
    return {
        {QStringLiteral("productId"), records::optionalText(productId)},
        {QStringLiteral("barcode"), records::optionalText(barcode)},
        {QStringLiteral("brand"), records::optionalText(brand)},
        {QStringLiteral("unit"), unit},
        {QStringLiteral("servingSize"), servingSize.toVariant()},
        {QStringLiteral("servingsTotal"), servingsTotal.toVariant()},
        {QStringLiteral("amount"), amount.toVariant()},
        {QStringLiteral("mode"), mode},
        {QStringLiteral("per"), orderedValue(perFields)},
    };
}

QVariantMap MealPortion::toMap() const { return records::toVariantMap(toOrderedMap()); }

// Returns the first entry with a matching key, or 0 when the key is absent.
double MealPortion::perValue(const QString &key) const
{
    for (const auto &[k, v] : per)
        if (k == key) return v.toDouble();
    return 0;
}

// Gives amount divided by servingSize, for example 150 / 100 = 1.5. A zero size gives 0 before the
// division, and a non-finite quotient also gives 0.
double MealPortion::servings() const
{
    const double size = servingSize.toDouble();
    if (size == 0) return 0;
    const double s = amount.toDouble() / size;
    return std::isfinite(s) ? s : 0;
}

qint64 MealPortion::calories() const { return numfmt::roundHalfAwayFromZero(perValue(QStringLiteral("calories")) * servings()); }
qint64 MealPortion::protein() const { return numfmt::roundHalfAwayFromZero(perValue(QStringLiteral("protein")) * servings()); }
qint64 MealPortion::carbs() const { return numfmt::roundHalfAwayFromZero(perValue(QStringLiteral("carbs")) * servings()); }
qint64 MealPortion::fat() const { return numfmt::roundHalfAwayFromZero(perValue(QStringLiteral("fat")) * servings()); }

// Depends only on the package fields and not on amount. For example, servingSize 30 ×
// servingsTotal 10 = 300.
double MealPortion::totalAmount() const { return servingSize.toDouble() * servingsTotal.toDouble(); }

// An argument left empty keeps the current value. A new amount is always stored as a real Num.
MealPortion MealPortion::copyWith(std::optional<double> newAmount, std::optional<QString> newMode) const
{
    MealPortion p = *this;
    if (newAmount) p.amount = Num::real(*newAmount);
    if (newMode) p.mode = *newMode;
    return p;
}

// ---- MealModel ---------------------------------------------------------------

MealModel MealModel::create()
{
    // Only the timestamp is set here. Every other field keeps its member default.
    MealModel m;
    m.timestamp = Clock::now();
    return m;
}

// collection is part of the reader name and sets no value, so one reader serves several
// collections, and errors read "collection/id".
MealModel MealModel::fromFirestore(const QString &id, const QVariantMap &data, const QString &collection)
{
    const StrictReader r(collection + QLatin1Char('/') + id, data);
    MealModel m;
    m.id = id;

    // Each list element gets its own item reader carrying its index, so an error points at one
    // component.
    const QVariantList components = r.list(QStringLiteral("components"));
    for (qsizetype i = 0; i < components.size(); ++i)
        m.components.append(MealComponent::read(r.item(QStringLiteral("components"), i, components.at(i))));

    // Each reaction value must be text. Its error path is "reactions.<key>".
    const QVariantMap reactions = r.map(QStringLiteral("reactions"));
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it)
        m.reactions.insert(it.key(), r.textValue(QStringLiteral("reactions.") + it.key(), it.value()));

    m.timestamp = records::compactLocal(r.requiredDateTime(QStringLiteral("timestamp")));
    m.userId = r.text(QStringLiteral("userId"));
    m.date = r.text(QStringLiteral("date"));
    m.imageUrl = r.optText(QStringLiteral("imageUrl"));
    m.name = r.text(QStringLiteral("name"));
    m.calories = r.number(QStringLiteral("calories"), Num::integer(0));
    m.protein = r.number(QStringLiteral("protein"), Num::integer(0));
    m.carbs = r.number(QStringLiteral("carbs"), Num::integer(0));
    m.fat = r.number(QStringLiteral("fat"), Num::integer(0));
    m.mealType = r.text(QStringLiteral("mealType"), QStringLiteral("snack"));
    m.source = r.text(QStringLiteral("source"));
    m.emoji = r.text(QStringLiteral("emoji"));
    m.prompt = r.text(QStringLiteral("prompt"));
    m.quantity = r.number(QStringLiteral("quantity"), Num::real(1.0));
    m.notes = r.optText(QStringLiteral("notes"));
    m.healthScore = r.number(QStringLiteral("health_score"), Num::integer(0));
    m.status = r.text(QStringLiteral("status"), QStringLiteral("completed"));
    m.errorMessage = r.optText(QStringLiteral("error_message"));
    m.reanalyzed = r.optBoolean(QStringLiteral("reanalyzed"));
    // portion is set only when the stored map holds a portion map. Otherwise it stays unset.
    if (const auto portion = r.optMap(QStringLiteral("portion")))
        m.portion = MealPortion::read(r.nested(QStringLiteral("portion"), *portion));
    return m;
}

// The id comes from the map's own "id" field. source, emoji and prompt use optional reads here,
// while fromFirestore reads them as text.
MealModel MealModel::fromLegacySavedMap(const StrictReader &r)
{
    MealModel m;
    m.id = r.text(QStringLiteral("id"));
    m.userId = r.text(QStringLiteral("userId"));
    m.date = r.text(QStringLiteral("date"));
    m.name = r.text(QStringLiteral("name"));
    m.timestamp = r.requiredDateTime(QStringLiteral("timestamp"));
    m.imageUrl = r.optText(QStringLiteral("imageUrl"));
    m.source = r.optText(QStringLiteral("source"));
    m.emoji = r.optText(QStringLiteral("emoji"));
    m.prompt = r.optText(QStringLiteral("prompt"));
    m.notes = r.optText(QStringLiteral("notes"));
    m.calories = r.number(QStringLiteral("calories"), Num::integer(0));
    m.protein = r.number(QStringLiteral("protein"), Num::integer(0));
    m.carbs = r.number(QStringLiteral("carbs"), Num::integer(0));
    m.fat = r.number(QStringLiteral("fat"), Num::integer(0));
    m.healthScore = r.number(QStringLiteral("health_score"), Num::integer(0));
    m.mealType = r.text(QStringLiteral("mealType"), QStringLiteral("snack"));
    m.quantity = r.number(QStringLiteral("quantity"), Num::real(1.0));
    const QVariantList components = r.list(QStringLiteral("components"));
    for (qsizetype i = 0; i < components.size(); ++i)
        m.components.append(MealComponent::read(r.item(QStringLiteral("components"), i, components.at(i))));
    // Whatever the map holds: no reactions, completed, no portion.
    return m;
}

static QVariant componentsValue(const QList<MealComponent> &components)
{
    QVariantList list;
    for (const auto &c : components) list.append(QVariant::fromValue(c.toOrderedMap()));
    return list;
}

// Copies the QMap into a QVariantMap. Both keep their keys sorted, so the order does not change.
static QVariant reactionsValue(const QMap<QString, QString> &reactions)
{
    QVariantMap map;
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it) map.insert(it.key(), it.value());
    return map;
}

// A meal without a portion writes cloud::nullValue() rather than leaving out the key.
static QVariant portionValue(const std::optional<MealPortion> &portion)
{
    return portion ? QVariant::fromValue(portion->toOrderedMap()) : cloud::nullValue();
}

OrderedFields MealModel::toFirestoreOrdered() const
{
    return {
        {QStringLiteral("userId"), userId},
        {QStringLiteral("date"), date},
        {QStringLiteral("timestamp"), records::timestampValue(timestamp)},
        {QStringLiteral("imageUrl"), records::optionalText(imageUrl)},
        {QStringLiteral("name"), name},
        {QStringLiteral("calories"), calories.toVariant()},
        {QStringLiteral("protein"), protein.toVariant()},
        {QStringLiteral("carbs"), carbs.toVariant()},
        {QStringLiteral("fat"), fat.toVariant()},
        {QStringLiteral("mealType"), mealType},
        {QStringLiteral("source"), records::optionalText(source)},
        {QStringLiteral("emoji"), records::optionalText(emoji)},
        {QStringLiteral("prompt"), records::optionalText(prompt)},
        {QStringLiteral("quantity"), quantity.toVariant()},
        {QStringLiteral("notes"), records::optionalText(notes)},
        {QStringLiteral("components"), componentsValue(components)},
        {QStringLiteral("health_score"), healthScore.toVariant()},
        {QStringLiteral("reactions"), reactionsValue(reactions)},
        {QStringLiteral("status"), status},
        {QStringLiteral("error_message"), records::optionalText(errorMessage)},
        {QStringLiteral("reanalyzed"), reanalyzed ? QVariant(*reanalyzed) : cloud::nullValue()},
        {QStringLiteral("portion"), portionValue(portion)},
    };
}

QVariantMap MealModel::toFirestore() const { return records::toVariantMap(toFirestoreOrdered()); }

// Puts id first, then copies every field of toFirestoreOrdered in its order except status,
// error_message and reanalyzed.
OrderedFields MealModel::toFirestoreForAddingSavedMealsOrdered() const
{
    OrderedFields out{{QStringLiteral("id"), id}};
    for (const auto &field : toFirestoreOrdered()) {
        if (field.first == QLatin1String("status") || field.first == QLatin1String("error_message")
            || field.first == QLatin1String("reanalyzed"))
            continue;
        out.append(field);
    }
    return out;
}

QVariantMap MealModel::toFirestoreForAddingSavedMeals() const
{
    return records::toVariantMap(toFirestoreForAddingSavedMealsOrdered());
}

// The copy's id is cleared, but the source line below reads this->id, the original. For example,
// id "abc" gives the source "from_saved:abc".
MealModel MealModel::copyForNewDay(const QString &newMealType, const QString &dayKey) const
{
    MealModel m = *this;
    m.id.clear();
    m.timestamp = Clock::now();
    m.mealType = newMealType;
    m.date = dayKey;
    m.source = QStringLiteral("from_saved:") + id;
    // Reactions, status, error and reanalysis state are reset, so the copy starts as a fresh
    // completed meal.
    m.reactions.clear();
    m.status = QStringLiteral("completed");
    m.errorMessage.reset();
    m.reanalyzed.reset();
    return m;
}

// Only the changes that carry a value overwrite the copy. Every other field stays as it was.
MealModel MealModel::copyWith(const MealChanges &c) const
{
    MealModel m = *this;
    if (c.name) m.name = *c.name;
    if (c.mealType) m.mealType = *c.mealType;
    if (c.date) m.date = *c.date;
    if (c.calories) m.calories = *c.calories;
    if (c.protein) m.protein = *c.protein;
    if (c.carbs) m.carbs = *c.carbs;
    if (c.fat) m.fat = *c.fat;
    if (c.quantity) m.quantity = *c.quantity;
    if (c.components) m.components = *c.components;
    if (c.notes) m.notes = *c.notes;
    if (c.portion) m.portion = *c.portion;
    return m;
}

// Returns the stored value as a double when the meal has no portion or the portion has no entry
// for key. Otherwise it hands the stored value and the portion's value to
// mealfigures::exactPerServing.
double exactPerServing(const MealModel &meal, const QString &key, const records::Num &stored)
{
    const double value = stored.toDouble();
    if (!meal.portion) return value;
    for (const auto &[k, v] : meal.portion->per)
        if (k == key) return mealfigures::exactPerServing(value, v.toDouble());
    return value;
}

MealModel MealModel::fromProduct(bool useAmount, const QString &dayKey, const QString &mealType,
                                 const QVariantMap &product, const QString &userId, double amount,
                                 double servings, bool english, const Translate &tr)
{
    const ProductRecord record(product);
    // Errors name "products/<id>", or just "products" when the product has no id.
    const QString document = record.id() ? QStringLiteral("products/") + *record.id() : QStringLiteral("products");
    if (!std::isfinite(amount)) throw RecordError(document, QStringLiteral("amount"), QStringLiteral("typed amount is not finite"));
    if (!std::isfinite(servings)) throw RecordError(document, QStringLiteral("servings"), QStringLiteral("servings are not finite"));

    const Num calories = record.calories();
    const Num protein = record.protein();
    const Num carbs = record.carbs();
    const Num fat = record.fat();
    const double servingSize = record.servingSize();
    const double servingsTotal = record.packageServings();

    // In amount mode the typed amount is used. Otherwise it is servings × servingSize, for example
    // 2 × 30 = 60. The product of two finite numbers can still overflow, which is why it is
    // checked again.
    const double portionAmount = useAmount ? amount : servings * servingSize;
    if (!std::isfinite(portionAmount)) throw RecordError(document, QStringLiteral("servings"), QStringLiteral("portion amount is not finite"));

    MealPortion portion;
    portion.productId = record.id();
    portion.barcode = record.barcode();
    portion.brand = record.brand();
    portion.unit = record.unit(translated(tr, QStringLiteral("search.gram")));
    portion.servingSize = Num::real(servingSize);
    portion.servingsTotal = Num::real(servingsTotal);
    portion.amount = Num::real(portionAmount);
    portion.mode = useAmount ? QStringLiteral("amount") : QStringLiteral("servings");
    // The portion keeps the product's values unrounded. The meal totals below are their rounded
    // integers.
    portion.per = {{QStringLiteral("calories"), calories},
                   {QStringLiteral("protein"), protein},
                   {QStringLiteral("carbs"), carbs},
                   {QStringLiteral("fat"), fat}};

    MealModel m = create();
    m.userId = userId;
    m.date = dayKey;
    m.mealType = mealType;
    m.imageUrl = record.imageLink();
    m.name = record.displayName(english);
    m.calories = Num::integer(numfmt::roundHalfAwayFromZero(calories.toDouble()));
    m.protein = Num::integer(numfmt::roundHalfAwayFromZero(protein.toDouble()));
    m.carbs = Num::integer(numfmt::roundHalfAwayFromZero(carbs.toDouble()));
    m.fat = Num::integer(numfmt::roundHalfAwayFromZero(fat.toDouble()));
    // quantity is the portion's serving count. For example, amount 60 over servingSize 30 gives 2.
    m.quantity = Num::real(portion.servings());
    m.source = QStringLiteral("barcode");
    m.healthScore = Num::integer(0);
    m.status = QStringLiteral("completed");
    m.portion = portion;
    return m;
}

/*
 * Builds a recipe card from a loosely typed map. Numbers may come as integers, reals or numeric
 * text, and text fields as a plain key or as "_ar" and "_en" variants chosen by the card's
 * language. ChatRecipeCardData::tryFromMap reads the language first, because the title, ingredient
 * names and steps all pick their variant by it. It rejects the card when the title is empty or
 * when "macros" is present but not a map. Ingredients without a name are dropped without failing
 * the card. contentSignature then flattens the parsed fields into one lowercased text.
 */
#include "models/chat/ChatRecipeCardData.h"

#include "cloud/Value.h"
#include "models/NumberFormat.h"

#include <cmath>

namespace chatrecipe {

QString numberText(const records::Num &n)
{
    // The Num's own kind picks the formatter; the value is not inspected, so a real that holds a
    // whole number still goes through numToString.
    return n.isInteger() ? numfmt::intToString(n.intValue()) : numfmt::numToString(n.toDouble());
}

} // namespace chatrecipe

namespace {

using records::Num;

// A value's text form, trimmed; absent when that is empty.
std::optional<QString> textOf(const QVariant &v)
{
    QString s;
    switch (cloud::valueType(v)) {
    // Null gives none before any formatting.
    case cloud::ValueType::Null: return std::nullopt;
    case cloud::ValueType::Integer: s = numfmt::intToString(v.toLongLong()); break;
    case cloud::ValueType::Real: s = numfmt::numToString(v.toDouble()); break;
    case cloud::ValueType::Boolean: s = v.toBool() ? QStringLiteral("true") : QStringLiteral("false"); break;
    // Text and all other types use QVariant's own string conversion.
    default: s = v.toString(); break;
    }
    // Trimming before the emptiness check makes whitespace-only text absent, so "  " gives none.
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;
    return s;
}

// Text is tried as a whole number first: "12" becomes an integer Num, "12.5" and "1e3" become
// reals. Booleans, maps and other types give none.
std::optional<Num> numberOf(const QVariant &v)
{
    switch (cloud::valueType(v)) {
    case cloud::ValueType::Integer: return Num::integer(v.toLongLong());
    case cloud::ValueType::Real:
        // NaN and infinities are refused here and for text below.
        if (!std::isfinite(v.toDouble())) return std::nullopt;
        return Num::real(v.toDouble());
    case cloud::ValueType::Text: {
        const QString s = v.toString().trimmed();
        bool ok = false;
        const qint64 i = s.toLongLong(&ok);
        if (ok) return Num::integer(i);
        const double d = s.toDouble(&ok);
        if (ok && std::isfinite(d)) return Num::real(d);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

std::optional<qint64> wholeOf(const QVariant &v)
{
    const auto n = numberOf(v);
    if (!n) return std::nullopt;
    if (n->isInteger()) return n->intValue();
    // A real such as 2.5, or the text "2.5", is rounded by numfmt::roundHalfAwayFromZero, while
    // "4" stays the integer 4.
    return numfmt::roundHalfAwayFromZero(n->toDouble());
}

// English when the language starts with "en", Arabic first otherwise.
template <class T> T pickByLanguage(const QString &language, const T &ar, const T &en)
{
    // The prefix test makes "en-gb" English. An empty preferred value falls back to the other one,
    // which may itself be empty. T only needs isEmpty, so QString and QStringList both work.
    if (language.startsWith(QLatin1String("en"))) return en.isEmpty() ? ar : en;
    return ar.isEmpty() ? en : ar;
}

QString pickText(const QVariantMap &map, const QString &key, const QString &language)
{
    // The unsuffixed key wins whenever it has text, whatever the language. Only after that are
    // key_ar and key_en weighed, so {"title":"Soup"} gives "Soup" even for an Arabic card.
    if (auto t = textOf(map.value(key))) return *t;
    return pickByLanguage(language, textOf(map.value(key + QStringLiteral("_ar"))).value_or(QString()),
                          textOf(map.value(key + QStringLiteral("_en"))).value_or(QString()));
}

QStringList stepsOf(const QVariant &v)
{
    QStringList pieces;
    const cloud::ValueType type = cloud::valueType(v);
    if (type == cloud::ValueType::Null) return {};
    if (type == cloud::ValueType::Array) {
        // Each array element is one piece and is never split further. Null or blank elements
        // become empty and are dropped below.
        for (const QVariant &e : v.toList()) pieces.append(textOf(e).value_or(QString()));
    } else {
        const QString text = textOf(v).value_or(QString());
        if (text.isEmpty()) return {};
        // A newline takes precedence over commas, so "Boil water, add salt\nServe" gives two steps
        // and keeps the comma.
        if (text.contains(QLatin1Char('\n'))) pieces = text.split(QLatin1Char('\n'));
        else if (text.contains(QLatin1Char(','))) pieces = text.split(QLatin1Char(','));
        else pieces = {text};
    }
    QStringList steps;
    for (const QString &p : pieces)
        if (const QString s = p.trimmed(); !s.isEmpty()) steps.append(s);
    return steps;
}

void appendNumber(QString &out, const std::optional<Num> &n)
{
    // Nothing is appended when the value is absent, which leaves an empty slot between the
    // signature's commas.
    if (n) out += chatrecipe::numberText(*n);
}

} // namespace

ChatRecipeMacros ChatRecipeMacros::fromMap(const QVariantMap &map)
{
    // Each macro is read on its own; a malformed one becomes absent without touching the others.
    return {numberOf(map.value(QStringLiteral("calories"))), numberOf(map.value(QStringLiteral("carbs"))),
            numberOf(map.value(QStringLiteral("protein"))), numberOf(map.value(QStringLiteral("fat")))};
}

std::optional<ChatRecipeIngredient> ChatRecipeIngredient::tryFromMap(const QVariantMap &map, const QString &language)
{
    ChatRecipeIngredient ing;
    ing.name = pickText(map, QStringLiteral("name"), language);
    // A nameless ingredient gives none, and the card reader skips it.
    if (ing.name.isEmpty()) return std::nullopt;
    ing.amount = numberOf(map.value(QStringLiteral("amount")));
    ing.unit = textOf(map.value(QStringLiteral("unit")));
    return ing;
}

QString ChatRecipeIngredient::amountLabel() const
{
    if (!amount) return {};
    if (amount->isInteger()) return numfmt::intToString(amount->intValue());
    const double d = amount->toDouble();
    // Whole reals such as 2.0 print as "2". The 9.2e18 bound keeps the cast within qint64; larger
    // values use numToString.
    if (d == std::trunc(d) && std::abs(d) < 9.2e18) return numfmt::intToString(qint64(d));
    return numfmt::numToString(d);
}

std::optional<ChatRecipeCardData> ChatRecipeCardData::tryFromMap(const QVariantMap &map)
{
    ChatRecipeCardData r;
    // The language is lowercased so the later "en" and "ar" prefix tests ignore case. It must be
    // read before any text is picked.
    r.language = textOf(map.value(QStringLiteral("language"))).value_or(QString()).toLower();
    r.title = pickText(map, QStringLiteral("title"), r.language);
    if (r.title.isEmpty()) return std::nullopt;

    const QVariant ingredients = map.value(QStringLiteral("ingredients"));
    if (cloud::valueType(ingredients) == cloud::ValueType::Array) {
        for (const QVariant &e : ingredients.toList()) {
            // Entries that are not maps are skipped. A non-array "ingredients" leaves the list
            // empty.
            if (cloud::valueType(e) != cloud::ValueType::Map) continue;
            if (auto ing = ChatRecipeIngredient::tryFromMap(e.toMap(), r.language)) r.ingredients.append(*ing);
        }
    }

    r.steps = stepsOf(map.value(QStringLiteral("instructions")));
    // The bilingual instructions are consulted only when the plain ones yield no steps.
    if (r.steps.isEmpty())
        r.steps = pickByLanguage(r.language, stepsOf(map.value(QStringLiteral("instructions_ar"))),
                                 stepsOf(map.value(QStringLiteral("instructions_en"))));

    r.servings = wholeOf(map.value(QStringLiteral("servings")));
    r.prepTimeMin = wholeOf(map.value(QStringLiteral("prep_time_min")));
    r.cookTimeMin = wholeOf(map.value(QStringLiteral("cook_time_min")));
    r.emoji = textOf(map.value(QStringLiteral("emoji")));

    const QVariant macros = map.value(QStringLiteral("macros"));
    // A present "macros" value must be a map, even when it holds null, or the whole card is
    // rejected.
    if (cloud::valueType(macros) == cloud::ValueType::Map) r.macros = ChatRecipeMacros::fromMap(macros.toMap());
    else if (cloud::valueType(macros) != cloud::ValueType::Null || map.contains(QStringLiteral("macros")))
        return std::nullopt;
    return r;
}

bool ChatRecipeCardData::isRtl() const
{
    // An "ar" prefix decides first, and any other non-empty language is left-to-right even with an
    // Arabic title. With no language, one character of the Arabic block U+0600–U+06FF in the title
    // makes the card right-to-left.
    if (language.startsWith(QLatin1String("ar"))) return true;
    if (!language.isEmpty()) return false;
    for (const QChar c : title)
        if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
    return false;
}

QString ChatRecipeCardData::contentSignature() const
{
    const auto whole = [](const std::optional<qint64> &v) {
        return v ? numfmt::intToString(*v) : QStringLiteral("null");
    };
    QStringList ings;
    for (const ChatRecipeIngredient &i : ingredients)
        ings.append(i.amountLabel() + QLatin1Char('|') + i.unit.value_or(QString()) + QLatin1Char('|') + i.name);
    QString mac;
    appendNumber(mac, macros.calories);
    mac += QLatin1Char(',');
    appendNumber(mac, macros.carbs);
    mac += QLatin1Char(',');
    appendNumber(mac, macros.protein);
    mac += QLatin1Char(',');
    appendNumber(mac, macros.fat);
    // cookTimeMin and emoji are not among the parts, so changing them keeps the signature. Absent
    // whole numbers read "null". Macros with calories 320 alone read "320,,,".
    const QStringList parts{language, title, whole(servings), whole(prepTimeMin), ings.join(QLatin1Char(';')),
                            steps.join(QChar(0x00B6)), mac};
    // Lowercasing everything makes "Rice" and "rice" give the same signature.
    return parts.join(QLatin1Char('|')).toLower();
}

/*
 * Reads a product document leniently, field by field, so that a missing or unusable value falls
 * back to a default instead of throwing. text accepts only text, while number also parses numeric
 * text. The serving and package figures are built from number and apply their defaults on top of
 * it.
 */
#include "models/ProductRecord.h"

#include "cloud/Value.h"
#include "models/RecordReader.h"
#include "models/NumberFormat.h"

#include <cmath>

std::optional<QString> ProductRecord::text(const QString &key) const
{
    const QVariant v = m_data.value(key);
    if (cloud::valueType(v) != cloud::ValueType::Text) return std::nullopt;
    return v.toString();
}

std::optional<records::Num> ProductRecord::number(const QString &key) const
{
    const QVariant v = m_data.value(key);
    switch (cloud::valueType(v)) {
    case cloud::ValueType::Integer:
        // An unsigned integer beyond the qint64 range fails exactInteger and is kept as a real
        // instead.
        if (const auto i = records::exactInteger(v)) return records::Num::integer(*i);
        if (const auto d = records::finiteNumber(v)) return records::Num::real(*d);
        return std::nullopt;
    case cloud::ValueType::Real:
        if (const auto d = records::finiteNumber(v)) return records::Num::real(*d);
        return std::nullopt;
    case cloud::ValueType::Text: {
        const QString t = v.toString().trimmed();
        bool whole = false;
        // Example: "12" parses whole and stays an integer; " 10.5 " fails the whole-number parse
        // and _asDouble reads it as the real 10.5; "abc" or empty text is absent.
        const qint64 i = t.toLongLong(&whole);
        if (whole) return records::Num::integer(i);
        if (const auto d = records::_asDouble(v)) return records::Num::real(*d);
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Any non-null value becomes its text form through toText, so an integer 123 gives "123" and a
// real 5 gives "5.0".
std::optional<QString> ProductRecord::id() const { return records::lenientOptText(m_data.value(QStringLiteral("id"))); }

std::optional<QString> ProductRecord::barcode() const
{
    return records::lenientOptText(m_data.value(QStringLiteral("barcode")));
}

QString ProductRecord::displayName(bool english) const
{
    const auto ar = text(QStringLiteral("product_name_ar"));
    const auto en = text(QStringLiteral("product_name_en"));
    if (english) return en ? *en : ar.value_or(QString());
    return ar ? *ar : en.value_or(QString());
}

std::optional<QString> ProductRecord::brand() const
{
    const auto ar = text(QStringLiteral("brand_name_ar"));
    // Absent when neither brand is text.
    return ar ? ar : text(QStringLiteral("brand_name_en"));
}

double ProductRecord::servingSize() const
{
    const auto n = number(QStringLiteral("serving_size_number"));
    // A zero, negative or unusable serving size falls back to 100.
    return n && n->toDouble() > 0 ? n->toDouble() : 100.0;
}

QString ProductRecord::unit(const QString &fallbackUnit) const
{
    return text(QStringLiteral("serving_size_unit")).value_or(fallbackUnit);
}

double ProductRecord::packageServings() const
{
    const auto n = number(QStringLiteral("total_servings"));
    // Unlike servingSize, a zero or negative total_servings is kept as it stands.
    return n ? n->toDouble() : 1.0;
}

// Example: serving size 30 with total_servings "2.5" gives 75; an absent serving size with 3
// servings gives 300.
qint64 ProductRecord::packageAmount() const { return numfmt::roundHalfAwayFromZero(servingSize() * packageServings()); }

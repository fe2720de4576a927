#pragma once

// A document of `products` as the app reads it: a string-keyed map, read
// tolerantly. The product database is written by services outside the app,
// so a number written as text counts as that number and a value of any other
// wrong type counts as absent; the details screen and the meal built from it
// then show and store the same figures.

#include "models/RecordWriter.h"

#include <QString>
#include <QVariantMap>

#include <optional>

class ProductRecord {
public:
    ProductRecord() = default;
    explicit ProductRecord(QVariantMap data) : m_data(std::move(data)) {}

    const QVariantMap &data() const { return m_data; }

    // Text fields: only text counts.
    std::optional<QString> text(const QString &key) const;
    // Numbers as stored (integer or real), or parsed from text ("12" an
    // integer, "10.5" a real); non-finite or anything else absent.
    std::optional<records::Num> number(const QString &key) const;

    // `id` as text, whatever type it has (the readers set it as text).
    std::optional<QString> id() const;
    std::optional<QString> barcode() const;
    // English UI: the English name, else the Arabic one; any other language
    // the other way round. An empty name counts as present.
    QString displayName(bool english) const;
    // The Arabic brand, else the English one, in both languages.
    std::optional<QString> brand() const;
    std::optional<QString> imageLink() const { return text(QStringLiteral("img_link")); }
    // `serving_size_number` when above 0, else 100.
    double servingSize() const;
    // `serving_size_unit`, else `fallbackUnit` (the translated "gram").
    QString unit(const QString &fallbackUnit) const;
    // `total_servings`, else 1.
    double packageServings() const;
    // Serving size times package servings, rounded (halves away from zero).
    qint64 packageAmount() const;
    // Per-serving values as stored; absent ones 0.
    records::Num calories() const { return number(QStringLiteral("calories")).value_or(records::Num::integer(0)); }
    records::Num protein() const { return number(QStringLiteral("protein_g")).value_or(records::Num::integer(0)); }
    records::Num carbs() const { return number(QStringLiteral("carbs_g")).value_or(records::Num::integer(0)); }
    records::Num fat() const { return number(QStringLiteral("fat_g")).value_or(records::Num::integer(0)); }

private:
    QVariantMap m_data;
};

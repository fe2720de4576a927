/*
 * Holds the extraction result and derives the review screen's texts from it. Per-serving macros
 * are shown as sent, package totals are value times total servings rounded, and chips show the
 * serving size and count. confirm pushes the adding screen with the same four arguments. A refused
 * back on this route calls restart.
 */
#include "screens/camera/ProductReviewState.h"

#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "coordinators/ProductFlow.h"
#include "translations/AppTranslations.h"
#include "models/NumberFormat.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
// This order sets the order of both perServing and packageTotals: calories, protein, carbs, fat.
const char *const kMacros[] = {"calories", "protein_g", "carbs_g", "fat_g"};
}

ProductReviewState::ProductReviewState(QObject *parent) : QObject(parent)
{
    connect(Navigator::instance(), &Navigator::backRefused, this, [this](int routeId) {
        // A route id of 0 never matches, so a state without a route ignores refusals.
        if (routeId && routeId == m_routeId) restart();
    });
}

QVariantList ProductReviewState::packageTotalsList() const
{
    QVariantList list;
    for (qint64 total : packageTotals()) list << total;
    return list;
}

void ProductReviewState::setProductData(const QVariantMap &data)
{
    m_data = data;
    // Each new data map is logged as compact JSON.
    qCInfo(lcCamera).noquote() << QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(data)).toJson(QJsonDocument::Compact));
    emit argsChanged();
}

QString ProductReviewState::asSent(const QVariant &value)
{
    // Strings pass through unchanged. Numbers keep up to 15 significant digits, so 10.5 gives
    // "10.5" and 101 gives "101". A value that is neither gives an empty string.
    if (value.typeId() == QMetaType::QString) return value.toString();
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? QString::number(v, 'g', 15) : QString();
}

double ProductReviewState::totalServings(const QVariantMap &data)
{
    bool ok = false;
    const double v = data.value(QStringLiteral("total_servings")).toDouble(&ok);
    // A missing or non-numeric total_servings counts as 1 serving.
    return ok && data.contains(QStringLiteral("total_servings")) ? v : 1.0;
}

QString ProductReviewState::productName() const { return m_data.value(QStringLiteral("product_name_ar")).toString(); }

QString ProductReviewState::brand() const { return m_data.value(QStringLiteral("brand")).toString(); }

QString ProductReviewState::servingSizeChip() const
{
    bool ok = false;
    double size = m_data.value(QStringLiteral("serving_size_number")).toDouble(&ok);
    // A missing or non-numeric size falls back to 100, and the size is then rounded half away from
    // zero, so 12.5 shows as 13.
    if (!ok || !m_data.contains(QStringLiteral("serving_size_number"))) size = 100;
    return AppTranslations::tr(QStringLiteral("camera.servingSize"),
                               {{QStringLiteral("size"), numfmt::intToString(numfmt::roundHalfAwayFromZero(size))},
                                {QStringLiteral("unit"), m_data.value(QStringLiteral("serving_size_unit")).toString()}});
}

QString ProductReviewState::servingsChip() const
{
    // Always one decimal place: 2 shows as "2.0".
    return AppTranslations::tr(QStringLiteral("camera.numberOfServings"),
                               {{QStringLiteral("count"), QString::number(totalServings(m_data), 'f', 1)}});
}

QStringList ProductReviewState::perServing() const
{
    QStringList values;
    for (const char *key : kMacros) values << asSent(m_data.value(QLatin1String(key)));
    return values;
}

QList<qint64> ProductReviewState::packageTotals() const
{
    const double servings = totalServings(m_data);
    QList<qint64> totals;
    for (const char *key : kMacros)
        totals << numfmt::roundHalfAwayFromZero(m_data.value(QLatin1String(key)).toDouble() * servings);
    return totals;
}

void ProductReviewState::confirm()
{
    Navigator::instance()->push(QString::fromLatin1(ProductFlow::addingSource),
                                {{QStringLiteral("barcode"), m_barcode},
                                 {QStringLiteral("productData"), m_data},
                                 {QStringLiteral("photoLinks"), m_photoLinks},
                                 {QStringLiteral("mealType"), m_mealType}});
}

void ProductReviewState::restart() { ProductFlow::restart(m_barcode, m_mealType); }

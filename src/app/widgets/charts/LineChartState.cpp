/*
 * Turns value ranges and series maps into pixel-space SVG paths, grid lines and axis labels for a
 * line chart. `shapes()` and `gridLines()` compute on first read and keep their result until a
 * setter's `change()` calls `invalidate()`. `syncRows()` then copies those results into the keyed
 * row models the view repeats, with each shape's dots split off into a per-shape model made on
 * demand by `dotRows()`.
 */
#include "LineChartState.h"

#include <QQmlEngine>

#include <cmath>


void LineChartState::setGridDivisions(int v) { change(m_gridDivisions, v); }

void LineChartState::setSeries(const QVariantList &series) { change(m_series, series); }

// `m_frame` holds only the plot size; the ranges live in their own fields, so each call copies
// them in and the setters touch only one field.
charts::Frame LineChartState::frame() const
{
    charts::Frame f = m_frame;
    f.x = {m_xMin, m_xMax};
    f.y = {m_yMin, m_yMax};
    return f;
}

// An absent "points" gives no pixels, and a point without "x" or "y" reads that coordinate as 0.
QList<QPointF> LineChartState::pixelsOf(const QVariantMap &series) const
{
    QList<QPointF> values;
    for (const QVariant &p : series.value(QStringLiteral("points")).toList()) {
        const QVariantMap m = p.toMap();
        values.append({m.value(QStringLiteral("x")).toDouble(), m.value(QStringLiteral("y")).toDouble()});
    }
    return frame().toPixels(values);
}

QVariantList LineChartState::shapes() const
{
    // Returns the cached list until the next `change()` resets it.
    if (m_shapes) return *m_shapes;
    QVariantList out;
    for (const QVariant &s : m_series) {
        QVariantMap shape = s.toMap();
        const QList<QPointF> px = pixelsOf(shape);
        // A series without a "smooth" key is drawn smooth; only an explicit false gives straight
        // segments.
        const bool smooth = shape.value(QStringLiteral("smooth"), true).toBool();
        shape.insert(QStringLiteral("line"), smooth ? charts::smoothPath(px) : charts::straightPath(px));
        // The area closes down to the plot's bottom pixel (`m_frame.height`), not to the y value
        // 0.
        shape.insert(QStringLiteral("area"), shape.value(QStringLiteral("area")).toBool()
                                                 ? charts::areaPath(px, m_frame.height) : QString());
        QVariantList dots;
        if (shape.value(QStringLiteral("dots")).toBool())
            for (const QPointF &p : px) dots.append(QVariantMap{{"x", p.x()}, {"y", p.y()}});
        shape.insert(QStringLiteral("dotPoints"), dots);
        out.append(shape);
    }
    m_shapes = out;
    return out;
}

QVariantList LineChartState::gridLines() const
{
    if (m_gridLines) return *m_gridLines;
    QVariantList out;
    const charts::Frame f = frame();
    // A positive `gridStep` wins over `gridDivisions`.
    const QList<double> values = m_gridStep > 0 ? charts::stepValues(f.y, m_gridStep) : charts::gridValues(f.y, m_gridDivisions);
    // The number each label writes: lines closer together than its precision
    // would otherwise repeat it ("59", "59").
    QList<double> shown;
    for (double v : values)
        shown.append(m_compactValues && std::abs(v) >= 1000 ? std::round(v / 100) * 100 : double(std::lround(v)));
    const QList<bool> labelled = charts::distinctLabels(values, shown);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const double v = values[i];
        // An unlabelled line still appears, with an empty label.
        const QString label = !labelled[i] ? QString()
                              : m_compactValues ? compactValue(v) : QString::number(std::lround(v));
        out.append(QVariantMap{{"y", f.toPixel({0, v}).y()}, {"value", v}, {"label", label}});
    }
    m_gridLines = out;
    return out;
}

// Below 1000 the value is a rounded integer. Otherwise it is rounded to tenths of a thousand, with
// the decimal dropped when whole: 13500 → 13.5 → "13.5K", 12040 → 12 → "12K", -1500 → "-1.5K".
QString LineChartState::compactValue(double value)
{
    if (std::abs(value) < 1000) return QString::number(std::lround(value));
    const double tenths = std::round(value / 100) / 10;
    return QString::number(tenths, 'f', std::fmod(tenths, 1) == 0 ? 0 : 1) + QLatin1Char('K');
}

QVariantMap LineChartState::hitTest(int index, double px, double py, double radius) const
{
    // An index outside the series answers the same way as a miss.
    if (index < 0 || index >= m_series.size()) return {{"index", -1}};
    const QList<QPointF> pixels = pixelsOf(m_series.at(index).toMap());
    const int hit = charts::nearestPoint(pixels, {px, py}, radius);
    if (hit < 0) return {{"index", -1}};
    return {{"index", hit}, {"x", pixels[hit].x()}, {"y", pixels[hit].y()}};
}

// Models are only ever appended, and the vector holds pointers, so a returned model stays valid
// for the chart's life. A model made for an index past the current shapes starts empty until
// `syncRows()` fills it.
KeyedMapModel *LineChartState::dotRows(int index) const
{
    if (index < 0) return nullptr;
    while (qsizetype(m_dotRows.size()) <= index) {
        auto model = std::make_unique<KeyedMapModel>();
        // Held here, whatever the view that asked does with it.
        QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
        m_dotRows.push_back(std::move(model));
        // A new shape's dots come with the next sync; one asked for now gets them now.
        const QVariantList all = shapes();
        const qsizetype k = qsizetype(m_dotRows.size()) - 1;
        if (k < all.size()) m_dotRows.back()->setRows(positionalRows(all.at(k).toMap().value(QStringLiteral("dotPoints")).toList()));
    }
    return m_dotRows.at(index).get();
}

void LineChartState::syncRows()
{
    m_gridRows->setRows(positionalRows(gridLines()));
    QVariantList labels;
    for (const QVariant &l : m_xLabels) {
        const QVariantMap label = l.toMap();
        labels.append(QVariantMap{{"x", pixelX(label.value(QStringLiteral("x")).toDouble())},
                                  {"text", label.value(QStringLiteral("text"))}});
    }
    m_labelRows->setRows(positionalRows(labels));
    const QVariantList all = shapes();
    QVariantList bare;
    for (qsizetype k = 0; k < all.size(); ++k) {
        QVariantMap shape = all.at(k).toMap();
        // `take` strips "dotPoints" from the row, so `shapeRows` never carries dots. Dots reach a
        // model only if the view has already asked for that index.
        const QVariantList dots = shape.take(QStringLiteral("dotPoints")).toList();
        if (k < qsizetype(m_dotRows.size())) m_dotRows.at(k)->setRows(positionalRows(dots));
        bare.append(shape);
    }
    // A shape that left takes its dots with it.
    for (qsizetype k = all.size(); k < qsizetype(m_dotRows.size()); ++k) m_dotRows.at(k)->setRows({});
    m_shapeRows->setRows(positionalRows(bare));
}

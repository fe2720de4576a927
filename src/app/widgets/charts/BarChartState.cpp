/*
 * Computes the bar chart's geometry from its inputs and caches bars, paths and grid lines until
 * invalidate() resets them. bars() is the source: paths() joins its path strings into three and
 * touchedBar() picks one entry, so each change builds every bar once. syncRows() pushes grid lines
 * and label positions into the row models, then emits drawn.
 */
#include "BarChartState.h"

#include <cmath>

namespace {
// A touch this far beside a bar still takes it.
constexpr double kTouchSlack = 4;

} // namespace

double BarChartState::pixelY(double value) const
{
    // A top that is zero, negative or NaN puts every value on the baseline.
    if (!(m_top > 0)) return m_height;
    // Maps 0..top onto height..0: height 100, top 200, value 50 gives 75. Values above top land
    // above the plot.
    return m_height - value / m_top * m_height;
}

double BarChartState::centreX(int index) const
{
    if (m_values.isEmpty()) return 0;
    // Equal slots: width 280 and 7 values give 40-pixel slots, so bar 2 is centred at 100.
    const double slot = m_width / double(m_values.size());
    return slot * (index + 0.5);
}

QVariantList BarChartState::bars() const
{
    if (m_bars) return *m_bars;
    QVariantList out;
    for (int i = 0; i < m_values.size(); ++i) {
        const double w = widthOf(i);
        const double left = centreX(i) - w / 2, right = left + w;
        // Negative values are drawn as 0; a zero bar has no height, so roundedTopBarPath returns
        // an empty path for it.
        const double value = std::max(0.0, m_values[i]);
        out.append(QVariantMap{
            {"index", i},
            {"centre", centreX(i)},
            {"width", w},
            {"top", pixelY(value)},
            {"touched", i == m_touched},
            {"path", charts::roundedTopBarPath(left, right, pixelY(value), m_height, m_radius)},
            {"backgroundPath", charts::roundedTopBarPath(left, right, pixelY(m_backgroundTop), m_height, m_radius)},
        });
    }
    m_bars = out;
    return out;
}

const BarChartState::Paths &BarChartState::paths() const
{
    if (m_paths) return *m_paths;
    QStringList backgrounds, untouched, touched;
    for (const QVariant &b : bars()) {
        const QVariantMap bar = b.toMap();
        const auto add = [](QStringList &to, const QVariant &path) {
            // Empty paths are skipped so the joined string has no doubled spaces.
            if (const QString p = path.toString(); !p.isEmpty()) to.append(p);
        };
        add(backgrounds, bar.value(QStringLiteral("backgroundPath")));
        add(bar.value(QStringLiteral("touched")).toBool() ? touched : untouched, bar.value(QStringLiteral("path")));
    }
    const QChar space(QLatin1Char(' '));
    m_paths = Paths{backgrounds.join(space), untouched.join(space), touched.join(space)};
    return *m_paths;
}

QVariantList BarChartState::gridLines() const
{
    if (m_gridLines) return *m_gridLines;
    QVariantList out;
    // With the default gridStep of 0 stepValues returns nothing, so there are no grid lines.
    for (double v : charts::stepValues({0, m_top}, m_gridStep)) out.append(QVariantMap{{"y", pixelY(v)}, {"value", v}});
    m_gridLines = out;
    return out;
}

int BarChartState::barAt(double px) const
{
    // The first bar within half its width plus the slack wins, so where two bars' touch zones
    // overlap the lower index is taken.
    for (int i = 0; i < m_values.size(); ++i)
        if (std::abs(px - centreX(i)) <= widthOf(i) / 2 + kTouchSlack) return i;
    return -1;
}

QVariantMap BarChartState::touchedBar() const
{
    // -1 or an index past the values gives an empty map.
    if (m_touched < 0 || m_touched >= m_values.size()) return {};
    return bars().at(m_touched).toMap();
}

void BarChartState::syncRows()
{
    m_gridRows->setRows(positionalRows(gridLines()));
    QVariantList labels;
    for (const QVariant &l : std::as_const(m_xLabels)) {
        const QVariantMap label = l.toMap();
        const int index = label.value(QStringLiteral("index")).toInt();
        labels.append(QVariantMap{{"x", index < m_values.size() ? centreX(index) : 0.0},
                                  {"text", label.value(QStringLiteral("text"))}});
    }
    m_labelRows->setRows(positionalRows(labels));
    emit drawn();
}

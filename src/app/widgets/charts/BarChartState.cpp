#include "BarChartState.h"

#include <cmath>

namespace {
// A touch this far beside a bar still takes it.
constexpr double kTouchSlack = 4;
} // namespace

double BarChartState::pixelY(double value) const
{
    if (!(m_top > 0)) return m_height;
    return m_height - value / m_top * m_height;
}

double BarChartState::centreX(int index) const
{
    if (m_values.isEmpty()) return 0;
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

QString BarChartState::joined(const char *kind, Which which) const
{
    QStringList paths;
    for (const QVariant &b : bars()) {
        const QVariantMap bar = b.toMap();
        const bool touched = bar.value(QStringLiteral("touched")).toBool();
        if ((which == Which::Touched && !touched) || (which == Which::Untouched && touched)) continue;
        const QString path = bar.value(QLatin1String(kind)).toString();
        if (!path.isEmpty()) paths.append(path);
    }
    return paths.join(QLatin1Char(' '));
}

QVariantList BarChartState::gridLines() const
{
    QVariantList out;
    for (double v : charts::stepValues({0, m_top}, m_gridStep)) out.append(QVariantMap{{"y", pixelY(v)}, {"value", v}});
    return out;
}

int BarChartState::barAt(double px) const
{
    for (int i = 0; i < m_values.size(); ++i)
        if (std::abs(px - centreX(i)) <= widthOf(i) / 2 + kTouchSlack) return i;
    return -1;
}

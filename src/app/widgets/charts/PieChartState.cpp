/*
 * Lays out a ring chart from a list of values, where each positive value takes its share of 360
 * degrees, clockwise from 12 o'clock. `scale()` shrinks hole and thickness together so the widest
 * section fits half the plot's smaller side. `sections()` builds and caches the paths and label
 * points. `sectionAt()` repeats the same angular walk to find which section a point falls in.
 */
#include "PieChartState.h"

#include "widgets/charts/ChartGeometry.h"

#include <QtMath>
#include <cmath>

namespace {
constexpr double kStartDeg = -90; // 12 o'clock
}

double PieChartState::total() const
{
    double sum = 0;
    // A negative value counts as 0.
    for (double v : m_values) sum += std::max(0.0, v);
    return sum;
}

double PieChartState::scale() const
{
    // Example: a hole of 40 and a larger radius of 60 give an outer radius of 100. A 150×200 plot
    // leaves room for 75, so k = 0.75. The gap is not scaled.
    const double outer = m_hole + std::max(m_radius, m_touchedRadius);
    const double room = std::min(m_width, m_height) / 2;
    return outer > room && outer > 0 ? room / outer : 1;
}

QVariantList PieChartState::sections() const
{
    if (m_sections) return *m_sections;
    QVariantList out;
    const double sum = total();
    // Also catches NaN.
    if (!(sum > 0)) return out;
    const double k = scale();
    const double hole = m_hole * k;
    double start = kStartDeg;
    for (int i = 0; i < m_values.size(); ++i) {
        const double v = std::max(0.0, m_values[i]);
        // A skipped value keeps its position, so "index" always matches `m_values`.
        if (!(v > 0)) continue;
        const double sweep = v / sum * 360;
        const double thickness = (i == m_touched ? m_touchedRadius : m_radius) * k;
        const double mid = qDegreesToRadians(start + sweep / 2);
        // The label point sits midway through the section's thickness, at its middle angle.
        const double labelRadius = hole + thickness / 2;
        out.append(QVariantMap{
            {"index", i},
            {"touched", i == m_touched},
            {"path", charts::ringSectionPath(centre(), hole, hole + thickness, start, sweep, m_gap)},
            {"labelX", centre().x() + labelRadius * std::cos(mid)},
            {"labelY", centre().y() + labelRadius * std::sin(mid)},
        });
        start += sweep;
    }
    m_sections = out;
    return out;
}

int PieChartState::sectionAt(double px, double py) const
{
    const double sum = total();
    if (!(sum > 0)) return -1;
    const double k = scale();
    const double dx = px - centre().x(), dy = py - centre().y();
    const double distance = std::hypot(dx, dy);
    if (distance < m_hole * k) return -1;
    // Clockwise from 12 o'clock, 0 to 360.
    double deg = qRadiansToDegrees(std::atan2(dy, dx)) - kStartDeg;
    deg = std::fmod(deg + 720, 360);
    double start = 0;
    for (int i = 0; i < m_values.size(); ++i) {
        const double sweep = std::max(0.0, m_values[i]) / sum * 360;
        // The interval is half-open, so a boundary angle belongs to the later section. The gap is
        // not tested, so a touch inside a gap picks the section around that angle.
        if (sweep > 0 && deg >= start && deg < start + sweep) {
            const double thickness = (i == m_touched ? m_touchedRadius : m_radius) * k;
            // The touched section reaches further out than the others, so the radius check uses
            // that section's own thickness.
            return distance <= m_hole * k + thickness ? i : -1;
        }
        start += sweep;
    }
    return -1;
}

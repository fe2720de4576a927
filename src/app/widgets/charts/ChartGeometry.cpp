/*
 * Geometry helpers for the charts: mapping data to plot pixels, building SVG path strings
 * (monotone curves, polylines, filled areas, rounded-top bars, ring sections), choosing grid
 * values and steps, hit-testing points, least-squares trends, and thinning labels that show the
 * same text. Coordinates are printed with two decimals.
 */
#include "ChartGeometry.h"

#include <QLineF>
#include <QtMath>
#include <algorithm>
#include <cmath>

namespace charts {

QPointF Frame::toPixel(QPointF value) const
{
    // A zero span puts every value at the middle of that axis; x range 0..10 and width 200 put 5
    // at 100.
    const double fx = x.span() != 0 ? (value.x() - x.min) / x.span() : 0.5;
    const double fy = y.span() != 0 ? (value.y() - y.min) / y.span() : 0.5;
    // y is flipped so larger values sit higher on screen.
    return {fx * width, (1.0 - fy) * height};
}

QList<QPointF> Frame::toPixels(const QList<QPointF> &values) const
{
    QList<QPointF> out;
    out.reserve(values.size());
    for (const QPointF &v : values) out.append(toPixel(v));
    return out;
}

QPointF CubicSegment::at(double t) const
{
    const double u = 1 - t;
    // Cubic Bézier in Bernstein form: t = 0 gives `from`, t = 1 gives `to`.
    return from * (u * u * u) + c1 * (3 * u * u * t) + c2 * (3 * u * t * t) + to * (t * t * t);
}

QList<CubicSegment> monotoneCubic(const QList<QPointF> &p)
{
    const qsizetype n = p.size();
    QList<CubicSegment> out;
    if (n < 2) return out;
    QList<double> slope(n - 1);
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const double dx = p[i + 1].x() - p[i].x();
        // Two points at the same x get a flat slope instead of a division by zero.
        slope[i] = dx != 0 ? (p[i + 1].y() - p[i].y()) / dx : 0;
    }
    QList<double> m(n);
    m[0] = slope[0];
    m[n - 1] = slope[n - 2];
    for (qsizetype i = 1; i + 1 < n; ++i)
        m[i] = (slope[i - 1] * slope[i] <= 0) ? 0 : (slope[i - 1] + slope[i]) / 2;
    // Fritsch-Carlson: tangents limited so no segment overshoots its ends.
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (slope[i] == 0) {
            m[i] = m[i + 1] = 0;
            continue;
        }
        const double a = m[i] / slope[i];
        const double b = m[i + 1] / slope[i];
        if (a < 0) m[i] = 0;
        if (b < 0) m[i + 1] = 0;
        const double s = a * a + b * b;
        // The tangent pair is pulled onto a circle of radius 3: slope 1 with both tangents 3 gives
        // s = 18, t ≈ 0.707, and both tangents become about 2.12.
        if (s > 9) {
            const double t = 3 / std::sqrt(s);
            m[i] = t * a * slope[i];
            m[i + 1] = t * b * slope[i];
        }
    }
    for (qsizetype i = 0; i + 1 < n; ++i) {
        // Control points sit a third of the way along x, turning each Hermite segment into Bézier
        // form.
        const double h = (p[i + 1].x() - p[i].x()) / 3;
        out.append({p[i], {p[i].x() + h, p[i].y() + m[i] * h}, {p[i + 1].x() - h, p[i + 1].y() - m[i + 1] * h},
                    p[i + 1]});
    }
    return out;
}

namespace {
QString num(double v) { return QString::number(v, 'f', 2); }
QString pt(QPointF p) { return num(p.x()) + QLatin1Char(' ') + num(p.y()); }
} // namespace

QString smoothPath(const QList<QPointF> &points)
{
    // A single point gives only a move, with no curve.
    if (points.isEmpty()) return {};
    QString d = QStringLiteral("M ") + pt(points.first());
    for (const CubicSegment &s : monotoneCubic(points))
        d += QStringLiteral(" C ") + pt(s.c1) + QLatin1Char(' ') + pt(s.c2) + QLatin1Char(' ') + pt(s.to);
    return d;
}

QString straightPath(const QList<QPointF> &points)
{
    if (points.isEmpty()) return {};
    QString d = QStringLiteral("M ") + pt(points.first());
    for (qsizetype i = 1; i < points.size(); ++i) d += QStringLiteral(" L ") + pt(points[i]);
    return d;
}

QString areaPath(const QList<QPointF> &points, double baseline)
{
    if (points.size() < 2) return {};
    // The curve is closed down to the baseline under the last point and back under the first.
    return smoothPath(points) + QStringLiteral(" L ") + pt({points.last().x(), baseline}) + QStringLiteral(" L ") +
           pt({points.first().x(), baseline}) + QStringLiteral(" Z");
}

QList<double> gridValues(Range range, int divisions)
{
    QList<double> out;
    if (divisions < 1) return out;
    // Includes both ends: 0..100 with 4 divisions gives 0, 25, 50, 75, 100.
    for (int i = 0; i <= divisions; ++i) out.append(range.min + range.span() * i / divisions);
    return out;
}

double niceStep(Range range, int divisions, double least)
{
    const double raw = divisions > 0 ? range.span() / divisions : 0;
    // A zero, negative or infinite raw step falls back to `least`.
    if (!(raw > 0) || !std::isfinite(raw)) return least;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / magnitude; // 1 to 10
    // The limits lie about halfway (by ratio) between neighbouring steps.
    const double nice = f < 1.5 ? 1 : f < 3 ? 2 : f < 7 ? 5 : 10;
    return std::max(nice * magnitude, least);
}

QList<double> stepValues(Range range, double step)
{
    QList<double> out;
    if (!(step > 0) || !(range.max >= range.min)) return out;
    const double eps = step * 1e-9;
    // The small tolerances keep a value that lands on the range's edge through rounding; 0..100
    // with step 30 gives 0, 30, 60, 90.
    for (double k = std::ceil(range.min / step - 1e-9); k * step <= range.max + eps; k += 1)
        out.append(k * step == 0 ? 0.0 : k * step);
    return out;
}

QString roundedTopBarPath(double left, double right, double top, double bottom, double radius)
{
    const double h = bottom - top, w = right - left;
    if (!(h > 0) || !(w > 0)) return {};
    // The corner radius is limited by the height and half the width, so a short bar still gets a
    // valid arc.
    const double r = std::max(0.0, std::min({radius, h, w / 2}));
    const QString arc = QStringLiteral(" A ") + num(r) + QLatin1Char(' ') + num(r) + QStringLiteral(" 0 0 1 ");
    return QStringLiteral("M ") + pt({left, bottom}) + QStringLiteral(" L ") + pt({left, top + r}) + arc +
           pt({left + r, top}) + QStringLiteral(" L ") + pt({right - r, top}) + arc + pt({right, top + r}) +
           QStringLiteral(" L ") + pt({right, bottom}) + QStringLiteral(" Z");
}

QString ringSectionPath(QPointF centre, double inner, double outer, double startDeg, double sweepDeg, double gap)
{
    if (!(outer > inner) || !(sweepDeg > 0)) return {};
    const auto at = [centre](double r, double deg) {
        const double a = qDegreesToRadians(deg);
        return QPointF(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
    };
    const auto arc = [](double r, bool large, bool clockwise, QPointF to) {
        return QStringLiteral(" A ") + num(r) + QLatin1Char(' ') + num(r) + QStringLiteral(" 0 ") +
               QLatin1Char(large ? '1' : '0') + QLatin1Char(' ') + QLatin1Char(clockwise ? '1' : '0') +
               QLatin1Char(' ') + pt(to);
    };
    // A full ring is drawn as two half arcs, since an SVG arc whose ends coincide draws nothing.
    if (sweepDeg >= 360 - 1e-9) {
        // A whole ring has no neighbour to stand apart from; the hole is left
        // out by the odd-even fill.
        QString d = QStringLiteral("M ") + pt(at(outer, 0)) + arc(outer, true, true, at(outer, 180)) +
                    arc(outer, true, true, at(outer, 360)) + QStringLiteral(" Z");
        if (inner > 0)
            d += QStringLiteral(" M ") + pt(at(inner, 0)) + arc(inner, true, false, at(inner, 180)) +
                 arc(inner, true, false, at(inner, 360)) + QStringLiteral(" Z");
        return d;
    }
    // The angle that half the gap takes at a radius.
    const auto halfGap = [gap](double r) { return qRadiansToDegrees(std::asin(std::min(1.0, gap / 2 / r))); };
    const double outerTrim = gap > 0 ? halfGap(outer) : 0;
    const double outerSpan = sweepDeg - 2 * outerTrim;
    // A gap that eats the whole outer sweep leaves nothing to draw.
    if (!(outerSpan > 0)) return {};
    QString d = QStringLiteral("M ") + pt(at(outer, startDeg + outerTrim)) +
                arc(outer, outerSpan > 180, true, at(outer, startDeg + sweepDeg - outerTrim));
    const double innerTrim = gap > 0 && inner > 0 ? halfGap(inner) : 0;
    const double innerSpan = sweepDeg - 2 * innerTrim;
    // The inner arc runs back counter-clockwise to close the section; large-arc is set above 180°.
    if (inner > 0 && innerSpan > 0)
        d += QStringLiteral(" L ") + pt(at(inner, startDeg + sweepDeg - innerTrim)) +
             arc(inner, innerSpan > 180, false, at(inner, startDeg + innerTrim));
    else
        d += QStringLiteral(" L ") + pt(at(inner, startDeg + sweepDeg / 2)); // the edges meet before the hole
    return d + QStringLiteral(" Z");
}

int nearestPoint(const QList<QPointF> &points, QPointF touch, double radius)
{
    int best = -1;
    double bestDistance = radius;
    for (int i = 0; i < points.size(); ++i) {
        const double d = QLineF(points[i], touch).length();
        // With <=, a later point at the same distance wins; -1 when none lies within the radius.
        if (d <= bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

QList<double> trendLine(const QList<double> &y)
{
    QList<QPointF> points;
    points.reserve(y.size());
    // Indexes serve as x.
    for (qsizetype i = 0; i < y.size(); ++i) points.append({double(i), y[i]});
    return trendLine(points);
}

QList<double> trendLine(const QList<QPointF> &p)
{
    const qsizetype n = p.size();
    if (n < 2) return {};
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (const QPointF &q : p) {
        sx += q.x();
        sy += q.y();
        sxy += q.x() * q.y();
        sxx += q.x() * q.x();
    }
    // Least squares: (0,1), (1,3), (2,5) give slope 2 and intercept 1, and the output is the
    // fitted y at each x.
    const double denominator = n * sxx - sx * sx;
    // Every point at one x: a vertical run has no least-squares slope.
    if (std::abs(denominator) <= 1e-9 * std::max(1.0, n * sxx)) return {};
    const double slope = (n * sxy - sx * sy) / denominator;
    const double intercept = (sy - slope * sx) / n;
    QList<double> out;
    out.reserve(n);
    for (const QPointF &q : p) out.append(intercept + slope * q.x());
    return out;
}

QList<bool> distinctLabels(const QList<double> &values, const QList<double> &shown)
{
    QList<bool> keep(values.size(), true);
    for (qsizetype start = 0; start < values.size();) {
        qsizetype end = start + 1;
        while (end < values.size() && end < shown.size() && shown[end] == shown[start]) ++end;
        qsizetype best = start;
        for (qsizetype i = start; i < end; ++i) {
            keep[i] = false;
            // A tie (within rounding noise) keeps the lower line.
            if (std::abs(values[i] - shown[i]) < std::abs(values[best] - shown[best]) - 1e-9) best = i;
        }
        keep[best] = true;
        start = end;
    }
    return keep;
}

} // namespace charts

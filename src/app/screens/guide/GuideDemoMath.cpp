/*
 * Pure functions that turn a loop time t in 0..1 into what the guide's demos draw: counts,
 * offsets, bar layouts and chart points. Most of them first map t into a sub-window of the loop
 * with seg, then pass it through a Bézier easing. The only state is the held t, kept in a
 * file-level variable that every instance shares. The *Value methods wrap the C++ results as
 * QVariant lists and maps for QML.
 */
#include "screens/guide/GuideDemoMath.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace {
// Shared by every instance and written only by the static setHeldT; the default -1 is below 0, so
// the demos run unless a caller holds them.
qreal g_heldT = -1;

// y of the cubic Bézier from (0,0) to (1,1) with control points (x1,y1), (x2,y2) at x.
qreal bezier(qreal x1, qreal y1, qreal x2, qreal y2, qreal x)
{
    // Pinning the ends returns exactly 0 and 1 there and keeps the bisection inside 0..1.
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    // One coordinate of the curve at parameter s; the fixed endpoints 0 and 1 are folded in, so
    // only the two control values vary.
    const auto at = [](qreal a, qreal b, qreal s) { return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s; };
    qreal lo = 0, hi = 1, s = x;
    // 60 halvings narrow the interval far below qreal resolution; the y at the last midpoint is
    // the result.
    for (int i = 0; i < 60; ++i) { // bisection: x(s) is monotonic
        s = (lo + hi) / 2;
        if (at(x1, x2, s) < x) lo = s;
        else hi = s;
    }
    return at(y1, y2, s);
}

// One height fraction per chart point, at x = width*i/6.
constexpr std::array<qreal, 7> kChartY = {0.55, 0.62, 0.45, 0.5, 0.32, 0.4, 0.22};
constexpr std::array<qreal, 12> kBarWidths = {3, 1.5, 2.5, 1, 4, 1.5, 2, 3, 1, 2.5, 1.5, 3.5};
} // namespace

void GuideDemoMath::setHeldT(qreal t) { g_heldT = t; }
qreal GuideDemoMath::heldT() const { return g_heldT; }

qreal GuideDemoMath::seg(qreal t, qreal a, qreal b) { return std::clamp((t - a) / (b - a), 0.0, 1.0); }
qreal GuideDemoMath::easeOut(qreal x) { return bezier(0, 0, 0.58, 1, x); }
qreal GuideDemoMath::easeInOut(qreal x) { return bezier(0.42, 0, 0.58, 1, x); }
// A tent shape: t=0.25 gives 2-0.5=1.5, so portionKcal gives 315.
qreal GuideDemoMath::portionFactor(qreal t) { return 2 - std::abs(2 * t - 1); }
int GuideDemoMath::portionKcal(qreal t) { return int(std::lround(210 * portionFactor(t))); }

int GuideDemoMath::photoCount(qreal t)
{
    // Zero for the first half, then counts up to 420 between t=0.5 and 0.78 and stays at 420 after
    // that.
    return t < 0.5 ? 0 : int(std::lround(420 * easeOut(seg(t, 0.5, 0.78))));
}

// Slides from 17 to 77 over the first half of the loop and rests at 77 after.
qreal GuideDemoMath::scanLineTop(qreal t) { return 17 + 60 * seg(t, 0, 0.5); }

QString GuideDemoMath::stepsText(qreal t)
{
    return QLocale().toString(qlonglong(std::lround(8243 * easeOut(seg(t, 0.70, 0.96)))));
}

QVariantList GuideDemoMath::barcodeBars(qreal width)
{
    QVariantList bars;
    qreal x = 0;
    // Widths cycle through the pattern with a gap of 2 after each one, and only even indices
    // become bars. For width 10: bar at 0 (w 3), skip 1.5 at 5, bar at 8.5 (w 2.5), stop at 13, so
    // the last bar can extend past width.
    for (int i = 0; x < width; ++i) {
        const qreal w = kBarWidths[i % kBarWidths.size()];
        if (i % 2 == 0) bars.append(QVariantMap{{QStringLiteral("x"), x}, {QStringLiteral("w"), w}});
        x += w + 2;
    }
    return bars;
}

qreal GuideDemoMath::chartProgress(qreal t) { return easeInOut(seg(t, 0, 0.85)); }

QList<QPointF> GuideDemoMath::chartLine(qreal p, qreal width, qreal height)
{
    const auto point = [&](int i) { return QPointF(width * i / 6.0, height * kChartY[i]); };
    // p=0.5 gives a=3, b=3: points 0..3 with no partial segment. p=0.55 gives a=3.3, which adds a
    // point 30% of the way from point 3 to point 4. p=1 gives all seven points.
    const qreal a = 6 * p;
    const int b = int(std::floor(a));
    QList<QPointF> line;
    for (int i = 0; i <= std::min(b, 6); ++i) line.append(point(i));
    if (a - b > 0 && b + 1 <= 6) line.append(point(b) + (point(b + 1) - point(b)) * (a - b));
    return line;
}

QVariantList GuideDemoMath::chartLineValue(qreal p, qreal width, qreal height)
{
    QVariantList out;
    for (const QPointF &pt : chartLine(p, width, height)) out.append(pt);
    return out;
}

GuideDemoMath::Float GuideDemoMath::reactionFloat(int i, qreal t)
{
    // Index i starts 0.16 later than i-1 and floats for half a loop; i=1 runs from 0.28 to 0.78
    // with dx 0, i=0 has dx -30. Inside the window dy rises from 24 to -32, scale peaks at 1.4 at
    // mid-window, and opacity stays 1 until q=0.2 before falling to 0.2.
    const qreal s = 0.12 + 0.16 * i;
    const qreal q = seg(t, s, s + 0.5);
    return {q > 0 && q < 1, 30.0 * (i - 1), 24 - 56 * easeOut(q), 0.6 + 0.8 * std::sin(M_PI * q), std::min(1.0, 1.2 - q)};
}

QVariantMap GuideDemoMath::reactionFloatValue(int i, qreal t)
{
    const Float f = reactionFloat(i, t);
    return {{QStringLiteral("visible"), f.visible}, {QStringLiteral("dx"), f.dx}, {QStringLiteral("dy"), f.dy},
            {QStringLiteral("scale"), f.scale}, {QStringLiteral("opacity"), f.opacity}};
}

#pragma once

#include <QList>
#include <QPointF>
#include <QString>

// Geometry of the chart kit, in pixels of the plot area (origin top-left,
// y downwards). The QML side only draws what these give.
namespace charts {

struct Range {
    double min = 0;
    double max = 1;
    double span() const { return max - min; }
};

// The plot area and the value ranges it shows.
struct Frame {
    Range x;
    Range y;
    double width = 0;
    double height = 0;

    QPointF toPixel(QPointF value) const;
    QList<QPointF> toPixels(const QList<QPointF> &values) const;
};

struct CubicSegment {
    QPointF from, c1, c2, to;
    QPointF at(double t) const;
};

// A smooth curve through points whose x grows: monotone cubic interpolation
// (Fritsch-Carlson), so between two points the curve never leaves their
// vertical range and a flat run stays flat.
QList<CubicSegment> monotoneCubic(const QList<QPointF> &points);

// SVG path texts for Shapes' PathSvg.
QString smoothPath(const QList<QPointF> &points);
QString straightPath(const QList<QPointF> &points);
// The smooth curve closed down to `baseline`, for a filled area under it.
QString areaPath(const QList<QPointF> &points, double baseline);

// `divisions` + 1 evenly spaced values from min to max.
QList<double> gridValues(Range range, int divisions);

// A grid step of 1, 2 or 5 times a power of ten, the nearest to a
// `divisions`-th of the range, and at least `least`: lines at its
// multiples read as even labels ("68", "70", "72"), where a fifth of any range
// would not ("67", "69", "71", "74").
double niceStep(Range range, int divisions, double least = 0);

// The multiples of `step` within the range, from the lowest up; none for a
// step of 0 or less (a zero step would never reach the top).
QList<double> stepValues(Range range, double step);

// A bar from `bottom` up to `top` (pixels, y downwards) whose two top corners
// are rounded with `radius` (less when the bar is lower or narrower); empty
// for a bar of no height.
QString roundedTopBarPath(double left, double right, double top, double bottom, double radius);

// A ring section around `centre` between the radii `inner` and `outer`, from
// `startDeg` clockwise over `sweepDeg` (0 degrees at 3 o'clock, y downwards).
// Each straight edge moves in by half of `gap`, so neighbours stand `gap`
// pixels apart at every radius; empty when nothing is left to draw.
QString ringSectionPath(QPointF centre, double inner, double outer, double startDeg, double sweepDeg, double gap);

// The index of the point nearest to `touch` within `radius`, else -1.
int nearestPoint(const QList<QPointF> &points, QPointF touch, double radius);

// Least-squares line of y on x = 0 … n-1, one value per index; empty below two values.
QList<double> trendLine(const QList<double> &values);
// Least-squares line of y on x through the points, one value per point; empty
// below two points or when they all share one x (no slope to find).
QList<double> trendLine(const QList<QPointF> &points);

// Which axis values keep their label, given the number each label would show
// (`shown`, one per value, e.g. the value rounded): of neighbours that would
// show the same number, only the one nearest to it keeps its label, so no
// label is written twice and none sits far from its line.
QList<bool> distinctLabels(const QList<double> &values, const QList<double> &shown);

} // namespace charts

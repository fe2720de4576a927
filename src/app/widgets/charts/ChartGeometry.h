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

// The index of the point nearest to `touch` within `radius`, else -1.
int nearestPoint(const QList<QPointF> &points, QPointF touch, double radius);

// Least-squares line of y on x = 0 … n-1, one value per index; empty below two values.
QList<double> trendLine(const QList<double> &values);

} // namespace charts

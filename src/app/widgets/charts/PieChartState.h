#pragma once

#include "widgets/charts/ChartState.h"

#include <QtQml/qqmlregistration.h>
#include <QPointF>
#include <QVariantList>

#include <optional>

// The logic of PieChart.qml: a ring of sections around a centre hole, each
// as wide as its share of the values, starting at 12 o'clock and going
// clockwise, `gap` pixels apart. A section is `radius` thick (the touched one
// `touchedRadius`), scaled down together when the plot is too small for the
// whole ring.
class PieChartState : public ChartState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double plotWidth MEMBER m_width WRITE setPlotWidth NOTIFY geometryChanged)
    Q_PROPERTY(double plotHeight MEMBER m_height WRITE setPlotHeight NOTIFY geometryChanged)
    Q_PROPERTY(QList<double> values MEMBER m_values WRITE setValues NOTIFY geometryChanged)
    Q_PROPERTY(int touchedIndex MEMBER m_touched WRITE setTouchedIndex NOTIFY geometryChanged)
    Q_PROPERTY(double radius MEMBER m_radius WRITE setRadius NOTIFY geometryChanged)
    Q_PROPERTY(double touchedRadius MEMBER m_touchedRadius WRITE setTouchedRadius NOTIFY geometryChanged)
    Q_PROPERTY(double holeRadius MEMBER m_hole WRITE setHoleRadius NOTIFY geometryChanged)
    Q_PROPERTY(double gap MEMBER m_gap WRITE setGap NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList sections READ sections NOTIFY geometryChanged)
public:
    explicit PieChartState(QObject *parent = nullptr) : ChartState(parent) {}

    void setPlotWidth(double v) { change(m_width, v); }
    void setPlotHeight(double v) { change(m_height, v); }
    void setValues(const QList<double> &v) { change(m_values, v); }
    void setTouchedIndex(int v) { change(m_touched, v); }
    void setRadius(double v) { change(m_radius, v); }
    void setTouchedRadius(double v) { change(m_touchedRadius, v); }
    void setHoleRadius(double v) { change(m_hole, v); }
    void setGap(double v) { change(m_gap, v); }

    // [{index, touched, path, labelX, labelY}] for the values above 0, in
    // pixels of the plot; the label point lies halfway across the section.
    QVariantList sections() const;
    // The section under (px, py), else -1.
    Q_INVOKABLE int sectionAt(double px, double py) const;

private:
    void invalidate() override { m_sections.reset(); }
    QPointF centre() const { return {m_width / 2, m_height / 2}; }
    double scale() const;
    double total() const;

    double m_width = 0, m_height = 0;
    QList<double> m_values;
    int m_touched = -1;
    double m_radius = 50, m_touchedRadius = 60, m_hole = 40, m_gap = 2;
    mutable std::optional<QVariantList> m_sections; // made once per change
};

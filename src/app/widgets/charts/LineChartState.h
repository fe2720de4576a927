#pragma once

#include "widgets/charts/ChartGeometry.h"

#include "widgets/charts/ChartState.h"

#include "utils/KeyedMapModel.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

// The logic of LineChart.qml: value ranges and series in, pixel paths out.
//
// A series is a map: "points" [{x, y}] plus whatever style the view reads
// ("color", "width", "dash", "dots", "area", "smooth" …); `shapes` gives the
// same maps with "line" and "area" (SVG paths) and "dotPoints" [{x, y}] in
// plot pixels added.
class LineChartState : public ChartState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double plotWidth READ plotWidth WRITE setPlotWidth NOTIFY geometryChanged)
    Q_PROPERTY(double plotHeight READ plotHeight WRITE setPlotHeight NOTIFY geometryChanged)
    Q_PROPERTY(double xMin MEMBER m_xMin WRITE setXMin NOTIFY geometryChanged)
    Q_PROPERTY(double xMax MEMBER m_xMax WRITE setXMax NOTIFY geometryChanged)
    Q_PROPERTY(double yMin MEMBER m_yMin WRITE setYMin NOTIFY geometryChanged)
    Q_PROPERTY(double yMax MEMBER m_yMax WRITE setYMax NOTIFY geometryChanged)
    Q_PROPERTY(int gridDivisions MEMBER m_gridDivisions WRITE setGridDivisions NOTIFY geometryChanged)
    // Above 0: grid lines at the multiples of this value instead of divisions.
    Q_PROPERTY(double gridStep MEMBER m_gridStep WRITE setGridStep NOTIFY geometryChanged)
    // Grid labels of thousands as "K" (see compactValue).
    Q_PROPERTY(bool compactValues MEMBER m_compactValues WRITE setCompactValues NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList series READ series WRITE setSeries NOTIFY geometryChanged)
    // [{x, text}] in values of x.
    Q_PROPERTY(QVariantList xLabels READ xLabels WRITE setXLabels NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList shapes READ shapes NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList gridLines READ gridLines NOTIFY geometryChanged)
    // What the view repeats, as rows updated in place: `gridLines`, the
    // bottom labels [{x (pixels), text}] and `shapes` without their dots.
    Q_PROPERTY(KeyedMapModel *gridRows READ gridRows CONSTANT)
    Q_PROPERTY(KeyedMapModel *labelRows READ labelRows CONSTANT)
    Q_PROPERTY(KeyedMapModel *shapeRows READ shapeRows CONSTANT)
public:
    explicit LineChartState(QObject *parent = nullptr) : ChartState(parent) {}

    double plotWidth() const { return m_frame.width; }
    double plotHeight() const { return m_frame.height; }
    void setPlotWidth(double w) { change(m_frame.width, w); }
    void setPlotHeight(double h) { change(m_frame.height, h); }
    void setXMin(double v) { change(m_xMin, v); }
    void setXMax(double v) { change(m_xMax, v); }
    void setYMin(double v) { change(m_yMin, v); }
    void setYMax(double v) { change(m_yMax, v); }
    void setGridDivisions(int v);
    void setGridStep(double v) { change(m_gridStep, v); }
    void setCompactValues(bool v) { change(m_compactValues, v); }
    QVariantList series() const { return m_series; }
    void setSeries(const QVariantList &series);
    QVariantList xLabels() const { return m_xLabels; }
    void setXLabels(const QVariantList &labels) { change(m_xLabels, labels); }

    QVariantList shapes() const;
    // [{y (pixels), value, label}] from yMin upwards. A label is empty where a
    // neighbouring line already reads the same number.
    QVariantList gridLines() const;
    KeyedMapModel *gridRows() const { return m_gridRows.get(); }
    KeyedMapModel *labelRows() const { return m_labelRows.get(); }
    KeyedMapModel *shapeRows() const { return m_shapeRows.get(); }
    // The dots of shape `index` [{x, y}] as rows; the model stays the shape's while the chart lives.
    Q_INVOKABLE KeyedMapModel *dotRows(int index) const;

    Q_INVOKABLE double pixelX(double x) const { return frame().toPixel({x, 0}).x(); }
    Q_INVOKABLE double pixelY(double y) const { return frame().toPixel({0, y}).y(); }
    // The point of series `index` near (px, py): {index, x, y} in pixels, or {index: -1}.
    Q_INVOKABLE QVariantMap hitTest(int index, double px, double py, double radius) const;
    // A grid value for a narrow axis: thousands as "K" with one decimal at most (13500 → "13.5K").
    Q_INVOKABLE static QString compactValue(double value);

private:
    void invalidate() override
    {
        m_shapes.reset();
        m_gridLines.reset();
    }
    void syncRows() override;
    charts::Frame frame() const;
    QList<QPointF> pixelsOf(const QVariantMap &series) const;

    charts::Frame m_frame;
    double m_xMin = 0, m_xMax = 1, m_yMin = 0, m_yMax = 1;
    int m_gridDivisions = 5;
    double m_gridStep = 0;
    bool m_compactValues = false;
    QVariantList m_series, m_xLabels;
    // Every series' shape and every grid row read these: made once per change.
    mutable std::optional<QVariantList> m_shapes, m_gridLines;
    std::unique_ptr<KeyedMapModel> m_gridRows = std::make_unique<KeyedMapModel>(),
                                   m_labelRows = std::make_unique<KeyedMapModel>(),
                                   m_shapeRows = std::make_unique<KeyedMapModel>();
    mutable std::vector<std::unique_ptr<KeyedMapModel>> m_dotRows;
};

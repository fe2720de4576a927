#pragma once

#include "widgets/charts/ChartGeometry.h"

#include "widgets/charts/ChartState.h"

#include "utils/KeyedMapModel.h"

#include <QtQml/qqmlregistration.h>
#include <QVariantList>

#include <memory>
#include <optional>

// The logic of BarChart.qml: one bar per value, spread evenly over the plot
// (bar k centred in the k-th of equal slots), each from 0 up to its value on
// a scale from 0 to `top`, with a background bar to `backgroundTop` behind it.
// The touched bar is wider. Grid lines stand at the multiples of `gridStep`.
class BarChartState : public ChartState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double plotWidth MEMBER m_width WRITE setPlotWidth NOTIFY geometryChanged)
    Q_PROPERTY(double plotHeight MEMBER m_height WRITE setPlotHeight NOTIFY geometryChanged)
    Q_PROPERTY(QList<double> values MEMBER m_values WRITE setValues NOTIFY geometryChanged)
    Q_PROPERTY(double top MEMBER m_top WRITE setTop NOTIFY geometryChanged)
    Q_PROPERTY(double backgroundTop MEMBER m_backgroundTop WRITE setBackgroundTop NOTIFY geometryChanged)
    Q_PROPERTY(double gridStep MEMBER m_gridStep WRITE setGridStep NOTIFY geometryChanged)
    Q_PROPERTY(int touchedIndex MEMBER m_touched WRITE setTouchedIndex NOTIFY geometryChanged)
    Q_PROPERTY(double barWidth MEMBER m_barWidth WRITE setBarWidth NOTIFY geometryChanged)
    Q_PROPERTY(double touchedBarWidth MEMBER m_touchedBarWidth WRITE setTouchedBarWidth NOTIFY geometryChanged)
    Q_PROPERTY(double cornerRadius MEMBER m_radius WRITE setCornerRadius NOTIFY geometryChanged)
    Q_PROPERTY(QVariantList bars READ bars NOTIFY geometryChanged)
    // The same bars as three paths, so a whole chart is three shapes however
    // many days it shows: the background bars, the bars, the touched bar.
    // Told with the rows, once a change has settled: the view sets several
    // inputs in a row and each would have it read all the paths again.
    Q_PROPERTY(QString backgroundsPath READ backgroundsPath NOTIFY drawn)
    Q_PROPERTY(QString barsPath READ barsPath NOTIFY drawn)
    Q_PROPERTY(QString touchedBarPath READ touchedBarPath NOTIFY drawn)
    Q_PROPERTY(QVariantList gridLines READ gridLines NOTIFY geometryChanged)
    // [{index, text}]: a label under bar `index`.
    Q_PROPERTY(QVariantList xLabels MEMBER m_xLabels WRITE setXLabels NOTIFY geometryChanged)
    // The touched bar as in `bars`, empty for none.
    Q_PROPERTY(QVariantMap touchedBar READ touchedBar NOTIFY drawn)
    // What the view repeats, as rows updated in place: `gridLines`, and the
    // labels [{x (the bar's centre, 0 past the last bar), text}].
    Q_PROPERTY(KeyedMapModel *gridRows READ gridRows CONSTANT)
    Q_PROPERTY(KeyedMapModel *labelRows READ labelRows CONSTANT)
public:
    explicit BarChartState(QObject *parent = nullptr) : ChartState(parent) {}

    void setPlotWidth(double v) { change(m_width, v); }
    void setPlotHeight(double v) { change(m_height, v); }
    void setValues(const QList<double> &v) { change(m_values, v); }
    void setTop(double v) { change(m_top, v); }
    void setBackgroundTop(double v) { change(m_backgroundTop, v); }
    void setGridStep(double v) { change(m_gridStep, v); }
    void setTouchedIndex(int v) { change(m_touched, v); }
    void setBarWidth(double v) { change(m_barWidth, v); }
    void setTouchedBarWidth(double v) { change(m_touchedBarWidth, v); }
    void setCornerRadius(double v) { change(m_radius, v); }
    void setXLabels(const QVariantList &v) { change(m_xLabels, v); }

    // [{index, centre, width, top, touched, path, backgroundPath}], pixels of the plot.
    QVariantList bars() const;
    // [{y, value}] from 0 upwards.
    QVariantList gridLines() const;
    QVariantMap touchedBar() const;
    KeyedMapModel *gridRows() const { return m_gridRows.get(); }
    KeyedMapModel *labelRows() const { return m_labelRows.get(); }
    QString backgroundsPath() const { return paths().backgrounds; }
    QString barsPath() const { return paths().bars; }
    QString touchedBarPath() const { return paths().touched; }

    // The centre of bar `index`.
    Q_INVOKABLE double centreX(int index) const;
    // The bar under a touch at x (within a few pixels of its sides), else -1.
    Q_INVOKABLE int barAt(double px) const;
    Q_INVOKABLE double pixelY(double value) const;

signals:
    // The paths and the touched bar follow the inputs.
    void drawn();

private:
    struct Paths {
        QString backgrounds, bars, touched;
    };
    void invalidate() override
    {
        m_bars.reset();
        m_paths.reset();
        m_gridLines.reset();
    }
    void syncRows() override;
    const Paths &paths() const;
    double widthOf(int index) const { return index == m_touched ? m_touchedBarWidth : m_barWidth; }

    double m_width = 0, m_height = 0;
    QList<double> m_values;
    QVariantList m_xLabels;
    double m_top = 1, m_backgroundTop = 0, m_gridStep = 0;
    int m_touched = -1;
    double m_barWidth = 14, m_touchedBarWidth = 18, m_radius = 6;
    // Every label, the tooltip and the shapes read these, several times per
    // change of the inputs: each is made once per change.
    mutable std::optional<QVariantList> m_bars;
    mutable std::optional<Paths> m_paths;
    mutable std::optional<QVariantList> m_gridLines;
    std::unique_ptr<KeyedMapModel> m_gridRows = std::make_unique<KeyedMapModel>(),
                                   m_labelRows = std::make_unique<KeyedMapModel>();
};

#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

// What the scene graph's plain items cannot draw: additive glows, strokes
// with angular gradients, a photo filling a rounded frame.

// The dark background of the widgets: a vertical gradient with a radial glow
// from the middle of the top edge, added to it (plus-lighter blending).
class DarkBackground : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor glow MEMBER m_glow NOTIFY glowChanged)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY radiusChanged)
public:
    explicit DarkBackground(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
    static void paintBackground(QPainter *painter, const QRectF &rect, const QColor &glow, double radius);
signals:
    void glowChanged();
    void radiusChanged();
private:
    QColor m_glow = Qt::transparent;
    double m_radius = 0;
};

// A ring over its track: the arc from the top, clockwise, to the fraction
// progress of the circle (never less than a trace), in an angular gradient,
// with a soft glow (drawn inside the item: give it glowRadius of margin
// around the ring). span below 1 leaves a gap at the bottom (a gauge).
class RingArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(double progress MEMBER m_progress NOTIFY progressChanged)
    Q_PROPERTY(QColor startColor MEMBER m_start NOTIFY startColorChanged)
    Q_PROPERTY(QColor endColor MEMBER m_end NOTIFY endColorChanged)
    Q_PROPERTY(QColor trackColor MEMBER m_track NOTIFY trackColorChanged)
    Q_PROPERTY(double lineWidth MEMBER m_lineWidth NOTIFY lineWidthChanged)
    Q_PROPERTY(bool flatTrackEnds MEMBER m_flatTrackEnds NOTIFY flatTrackEndsChanged)
    Q_PROPERTY(QColor glowColor MEMBER m_glow NOTIFY glowColorChanged)
    Q_PROPERTY(double glowRadius MEMBER m_glowRadius NOTIFY glowRadiusChanged)
    Q_PROPERTY(bool innerEdge MEMBER m_innerEdge NOTIFY innerEdgeChanged)
    Q_PROPERTY(double span MEMBER m_span NOTIFY spanChanged)
public:
    explicit RingArc(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
signals:
    void progressChanged();
    void startColorChanged();
    void endColorChanged();
    void trackColorChanged();
    void lineWidthChanged();
    void flatTrackEndsChanged();
    void glowColorChanged();
    void glowRadiusChanged();
    void innerEdgeChanged();
    void spanChanged();
private:
    double m_progress = 0;
    QColor m_start = Qt::white, m_end = Qt::white, m_track = Qt::transparent, m_glow = Qt::transparent;
    double m_lineWidth = 10, m_glowRadius = 0, m_span = 1;
    bool m_flatTrackEnds = true, m_innerEdge = false;
};

// A picture filling the item while keeping its aspect ratio, cropped at the
// edges and at the rounded corners.
class PhotoFill : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant image READ image WRITE setImage NOTIFY imageChanged)
    Q_PROPERTY(double radius MEMBER m_radius NOTIFY radiusChanged)
public:
    explicit PhotoFill(QQuickItem *parent = nullptr);
    void paint(QPainter *painter) override;
    QVariant image() const { return QVariant(m_image); }
    void setImage(const QVariant &image);
signals:
    void imageChanged();
    void radiusChanged();
private:
    QImage m_image;
    double m_radius = 0;
};

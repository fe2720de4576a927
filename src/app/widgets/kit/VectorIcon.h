#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPen>
#include <QQuickPaintedItem>
#include <QStringView>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A line or logo icon drawn from SVG path data on a 24-point grid, scaled to
// the item. Each part is a map: "d" (the path data), "stroke" and/or "fill"
// (colours), "width" (the stroke width; given, lines end flat, else 1.8
// with round ends). Drawn with the painter, so the view needs no shapes
// module to show a sign-in page.
class VectorIcon : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantList parts READ parts WRITE setParts NOTIFY partsChanged)
public:
    explicit VectorIcon(QQuickItem *parent = nullptr);

    QVariantList parts() const { return m_parts; }
    void setParts(const QVariantList &parts);
    void paint(QPainter *painter) override;

    // Absolute M, L, C, A and Z commands, numbers separated by spaces or
    // commas. Returns an empty path for data it cannot read.
    static QPainterPath parsePath(QStringView data);

signals:
    void partsChanged();

private:
    struct Part {
        QPainterPath path;
        QColor fill;
        QPen pen; // no pen: not stroked
    };
    QVariantList m_parts;
    QList<Part> m_drawn; // read from m_parts once, drawn at every paint
};

#pragma once

#include <QPainterPath>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// The meal camera's framing guide: four rounded corner brackets of a 4:5
// frame (0.8 of the width wide, 1.2 times as high), 50 above the centre,
// in white, drawn over the whole camera area. It holds no state.
class GuidingOverlayPainter : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
public:
    static constexpr qreal kStrokeWidth = 4;
    static constexpr qreal kCornerRadius = 15;

    explicit GuidingOverlayPainter(QQuickItem *parent = nullptr);

    // The four brackets, one subpath each, for an area of `size`.
    static QPainterPath guidePath(const QSizeF &size);

    void paint(QPainter *painter) override;
};

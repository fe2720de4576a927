/*
 * Draws four white rounded corner brackets over the item, rebuilt from the item's current width
 * and height on every paint. The geometry depends only on size, so resizes trigger a repaint.
 */
#include "screens/camera/GuidingOverlayPainter.h"

#include <QPainter>
#include <QPen>

GuidingOverlayPainter::GuidingOverlayPainter(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    // Without these connections, a resized item would keep the brackets it drew for its old size.
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

QPainterPath GuidingOverlayPainter::guidePath(const QSizeF &size)
{
    const qreal W = size.width(), H = size.height();
    const qreal w = 0.8 * W;
    const qreal x0 = (W - w) / 2, x1 = x0 + w;
    const qreal h = 1.2 * w;
    // For W=400 and H=800: w=320, x0=40, x1=360, h=384, y0=(800-384)/2-50=158, y1=542 and a=64.
    // Each bracket arm is 64 long, and its last 15 at the corner curve.
    const qreal y0 = (H - h) / 2 - 50, y1 = y0 + h;
    const qreal a = 0.2 * w;
    const qreal r = kCornerRadius;

    QPainterPath path;
    // Each bracket: along one edge, round the corner, along the other.
    const auto bracket = [&path](QPointF from, QPointF beforeCorner, QPointF corner, QPointF afterCorner, QPointF to) {
        path.moveTo(from);
        path.lineTo(beforeCorner);
        path.quadTo(corner, afterCorner);
        path.lineTo(to);
    };
    bracket({x0 + a, y0}, {x0 + r, y0}, {x0, y0}, {x0, y0 + r}, {x0, y0 + a});
    bracket({x0, y1 - a}, {x0, y1 - r}, {x0, y1}, {x0 + r, y1}, {x0 + a, y1});
    bracket({x1 - a, y0}, {x1 - r, y0}, {x1, y0}, {x1, y0 + r}, {x1, y0 + a});
    bracket({x1, y1 - a}, {x1, y1 - r}, {x1, y1}, {x1 - r, y1}, {x1 - a, y1});
    return path;
}

void GuidingOverlayPainter::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Qt::white, kStrokeWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(guidePath(QSizeF(width(), height())));
}

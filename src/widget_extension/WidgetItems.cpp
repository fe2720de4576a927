/*
 * Three painted items drawn with QPainter into the item's texture; each constructor links every
 * property's change signal to update, so any write repaints. DarkBackground lays down a vertical
 * gradient and adds a radial glow, and its static paintBackground can draw the same on another
 * painter. RingArc strokes its track, a stacked glow and a gradient arc along one shared path
 * routine. PhotoFill scales a picture to cover the item and crops it to rounded corners.
 */
#include "WidgetItems.h"

#include "WidgetPalette.h"

#include <QConicalGradient>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace {
void clipRounded(QPainter *painter, const QRectF &rect, double radius)
{
    // A radius of 0 or less sets no clip, which leaves square corners.
    if (radius <= 0) return;
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter->setClipPath(path);
}
} // namespace

DarkBackground::DarkBackground(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &DarkBackground::glowChanged, this, &QQuickItem::update);
    connect(this, &DarkBackground::radiusChanged, this, &QQuickItem::update);
}

void DarkBackground::paintBackground(QPainter *painter, const QRectF &rect, const QColor &glow, double radius)
{
    // Saved and restored because the clip and the Plus mode would otherwise stay on a caller's
    // painter.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    clipRounded(painter, rect, radius);
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, WidgetPalette::backgroundTop());
    fill.setColorAt(1, WidgetPalette::backgroundBottom());
    painter->fillRect(rect, fill);
    QRadialGradient light(QPointF(rect.center().x(), rect.top()), 240);
    light.setColorAt(0, glow);
    // The glow fades to its own colour at zero alpha, so its edge does not darken toward black.
    QColor clear = glow;
    clear.setAlpha(0);
    light.setColorAt(1, clear);
    // Plus adds each channel to what lies beneath, so the glow only brightens the gradient; a
    // transparent glow adds nothing.
    painter->setCompositionMode(QPainter::CompositionMode_Plus);
    painter->fillRect(rect, light);
    painter->restore();
}

void DarkBackground::paint(QPainter *painter)
{
    paintBackground(painter, QRectF(0, 0, width(), height()), m_glow, m_radius);
}

RingArc::RingArc(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &RingArc::progressChanged, this, &QQuickItem::update);
    connect(this, &RingArc::startColorChanged, this, &QQuickItem::update);
    connect(this, &RingArc::endColorChanged, this, &QQuickItem::update);
    connect(this, &RingArc::trackColorChanged, this, &QQuickItem::update);
    connect(this, &RingArc::lineWidthChanged, this, &QQuickItem::update);
    connect(this, &RingArc::flatTrackEndsChanged, this, &QQuickItem::update);
    connect(this, &RingArc::glowColorChanged, this, &QQuickItem::update);
    connect(this, &RingArc::glowRadiusChanged, this, &QQuickItem::update);
    connect(this, &RingArc::innerEdgeChanged, this, &QQuickItem::update);
    connect(this, &RingArc::spanChanged, this, &QQuickItem::update);
}

void RingArc::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // The glow spills past the ring: the item is that much larger than the ring.
    const double side = std::min(width(), height()) - 2 * m_glowRadius;
    const QRectF frame((width() - side) / 2, (height() - side) / 2, side, side);
    // Inset by half the line so the stroke stays inside the frame: lineWidth 10 puts the centre
    // line on a 90-pixel circle.
    const QRectF ring = frame.adjusted(m_lineWidth / 2, m_lineWidth / 2, -m_lineWidth / 2, -m_lineWidth / 2);
    // Qt's angles run counter-clockwise from three o'clock in 1/16 degrees;
    // the ring starts at the top (a gauge at the left end of its bottom gap)
    // and runs clockwise.
    const double sweep = 360.0 * std::clamp(m_span, 0.0, 1.0);
    // A span of 0.75 gives sweep 270 and from 225 (lower left); running 270 degrees clockwise ends
    // at 315 (lower right), leaving 90 degrees open around the bottom.
    const double from = m_span < 1 ? 270.0 - (360.0 - sweep) / 2.0 : 90.0;
    const auto arc = [&](const QPen &pen, double fraction) {
        // A path keeps fractions of a degree, so the smallest trace still shows its round ends.
        QPainterPath path;
        path.arcMoveTo(ring, from);
        path.arcTo(ring, from, -fraction * sweep);
        painter->strokePath(path, pen);
    };

    QPen track(m_track, m_lineWidth, Qt::SolidLine, m_flatTrackEnds ? Qt::FlatCap : Qt::RoundCap);
    arc(track, 1.0);

    // Progress 0 still draws a sliver, which the round caps turn into a dot.
    const double fraction = std::max(m_progress, 0.0001);
    if (m_glowRadius > 0 && m_glow.alpha() > 0) {
        // A blur of the arc, drawn as widening faint strokes.
        constexpr int steps = 5;
        // The widest stroke comes first, and each is drawn at a fifth of the glow's alpha, so the
        // overlaps build toward the arc: lineWidth 10 and glowRadius 10 give widths 30, 26, 22, 18
        // and 14.
        for (int i = steps; i >= 1; --i) {
            QColor c = m_glow;
            c.setAlphaF(m_glow.alphaF() / steps);
            arc(QPen(c, m_lineWidth + 2.0 * m_glowRadius * i / steps, Qt::SolidLine, Qt::RoundCap), fraction);
        }
    }
    // Clockwise along the arc the start colour turns into the end colour;
    // the conical gradient counts counter-clockwise from the arc's start.
    QConicalGradient gradient(frame.center(), from);
    gradient.setColorAt(0, m_end);
    gradient.setColorAt(1, m_start);
    arc(QPen(QBrush(gradient), m_lineWidth, Qt::SolidLine, Qt::RoundCap), fraction);

    if (m_innerEdge) {
        // A 1-pixel circle at 6% white, set 1.5 pixels inside the stroke's centre line and drawn
        // over the ring.
        const double inset = m_lineWidth * 0.5 + 1.5;
        painter->setPen(QPen(QColor::fromRgbF(1, 1, 1, 0.06f), 1));
        painter->drawEllipse(frame.adjusted(inset, inset, -inset, -inset));
    }
}

PhotoFill::PhotoFill(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    connect(this, &PhotoFill::imageChanged, this, &QQuickItem::update);
    connect(this, &PhotoFill::radiusChanged, this, &QQuickItem::update);
}

void PhotoFill::setImage(const QVariant &image)
{
    // Anything that is not an image gives a null QImage, which paint leaves blank; an equal image
    // emits nothing.
    const QImage next = image.value<QImage>();
    if (next == m_image) return;
    m_image = next;
    emit imageChanged();
}

void PhotoFill::paint(QPainter *painter)
{
    if (m_image.isNull()) return;
    const QRectF rect(0, 0, width(), height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing);
    clipRounded(painter, rect, m_radius);
    // The picture covers the item: a 400 by 300 image in a 100 by 100 item scales to 133.3 by 100,
    // centred, with 16.7 pixels cut from each side.
    const QSizeF scaled = QSizeF(m_image.size()).scaled(rect.size(), Qt::KeepAspectRatioByExpanding);
    const QRectF target(rect.center().x() - scaled.width() / 2, rect.center().y() - scaled.height() / 2, scaled.width(),
                        scaled.height());
    painter->drawImage(target, m_image);
}

#include "ShadowedLine.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace {

// Laid out as Qt Quick lays out its own text: one line, design metrics, left-aligned.
struct Line {
    explicit Line(const QString &text, const QFont &font) : layout(text, font)
    {
        // The direction from the text, as a Text takes it; left-aligned in both.
        QTextOption option(Qt::AlignLeft | Qt::AlignAbsolute);
        option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        option.setWrapMode(QTextOption::NoWrap);
        option.setUseDesignMetrics(true);
        layout.setTextOption(option);
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid()) line.setLineWidth(1e6);
        layout.endLayout();
    }
    double width() const { return line.isValid() ? line.naturalTextWidth() : 0; }
    double height() const { return line.isValid() ? line.height() : 0; }
    QTextLayout layout;
    QTextLine line;
};

// The picture of the line: a child that runs on past the line's bottom,
// since some marks reach below the line (the dots under a final yeh) and the
// shadow one pixel further, as a Text's glyphs do.
class Drawing : public QQuickPaintedItem {
public:
    explicit Drawing(ShadowedLine *line) : QQuickPaintedItem(line), m_line(line) { setAntialiasing(true); }
    void paint(QPainter *painter) override
    {
        m_line->paint(painter, window() ? window()->effectiveDevicePixelRatio() : 1.0);
    }

private:
    ShadowedLine *m_line;
};

} // namespace

ShadowedLine::ShadowedLine(QQuickItem *parent) : QQuickItem(parent), m_drawing(new Drawing(this))
{
    connect(this, &ShadowedLine::colorChanged, m_drawing, [this] { m_drawing->update(); });
    relayout();
}

void ShadowedLine::setText(const QString &text)
{
    if (m_text == text) return;
    m_text = text;
    relayout();
    emit textChanged();
}

void ShadowedLine::setFamily(const QString &family)
{
    if (m_family == family) return;
    m_family = family;
    relayout();
    emit fontChanged();
}

void ShadowedLine::setSize(int size)
{
    if (m_size == size) return;
    m_size = size;
    relayout();
    emit fontChanged();
}

void ShadowedLine::setWeight(int weight)
{
    if (m_weight == weight) return;
    m_weight = weight;
    relayout();
    emit fontChanged();
}

void ShadowedLine::setMinimumSize(int size)
{
    if (m_minimumSize == size) return;
    m_minimumSize = size;
    relayout();
    emit fontChanged();
}

void ShadowedLine::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.width() != oldGeometry.width()) relayout();
    else if (newGeometry.height() != oldGeometry.height()) placeDrawing();
}

void ShadowedLine::placeDrawing()
{
    m_drawing->setSize(QSizeF(std::ceil(width()), std::ceil(height()) + m_size / 2 + 1));
    m_drawing->update();
}

QFont ShadowedLine::fontAt(int pixelSize) const
{
    QFont font(m_family);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(QFont::Weight(std::clamp(m_weight, 1, 1000)));
    return font;
}

void ShadowedLine::relayout()
{
    const int minimum = m_minimumSize > 0 ? std::min(m_minimumSize, m_size) : m_size;
    const double room = width();
    int shown = m_size;
    // Until the width is known the line keeps its size and is not cut.
    if (room > 0 && !m_text.isEmpty())
        while (shown > minimum && Line(m_text, fontAt(shown)).width() > room) --shown;
    QString shownText = m_text;
    if (room > 0 && Line(m_text, fontAt(shown)).width() > room)
        shownText = QFontMetricsF(fontAt(shown)).elidedText(m_text, Qt::ElideRight, room);
    // As high as at its full size, shrunk or not, as a fitted Text is.
    const Line full(m_text, fontAt(m_size));
    setImplicitSize(std::ceil(full.width()), std::ceil(full.height()));
    placeDrawing();
    if (shown != m_shownSize || shownText != m_shownText) {
        m_shownSize = shown;
        m_shownText = shownText;
        emit laidOut();
    }
}

void ShadowedLine::paint(QPainter *painter, qreal dpr) const
{
    if (m_shownText.isEmpty()) return;
    Line line(m_shownText, fontAt(m_shownSize));
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (m_shadow.alpha() > 0) {
        // The line's own shape, emoji included, filled with the shadow's colour.
        const QRectF area(QPointF(), m_drawing->size());
        QImage shadow(std::max(1, int(std::ceil(area.width() * dpr))), std::max(1, int(std::ceil(area.height() * dpr))),
                      QImage::Format_ARGB32_Premultiplied);
        shadow.setDevicePixelRatio(dpr);
        shadow.fill(Qt::transparent);
        QPainter p(&shadow);
        p.setRenderHints(painter->renderHints());
        p.setPen(Qt::black);
        line.layout.draw(&p, QPointF(0, 0));
        p.setCompositionMode(QPainter::CompositionMode_SourceIn);
        p.fillRect(area, m_shadow);
        p.end();
        painter->drawImage(QPointF(0, 1), shadow);
    }
    painter->setPen(m_color);
    line.layout.draw(painter, QPointF(0, 0));
}

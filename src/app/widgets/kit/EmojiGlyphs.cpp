/*
 * Draws colour emoji into images through a shared cache. Text metrics are cached per text and
 * pixel size. Images are cached per text, size, device pixel ratio and, for tinted text only,
 * colour, with each image's byte size as its cost. `KitEmojiGlyph` takes its implicit size from
 * the metrics and paints the cached image at its alignment.
 */
#include "widgets/kit/EmojiGlyphs.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>


QFont EmojiGlyphs::font(int pixelSize)
{
    // The app font with only the family and pixel size replaced.
    QFont font = QGuiApplication::font();
    font.setFamily(QStringLiteral("Noto Color Emoji"));
    font.setPixelSize(pixelSize);
    return font;
}

EmojiGlyphs &EmojiGlyphs::shared()
{
    // One process-wide instance, built on first use.
    static EmojiGlyphs glyphs;
    return glyphs;
}

EmojiGlyphs::Metrics EmojiGlyphs::metrics(const QString &text, int pixelSize)
{
    const auto key = qMakePair(text, pixelSize);
    const auto found = m_metrics.constFind(key);
    // Entries are never removed from `m_metrics`.
    if (found != m_metrics.cend()) return *found;
    // Laid out as a Text lays out its line: a symbol drawn by a fallback
    // font makes the line as high as that font's.
    QTextLayout layout(text, font(pixelSize));
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A very wide line keeps the text on one unbroken line.
    line.setLineWidth(1e6);
    layout.endLayout();
    Metrics m;
    // The width is rounded up to whole pixels, and the height is the line's, which includes any
    // fallback font's height.
    m.size = QSizeF(std::ceil(line.naturalTextWidth()), line.height());
    const QString family = font(pixelSize).family();
    // A variation selector may come from a text font, with no ink.
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // Runs in the emoji family are skipped; a glyph with ink from any other font marks the
        // text as tinted.
        if (run.rawFont().familyName() == family) continue;
        for (quint32 glyph : run.glyphIndexes())
            if (!run.rawFont().boundingRect(glyph).isEmpty()) m.tinted = true;
    }
    m_metrics.insert(key, m);
    return m;
}

QSizeF EmojiGlyphs::size(const QString &text, int pixelSize) { return metrics(text, pixelSize).size; }

QImage EmojiGlyphs::image(const QString &text, int pixelSize, qreal dpr, const QColor &color)
{
    const Metrics m = metrics(text, pixelSize);
    // A colour glyph ignores the pen: one image serves every theme.
    const Key key{text, pixelSize, dpr, m.tinted ? color.rgba() : QRgb(0)};
    if (const QImage *held = m_images.object(key)) return *held;
    // The image is sized in device pixels, at least 1×1. For example, 24.3 logical pixels at a
    // ratio of 3 gives 72.9, rounded up to 73.
    QImage image(qMax(1, int(std::ceil(m.size.width() * dpr))), qMax(1, int(std::ceil(m.size.height() * dpr))),
                 QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in logical pixels, matching `m.size`.
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    if (!text.isEmpty()) {
        QPainter p(&image);
        p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        p.setPen(color);
        // Laid out exactly as in `metrics()`, so the drawing matches the measured size.
        QTextLayout layout(text, font(pixelSize));
        layout.beginLayout();
        layout.createLine().setLineWidth(1e6);
        layout.endLayout();
        layout.draw(&p, QPointF(0, 0));
    }
    // Counts cache misses only, as reported by `drawnCount()`.
    ++m_drawn;
    // An image larger than the whole budget is not kept (insert drops it).
    m_images.insert(key, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes()));
    return image;
}

// Sets an implicit size even before any text is given.
KitEmojiGlyph::KitEmojiGlyph(QQuickItem *parent) : QQuickPaintedItem(parent) { relayout(); }

void KitEmojiGlyph::setText(const QString &text)
{
    if (m_text == text) return;
    m_text = text;
    relayout();
    emit textChanged();
}

void KitEmojiGlyph::setPixelSize(int size)
{
    if (m_pixelSize == size) return;
    m_pixelSize = size;
    relayout();
    emit pixelSizeChanged();
}

// The colour and alignment setters only repaint; text and pixel size also change the size, so they
// call `relayout()`.
void KitEmojiGlyph::setColor(const QColor &color)
{
    if (m_color == color) return;
    m_color = color;
    update();
    emit colorChanged();
}

void KitEmojiGlyph::setHorizontalAlignment(int align)
{
    if (m_hAlign == align) return;
    m_hAlign = align;
    update();
    emit alignmentChanged();
}

void KitEmojiGlyph::setVerticalAlignment(int align)
{
    if (m_vAlign == align) return;
    m_vAlign = align;
    update();
    emit alignmentChanged();
}

void KitEmojiGlyph::setMirrored(bool mirrored)
{
    if (m_mirrored == mirrored) return;
    m_mirrored = mirrored;
    update();
    emit alignmentChanged();
}

void KitEmojiGlyph::relayout()
{
    const QSizeF s = EmojiGlyphs::shared().size(m_text, m_pixelSize);
    setImplicitSize(s.width(), s.height());
    update();
}

void KitEmojiGlyph::paint(QPainter *painter)
{
    if (m_text.isEmpty()) return;
    // A ratio of 1 is used while the item has no window.
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QImage image = EmojiGlyphs::shared().image(m_text, m_pixelSize, dpr, m_color);
    const QSizeF s = EmojiGlyphs::shared().size(m_text, m_pixelSize);
    // A Text mirrors its left and right alignments in right-to-left layouts.
    int h = m_hAlign & Qt::AlignHorizontal_Mask;
    if (m_mirrored && h == Qt::AlignLeft) h = Qt::AlignRight;
    else if (m_mirrored && h == Qt::AlignRight) h = Qt::AlignLeft;
    const qreal x = h == Qt::AlignHCenter ? (width() - s.width()) / 2 : h == Qt::AlignRight ? width() - s.width() : 0;
    const int v = m_vAlign & Qt::AlignVertical_Mask;
    const qreal y = v == Qt::AlignVCenter ? (height() - s.height()) / 2 : v == Qt::AlignBottom ? height() - s.height() : 0;
    // Drawn at the logical size, so the image's pixel ratio maps its pixels one to one on the
    // device.
    painter->drawImage(QRectF(QPointF(x, y), s), image);
}

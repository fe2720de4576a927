#include "widgets/kit/TextGlyphs.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace textglyphs {

QFont styleFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

void prepare(const QFont &font, const QStringList &texts)
{
    if (texts.isEmpty()) return;
    // In the window's pixel format, so the glyphs land in the cache the views draw from.
    static QImage scratch(390, 96, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&scratch);
    painter.setFont(font);
    for (const QString &text : texts) painter.drawText(QRectF(scratch.rect()), Qt::TextWordWrap, text);
}

} // namespace textglyphs

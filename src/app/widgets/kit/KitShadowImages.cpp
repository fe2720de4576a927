#include "widgets/kit/KitShadowImages.h"

#include <QQmlEngine>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kRings = 8;
}

QImage KitShadowImages::draw(double radius, double blur, const QColor &color, int *border)
{
    // Rings around the shape, one per step, strongest next to it: ring i
    // covers the band from i to i + 1 steps outside the shape. Each pixel
    // takes the ring its centre lies in.
    const double reach = blur / 2;
    const double step = reach / kRings;
    const int edge = int(std::ceil(radius + reach));
    const int side = 2 * edge + 1; // one stretchable pixel in the middle
    if (border) *border = edge;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (step <= 0) return image;
    const double centre = side / 2.0;
    const double half = centre - (edge - radius); // half the shape's side
    for (int y = 0; y < side; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            // Distance from the pixel's centre to the rounded shape.
            const double qx = std::abs(x + 0.5 - centre) - (half - radius);
            const double qy = std::abs(y + 0.5 - centre) - (half - radius);
            const double d = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) - radius;
            if (d <= 0 || d >= reach) continue;
            const int ring = std::min(kRings - 1, int(d / step));
            QColor c = color;
            c.setAlphaF(color.alphaF() * (1.0 - double(ring) / kRings));
            line[x] = qPremultiply(c.rgba());
        }
    }
    return image;
}

QImage KitShadowImages::requestImage(const QString &id, QSize *size, const QSize &)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    const double radius = std::clamp(parts.value(0).toDouble(), 0.0, 400.0);
    const double blur = parts.value(1).toDouble();
    const QColor color = QColor::fromString(QLatin1Char('#') + parts.value(2));
    const QImage image = draw(radius, std::clamp(blur, 0.0, 400.0), color.isValid() ? color : QColor(Qt::transparent));
    if (size) *size = image.size();
    return image;
}

void KitShadowImages::attach(QQmlEngine *engine)
{
    if (!engine->imageProvider(QStringLiteral("kitshadow")))
        engine->addImageProvider(QStringLiteral("kitshadow"), new KitShadowImages);
}

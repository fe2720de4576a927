/*
 * Writes two sample photos into the meal-image storage and returns their paths: a 480×360 PNG
 * drawn with QPainter, and a zero-filled blob of defaultMaxSize + 1 bytes. Each returns an empty
 * string when its write throws.
 */
#include "KitGallerySamples.h"

#include "cloud/Storage.h"
#include "widgets/MealImageProvider.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <QCoroTask>

namespace {
// Blocks on the storage coroutine with QCoro::waitFor, so the caller gets a plain bool; any
// std::exception from the write becomes false.
bool put(const QString &path, const QByteArray &bytes)
{
    try {
        QCoro::waitFor(mealImageStorage()->putData(path, bytes));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
} // namespace

QString KitGallerySamples::storedPhoto()
{
    const QString path = QStringLiteral("meal_images/kit-gallery/plate.png");
    QImage image(480, 360, QImage::Format_ARGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 480, 360);
    sky.setColorAt(0, QColor("#FFBE0B"));
    sky.setColorAt(1, QColor("#FF6B6B"));
    p.fillRect(image.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor("#FAFAFA"));
    p.setPen(QPen(QColor("#E0E0E0"), 6));
    p.drawEllipse(QPointF(240, 180), 140, 140);
    p.setBrush(QColor("#4ECDC4"));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(200, 160), 50, 40);
    p.setBrush(QColor("#10B981"));
    p.drawEllipse(QPointF(280, 210), 45, 35);
    p.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return put(path, png) ? path : QString();
}

QString KitGallerySamples::oversizedPhoto()
{
    const QString path = QStringLiteral("meal_images/kit-gallery/oversized.jpg");
    // The blob holds exactly defaultMaxSize + 1 zero bytes, so it is over that limit by one byte.
    return put(path, QByteArray(FirebaseStorageImage::defaultMaxSize + 1, '\0')) ? path : QString();
}

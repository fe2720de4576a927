#pragma once

#include <QQuickImageProvider>

class QQmlEngine;

// The nine-patch images of KitShadow: one per corner radius, blur and
// colour, drawn once and shared by every shadow that looks the same
// (image://kitshadow/RADIUS/BLUR/ARGB-HEX).
class KitShadowImages : public QQuickImageProvider {
public:
    KitShadowImages() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The shadow of a shape with corner `radius`, reaching blur / 2 beyond
    // it in rings that fade outwards; the shape's own area stays clear. Its
    // border (on every side) is returned in *border.
    static QImage draw(double radius, double blur, const QColor &color, int *border = nullptr);
    static void attach(QQmlEngine *engine);
};

#pragma once

#include <QObject>
#include <QPointF>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// What the guide's looping demos draw at a moment t of their loop (0 to 1).
class GuideDemoMath : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Screenshot mode holds every demo at this t; below 0 they run.
    Q_PROPERTY(qreal heldT READ heldT CONSTANT)
public:
    struct Float {
        bool visible;
        qreal dx;
        qreal dy;
        qreal scale;
        qreal opacity;
    };

    static void setHeldT(qreal t);
    qreal heldT() const;

    // The progress of t from a to b, clamped to 0..1.
    Q_INVOKABLE static qreal seg(qreal t, qreal a, qreal b);
    // Cubic Bézier easings (0, 0, 0.58, 1) and (0.42, 0, 0.58, 1).
    Q_INVOKABLE static qreal easeOut(qreal x);
    Q_INVOKABLE static qreal easeInOut(qreal x);
    // 1.0 at the ends of the loop, 2.0 at half time.
    Q_INVOKABLE static qreal portionFactor(qreal t);
    Q_INVOKABLE static int portionKcal(qreal t);
    Q_INVOKABLE static int photoCount(qreal t);
    Q_INVOKABLE static qreal scanLineTop(qreal t);
    // The step count, grouped in the default locale.
    Q_INVOKABLE static QString stepsText(qreal t);
    // Bars {x, w} of the barcode drawing `width` wide.
    Q_INVOKABLE static QVariantList barcodeBars(qreal width);
    // The chart's progress at t, then its line through the points for that progress.
    Q_INVOKABLE static qreal chartProgress(qreal t);
    static QList<QPointF> chartLine(qreal p, qreal width, qreal height);
    Q_INVOKABLE static QVariantList chartLineValue(qreal p, qreal width, qreal height);
    static Float reactionFloat(int i, qreal t);
    Q_INVOKABLE static QVariantMap reactionFloatValue(int i, qreal t);

    using QObject::QObject;
};

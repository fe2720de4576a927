/*
 * Fixed sRGB colours for the widget views, exposed to QML as constant properties of a singleton.
 * Each getter builds its colour once through one of two private helpers. rgb gives an opaque
 * colour from 0..1 channels. white gives pure white at a given alpha, so tracks, tiles and the
 * softer text tints are translucent white over the dark background. withOpacity lets views scale
 * any of these colours further.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The widgets' fixed colours (sRGB). Each is made once, on first use; the
// statics below are initialised thread-safely.
class WidgetPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor backgroundTop READ backgroundTop CONSTANT)
    Q_PROPERTY(QColor backgroundBottom READ backgroundBottom CONSTANT)
    Q_PROPERTY(QColor track READ track CONSTANT)
    Q_PROPERTY(QColor calorieGreenStart READ calorieGreenStart CONSTANT)
    Q_PROPERTY(QColor calorieGreenEnd READ calorieGreenEnd CONSTANT)
    Q_PROPERTY(QColor calorieRedStart READ calorieRedStart CONSTANT)
    Q_PROPERTY(QColor calorieRedEnd READ calorieRedEnd CONSTANT)
    Q_PROPERTY(QColor protein READ protein CONSTANT)
    Q_PROPERTY(QColor carbs READ carbs CONSTANT)
    Q_PROPERTY(QColor fat READ fat CONSTANT)
    Q_PROPERTY(QColor waterAccent READ waterAccent CONSTANT)
    Q_PROPERTY(QColor waterStart READ waterStart CONSTANT)
    Q_PROPERTY(QColor waterEnd READ waterEnd CONSTANT)
    Q_PROPERTY(QColor workoutAccent READ workoutAccent CONSTANT)
    Q_PROPERTY(QColor primaryText READ primaryText CONSTANT)
    Q_PROPERTY(QColor secondaryText READ secondaryText CONSTANT)
    Q_PROPERTY(QColor tertiaryText READ tertiaryText CONSTANT)
    Q_PROPERTY(QColor brandText READ brandText CONSTANT)
    Q_PROPERTY(QColor tileFill READ tileFill CONSTANT)
    Q_PROPERTY(QColor tileBorder READ tileBorder CONSTANT)
public:
    using QObject::QObject;

    // The two background colours differ only slightly, and both are a little stronger in blue than
    // in red and green.
    static QColor backgroundTop() { static const QColor c = rgb(0.13, 0.13, 0.145); return c; }
    static QColor backgroundBottom() { static const QColor c = rgb(0.07, 0.07, 0.085); return c; }
    // At alpha 0.08, the track shows as a faint lighter band over the dark background rather than
    // as a colour of its own.
    static QColor track() { static const QColor c = white(0.08); return c; }
    static QColor calorieGreenStart() { static const QColor c = rgb(0.22, 0.84, 0.62); return c; }
    static QColor calorieGreenEnd() { static const QColor c = rgb(0.06, 0.72, 0.51); return c; }
    static QColor calorieRedStart() { static const QColor c = rgb(0.97, 0.46, 0.46); return c; }
    static QColor calorieRedEnd() { static const QColor c = rgb(0.94, 0.27, 0.27); return c; }
    static QColor protein() { static const QColor c = rgb(1.0, 0.42, 0.42); return c; }
    static QColor carbs() { static const QColor c = rgb(0.31, 0.80, 0.77); return c; }
    static QColor fat() { static const QColor c = rgb(1.0, 0.75, 0.04); return c; }
    static QColor waterAccent() { static const QColor c = rgb(0.31, 0.66, 0.87); return c; }
    static QColor waterStart() { static const QColor c = rgb(0.40, 0.74, 0.93); return c; }
    static QColor waterEnd() { static const QColor c = rgb(0.18, 0.51, 0.80); return c; }
    static QColor workoutAccent() { static const QColor c = rgb(0.46, 0.55, 0.98); return c; }
    // The four text tints step down in alpha from 1.0 through 0.92 and 0.55 to 0.40, so text
    // emphasis comes only from transparency.
    static QColor primaryText() { static const QColor c = white(1.0); return c; }
    static QColor secondaryText() { static const QColor c = white(0.55); return c; }
    static QColor tertiaryText() { static const QColor c = white(0.40); return c; }
    static QColor brandText() { static const QColor c = white(0.92); return c; }
    static QColor tileFill() { static const QColor c = white(0.06); return c; }
    static QColor tileBorder() { static const QColor c = white(0.10); return c; }

    // A colour at an opacity, for the glows and fills the views derive.
    Q_INVOKABLE static QColor withOpacity(const QColor &c, double opacity)
    {
        QColor out = c;
        // The opacity multiplies the colour's own alpha rather than replacing it. For example,
        // secondaryText (alpha 0.55) at opacity 0.5 comes out at 0.275, while an opaque rgb colour
        // at 0.5 comes out at 0.5.
        out.setAlphaF(float(c.alphaF() * opacity));
        return out;
    }

private:
    // The alpha is left at its default, so these colours are fully opaque.
    static QColor rgb(double r, double g, double b) { return QColor::fromRgbF(float(r), float(g), float(b)); }
    // The channels are fixed at 1, so only the alpha varies between the white tints.
    static QColor white(double a) { return QColor::fromRgbF(1, 1, 1, float(a)); }
};

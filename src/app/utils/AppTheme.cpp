/*
 * Builds the light and dark colour sets, and the matching AppThemeData pair, once each as
 * function-local statics, and hands out const references to them, so every call returns the same
 * object. The AppThemeData colours largely repeat roles of the same theme (page background, app
 * bar, field fill, text). The dark dividerColor equals the dark border rather than the dark
 * divider, so changing one colour may need a matching change in the other struct.
 */
#include "utils/AppTheme.h"

namespace {
// QColor::fromRgb ignores the top byte of a QRgb and starts opaque, then the alpha is set.
// Example: rgba(0x000000, 0.05) is black at about 13 of 255. The plain QColor(0x...) values used
// below are fully opaque.
QColor rgba(QRgb rgb, qreal alpha)
{
    QColor c = QColor::fromRgb(rgb);
    c.setAlphaF(alpha);
    return c;
}
} // namespace

const AppColorSet &AppTheme::light()
{
    static const AppColorSet s = [] {
        AppColorSet c;
        c.background = QColor(0xF5F5F5);
        c.surface = QColor(0xFFFFFF);
        c.surfaceRaised = QColor(0xFAFAFA);
        c.textPrimary = QColor(0x1A1A1A);
        c.textSecondary = QColor(0x6B7280);
        c.border = QColor(0xE0E0E0);
        c.divider = QColor(0xEEEEEE);
        c.shadow = rgba(0x000000, 0.05);
        c.accent = QColor(0x007AFF);
        c.inputFill = QColor(0xF1F2F6);
        c.cardShadow = rgba(0x000000, 0.05);
        c.textStrong = QColor(0x1A1A1A);
        c.success = QColor(0x10B981);
        c.warning = QColor(0xF59E0B);
        c.danger = QColor(0xEF4444);
        c.info = QColor(0x007AFF);
        c.muted = QColor(0x9CA3AF);
        c.positive = QColor(0x10B981);
        c.track = QColor(0xE5E7EB);
        c.glassFill = rgba(0xFFFFFF, 0.72);
        c.glassBorder = rgba(0xFFFFFF, 0.55);
        c.dark = false;
        return c;
    }();
    return s;
}

const AppColorSet &AppTheme::dark()
{
    static const AppColorSet s = [] {
        AppColorSet c;
        c.background = QColor(0x121212);
        c.surface = QColor(0x1E1E1E);
        c.surfaceRaised = QColor(0x2C2C2C);
        c.textPrimary = QColor(0xFFFFFF);
        // Same white as textPrimary; only the light set gives secondary text a colour of its own.
        c.textSecondary = QColor(0xFFFFFF);
        c.border = QColor(0x3A3A3A);
        c.divider = QColor(0x404040);
        c.shadow = rgba(0x000000, 0.30);
        c.accent = QColor(0x0A84FF);
        c.inputFill = QColor(0x2C2C2C);
        c.cardShadow = rgba(0x000000, 0.30);
        c.textStrong = QColor(0xFFFFFF);
        c.success = QColor(0x34D399);
        c.warning = QColor(0xFBBF24);
        c.danger = QColor(0xF87171);
        c.info = QColor(0x0A84FF);
        c.muted = QColor(0x6B7280);
        c.positive = QColor(0x34D399);
        c.track = QColor(0x2C2C2C);
        c.glassFill = rgba(0x1E1E1E, 0.60);
        c.glassBorder = rgba(0xFFFFFF, 0.12);
        c.dark = true;
        return c;
    }();
    return s;
}

const AppThemeData &AppThemeData::of(bool dark)
{
    static const AppThemeData light = [] {
        AppThemeData t;
        t.pageBackground = QColor(0xF5F5F5);
        t.appBar = QColor(0xFFFFFF);
        t.appBarContent = QColor(Qt::black);
        t.card = QColor(0xFFFFFF);
        t.navSelected = QColor(Qt::black);
        t.navUnselected = QColor(0x616161);
        t.dividerColor = QColor(0xEEEEEE);
        t.fieldFill = QColor(0xF1F2F6);
        t.text = QColor(0x1A1A1A);
        return t;
    }();
    static const AppThemeData darkData = [] {
        AppThemeData t;
        t.pageBackground = QColor(0x121212);
        t.appBar = QColor(0x1E1E1E);
        t.appBarContent = QColor(0xFFFFFF);
        t.card = QColor(0x1E1E1E);
        t.navSelected = QColor(0xFFFFFF);
        t.navUnselected = rgba(0xFFFFFF, 0.70);
        t.dividerColor = QColor(0x3A3A3A);
        t.fieldFill = QColor(0x2C2C2C);
        t.text = QColor(0xFFFFFF);
        return t;
    }();
    // The first call builds both data sets, whichever flag it passes.
    return dark ? darkData : light;
}

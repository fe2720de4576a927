#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The 21 colour roles of a theme. Screens use roles, never fixed colours.
struct AppColorSet {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor background MEMBER background CONSTANT)
    Q_PROPERTY(QColor surface MEMBER surface CONSTANT)
    Q_PROPERTY(QColor surfaceRaised MEMBER surfaceRaised CONSTANT)
    Q_PROPERTY(QColor textPrimary MEMBER textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary MEMBER textSecondary CONSTANT)
    Q_PROPERTY(QColor border MEMBER border CONSTANT)
    Q_PROPERTY(QColor divider MEMBER divider CONSTANT)
    Q_PROPERTY(QColor shadow MEMBER shadow CONSTANT)
    Q_PROPERTY(QColor accent MEMBER accent CONSTANT)
    Q_PROPERTY(QColor inputFill MEMBER inputFill CONSTANT)
    Q_PROPERTY(QColor cardShadow MEMBER cardShadow CONSTANT)
    Q_PROPERTY(QColor textStrong MEMBER textStrong CONSTANT)
    Q_PROPERTY(QColor success MEMBER success CONSTANT)
    Q_PROPERTY(QColor warning MEMBER warning CONSTANT)
    Q_PROPERTY(QColor danger MEMBER danger CONSTANT)
    Q_PROPERTY(QColor info MEMBER info CONSTANT)
    Q_PROPERTY(QColor muted MEMBER muted CONSTANT)
    Q_PROPERTY(QColor positive MEMBER positive CONSTANT)
    Q_PROPERTY(QColor track MEMBER track CONSTANT)
    Q_PROPERTY(QColor glassFill MEMBER glassFill CONSTANT)
    Q_PROPERTY(QColor glassBorder MEMBER glassBorder CONSTANT)
    Q_PROPERTY(bool dark MEMBER dark CONSTANT)
public:
    QColor background, surface, surfaceRaised, textPrimary, textSecondary, border, divider, shadow, accent,
        inputFill, cardShadow, textStrong, success, warning, danger, info, muted, positive, track, glassFill,
        glassBorder;
    bool dark = false;
};

// The two themes. Everything of the look that is not a colour role (the page,
// app bar, card, navigation, divider and field colours) comes from here too.
class AppTheme {
public:
    static const AppColorSet &light();
    static const AppColorSet &dark();
    static const AppColorSet &colors(bool dark) { return dark ? AppTheme::dark() : light(); }
    static constexpr const char *fontFamily = "ReadexPro";       // the name the design uses
    static constexpr const char *fontFamilyName = "Readex Pro";  // the family the font files declare
};

// Theme-level values that are not colour roles, for QML.
struct AppThemeData {
    Q_GADGET
    QML_ANONYMOUS
    Q_PROPERTY(QColor pageBackground MEMBER pageBackground CONSTANT)
    Q_PROPERTY(QColor appBar MEMBER appBar CONSTANT)
    Q_PROPERTY(QColor appBarContent MEMBER appBarContent CONSTANT)
    Q_PROPERTY(QColor card MEMBER card CONSTANT)
    Q_PROPERTY(QColor navSelected MEMBER navSelected CONSTANT)
    Q_PROPERTY(QColor navUnselected MEMBER navUnselected CONSTANT)
    Q_PROPERTY(QColor dividerColor MEMBER dividerColor CONSTANT)
    Q_PROPERTY(QColor fieldFill MEMBER fieldFill CONSTANT)
    Q_PROPERTY(QColor text MEMBER text CONSTANT)
public:
    QColor pageBackground, appBar, appBarContent, card, navSelected, navUnselected, dividerColor, fieldFill, text;
    static const AppThemeData &of(bool dark);
};

Q_DECLARE_METATYPE(AppColorSet)
Q_DECLARE_METATYPE(AppThemeData)

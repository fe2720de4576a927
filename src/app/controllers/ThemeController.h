/*
 * Exposes a light or dark choice to views. A single bool drives the mode, the colour set and the
 * theme data, and views read them again whenever themeChanged fires. lightColors and lightTheme
 * are constant light values that are always available. onInit loads the flag and toggleTheme flips
 * it.
 */
#pragma once

#include "facility/Registry.h"
#include "utils/AppTheme.h"

#include <QObject>

class ThemeController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool isDarkMode READ isDarkMode NOTIFY themeChanged)
    Q_PROPERTY(int themeMode READ themeMode NOTIFY themeChanged)
    Q_PROPERTY(AppColorSet colors READ colors NOTIFY themeChanged)
    Q_PROPERTY(AppColorSet lightColors READ lightColors CONSTANT)
    Q_PROPERTY(AppThemeData theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(AppThemeData lightTheme READ lightTheme CONSTANT)
public:
    enum ThemeMode { Light, Dark };
    Q_ENUM(ThemeMode)

    explicit ThemeController(QObject *parent = nullptr) : QObject(parent) {}
    void onInit() override;

    bool isDarkMode() const { return m_dark; }
    /* The mode as an int that matches ThemeMode: Light is 0 and Dark is 1. */
    int themeMode() const { return m_dark ? Dark : Light; }
    AppColorSet colors() const { return AppTheme::colors(m_dark); }
    AppColorSet lightColors() const { return AppTheme::light(); }
    AppThemeData theme() const { return AppThemeData::of(m_dark); }
    AppThemeData lightTheme() const { return AppThemeData::of(false); }

    Q_INVOKABLE void toggleTheme();

signals:
    void themeChanged();

private:
    bool m_dark = false;
};

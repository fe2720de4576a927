/*
 * Keeps the dark-mode flag in LightStore: it is read once on init, flipped and stored on each
 * toggle, and announced by themeChanged.
 */
#include "controllers/ThemeController.h"

#include "store/KeyValueStore.h"

static const QString kDarkKey = QStringLiteral("is_dark_mode");

void ThemeController::onInit()
{
    m_dark = LightStore::instance()->value(kDarkKey, false).toBool();
    emit themeChanged();
}

void ThemeController::toggleTheme()
{
    m_dark = !m_dark;
    LightStore::instance()->setValue(kDarkKey, m_dark);
    emit themeChanged();
}

/*
 * Helpers shared by the workout screens: a check on the UI language code, two hookups that rerun a
 * callback when the UI language or the English-names setting changes, and a warning toast built
 * from translation keys.
 */
#include "screens/gym/GymText.h"

#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

namespace gym {

// Compares against the exact code "en", so any other returned code, including one with a region
// suffix, counts as not English.
bool englishUi() { return AppTranslations::languageCode() == QLatin1String("en"); }

void followLanguage(QObject *context, LanguageController *language, std::function<void()> react)
{
    // The receiver is `context`, so Qt drops the connection when `context` is destroyed; `react`
    // is moved in and runs on every localeChanged.
    if (language) QObject::connect(language, &LanguageController::localeChanged, context, std::move(react));
}

void followNameSwitch(QObject *context, SettingsController *settings, std::function<void()> react)
{
    if (settings)
        QObject::connect(settings, &SettingsController::showExerciseEnglishNamesChanged, context, std::move(react));
}

} // namespace gym

namespace gym {

void warningToast(const QString &messageKey)
{
    AppToast::Options options;
    // The message text and the "common.warning" title are both translated at the moment of the
    // call.
    options.backgroundColor = QColor(0xFF9800);
    options.durationMs = 2000;
    AppToast::show(AppTranslations::tr(QStringLiteral("common.warning")), AppTranslations::tr(messageKey), options);
}

} // namespace gym

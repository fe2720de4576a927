#include "screens/gym/GymText.h"

#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "widgets/AppToast.h"

namespace gym {

bool englishUi() { return AppTranslations::languageCode() == QLatin1String("en"); }

void onNamesChanged(QObject *context, std::function<void()> react)
{
    if (auto *language = Registry::find<LanguageController>())
        QObject::connect(language, &LanguageController::localeChanged, context, react);
    if (auto *settings = Registry::find<SettingsController>())
        QObject::connect(settings, &SettingsController::showExerciseEnglishNamesChanged, context, react);
}

} // namespace gym

namespace gym {

void warningToast(const QString &messageKey)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0xFF9800);
    options.durationMs = 2000;
    AppToast::show(AppTranslations::tr(QStringLiteral("common.warning")), AppTranslations::tr(messageKey), options);
}

} // namespace gym

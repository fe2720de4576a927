/*
 * Holds the app's locale, which is either Arabic (Saudi Arabia) or English (US). onInit restores
 * it from the light store. Each change is applied to the translations, then saved locally, then
 * written to the profile in the background.
 */
#include "controllers/LanguageController.h"

#include "facility/LogCategories.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

static const QString kLanguageKey = QStringLiteral("language_code");

namespace {
QLocale localeFor(const QString &code)
{
    // Any code other than "en_US", including an empty one, gives Arabic.
    return code == QLatin1String("en_US") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                          : QLocale(QLocale::Arabic, QLocale::SaudiArabia);
}
} // namespace

LanguageController::LanguageController(QObject *parent)
    : QObject(parent), m_locale(QLocale::Arabic, QLocale::SaudiArabia)
{
}

void LanguageController::onInit()
{
    const QVariant stored = LightStore::instance()->value(kLanguageKey);
    // With nothing stored, the app starts in Arabic.
    applyLocale(stored.isValid() ? localeFor(stored.toString()) : QLocale(QLocale::Arabic, QLocale::SaudiArabia));
}

bool LanguageController::isRTL() const
{
    return QLocale::languageToCode(m_locale.language(), QLocale::ISO639Part1) == QLatin1String("ar");
}

void LanguageController::applyLocale(const QLocale &locale)
{
    m_locale = locale;
    // Translations switch before the signal, so listeners already read the new texts.
    AppTranslations::setCurrentLocale(locale);
    emit localeChanged();
}

QCoro::Task<void> LanguageController::changeLanguage(QString code)
{
    applyLocale(localeFor(code));
    LightStore::instance()->setValue(kLanguageKey, code);
    // Runs on its own: a failure is only logged, and the local change stands.
    syncToProfile(code); // not waited for
    co_return;
}

QCoro::Task<void> LanguageController::syncToProfile(QString code)
{
    const QString uid = Session::currentUid();
    // When signed out, the language is saved only on this device.
    if (uid.isEmpty()) co_return;
    try {
        auto task = Session::updateProfileField(uid, QString::fromLatin1("preferredLanguage"), code);
        co_await task;
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << QString::fromLatin1("Error syncing language to Firestore: ") + errorText(e);
    }
}

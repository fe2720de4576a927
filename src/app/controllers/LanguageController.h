/*
 * Shows the app locale to QML as a name, a language code and a text direction. All of these are
 * derived from one QLocale and share the localeChanged signal.
 */
#pragma once

#include "facility/Registry.h"

#include <QLocale>
#include <QObject>

#include <QCoroTask>

class LanguageController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(QString localeName READ localeName NOTIFY localeChanged)
    Q_PROPERTY(QString languageCode READ languageCode NOTIFY localeChanged)
    Q_PROPERTY(bool isRTL READ isRTL NOTIFY localeChanged)
    Q_PROPERTY(int textDirection READ textDirection NOTIFY localeChanged)
public:
    explicit LanguageController(QObject *parent = nullptr);
    void onInit() override;

    QLocale locale() const { return m_locale; }
    QString localeName() const { return m_locale.name(); } // "ar_SA" / "en_US"
    // Derived from isRTL, so Arabic gives "ar" and every other locale gives "en".
    QString languageCode() const { return isRTL() ? QStringLiteral("ar") : QStringLiteral("en"); }
    bool isRTL() const;
    int textDirection() const { return isRTL() ? Qt::RightToLeft : Qt::LeftToRight; }

    // "en_US" switches to English; any other code to Arabic.
    QCoro::Task<void> changeLanguage(QString code);
    // Drops the returned task, so QML callers cannot wait for the change or see its failure.
    Q_INVOKABLE void setLanguage(const QString &code) { changeLanguage(code); }

signals:
    void localeChanged();

private:
    void applyLocale(const QLocale &locale);
    QCoro::Task<void> syncToProfile(QString code);
    QLocale m_locale;
};

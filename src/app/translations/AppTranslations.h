#pragma once

#include <QHash>
#include <QLocale>
#include <QString>
#include <QVariantMap>
#include <optional>

// The text tables of the app, one per locale ("ar_SA", "en_US"), built from
// the per-family files under translations/ in the resources. A table is read
// when first needed: the Arabic fallback always, another when its language
// is set or looked up.
class AppTranslations {
public:
    static const QString fallbackLocale; // "ar_SA"

    // The locale every lookup uses; none means keys are shown as they are.
    static void setCurrentLocale(const std::optional<QLocale> &locale);
    static std::optional<QLocale> currentLocale();
    // The current language as a two-letter code, "ar" when there is none.
    static QString languageCode();

    // Key lookup with the fallback order: exact table, same language, Arabic, the key.
    static QString tr(const QString &key);
    static QString tr(const QString &key, const QVariantMap &params);
    static QString lookup(const QString &key, const std::optional<QLocale> &locale);

    // Fills "@name" placeholders in one pass, longest name first, so a
    // filled-in value is never filled again and "@week" never eats "@weeks".
    static QString fillParams(const QString &text, const QVariantMap &params);

    // Reads the fallback table now, from any thread; a lookup meanwhile waits for it.
    static void preload();

    static bool hasKey(const QString &table, const QString &key);
    static QStringList tableNames();
    static const QHash<QString, QString> &table(const QString &name);
};

// Feminine and masculine Arabic variants of texts that address the user.
class GenderedTranslation {
public:
    // Who the user is, asked on every call (the app wires the profile in).
    using GenderSource = QString (*)();
    static void setGenderSource(GenderSource source);
    static QString trg(const QString &key, const QVariantMap &params = {});
};

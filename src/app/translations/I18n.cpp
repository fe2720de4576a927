/*
 * Exposes AppTranslations and GenderedTranslation to QML. Every call reads the current global
 * state, and refresh only emits changed so that bindings evaluate again.
 */
#include "translations/I18n.h"

#include "translations/AppTranslations.h"

#include <QJSEngine>

I18n::I18n(QObject *parent) : QObject(parent) {}

QString I18n::lang() const
{
    return AppTranslations::languageCode();
}

QString I18n::lookup(const QString &key, const QVariantMap &params) const
{
    return AppTranslations::tr(key, params);
}

QString I18n::gendered(const QString &key, const QVariantMap &params) const
{
    return GenderedTranslation::trg(key, params);
}

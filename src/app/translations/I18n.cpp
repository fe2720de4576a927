#include "translations/I18n.h"

#include "translations/AppTranslations.h"

#include <QJSEngine>

I18n::I18n(QObject *parent) : QObject(parent) {}

void I18n::attach(QJSEngine *engine)
{
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    const QJSValue self = engine->newQObject(this);
    m_t = engine->evaluate(QStringLiteral("(function(o){return function(k,p){return o.lookup(k,p||{})}})"))
              .call({self});
    m_g = engine->evaluate(QStringLiteral("(function(o){return function(k,p){return o.gendered(k,p||{})}})"))
              .call({self});
}

QString I18n::lang() const
{
    const auto l = AppTranslations::currentLocale();
    return l ? QLocale::languageToCode(l->language(), QLocale::ISO639Part1) : QStringLiteral("ar");
}

QString I18n::lookup(const QString &key, const QVariantMap &params) const
{
    return AppTranslations::tr(key, params);
}

QString I18n::gendered(const QString &key, const QVariantMap &params) const
{
    return GenderedTranslation::trg(key, params);
}

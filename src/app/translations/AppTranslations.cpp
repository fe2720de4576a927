#include "translations/AppTranslations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

const QString AppTranslations::fallbackLocale = QStringLiteral("ar_SA");

namespace {

std::optional<QLocale> g_locale = QLocale(QLocale::Arabic, QLocale::SaudiArabia);
GenderedTranslation::GenderSource g_genderSource = nullptr;

// File name "<family>.<lang>.json"; lang "en" fills "en_US", "ar" fills "ar_SA".
QHash<QString, QHash<QString, QString>> loadTables()
{
    QHash<QString, QHash<QString, QString>> tables;
    tables.insert(QStringLiteral("ar_SA"), {});
    tables.insert(QStringLiteral("en_US"), {});
    QDirIterator it(QStringLiteral(":/translations"), {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString base = QFileInfo(path).completeBaseName(); // family.lang
        const QString lang = base.section(QLatin1Char('.'), -1);
        const QString table = lang == QLatin1String("en") ? QStringLiteral("en_US") : QStringLiteral("ar_SA");
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QJsonParseError err;
        const QJsonObject obj = QJsonDocument::fromJson(f.readAll(), &err).object();
        if (err.error != QJsonParseError::NoError) {
            qWarning().noquote() << "Translation file unreadable:" << path << err.errorString();
            continue;
        }
        auto &t = tables[table];
        for (auto e = obj.begin(); e != obj.end(); ++e) t.insert(e.key(), e.value().toString());
    }
    return tables;
}

const QHash<QString, QHash<QString, QString>> &tables()
{
    static const auto t = loadTables();
    return t;
}

// Language and country after the standard mapping of old codes (iw -> he, in -> id...).
QString codeOf(const QLocale &l)
{
    return QLocale::languageToCode(l.language(), QLocale::ISO639Part1);
}

} // namespace

void AppTranslations::setCurrentLocale(const std::optional<QLocale> &locale) { g_locale = locale; }
std::optional<QLocale> AppTranslations::currentLocale() { return g_locale; }

QString AppTranslations::lookup(const QString &key, const std::optional<QLocale> &locale)
{
    if (!locale) return key;
    const auto &all = tables();
    const QString lang = codeOf(*locale);
    const QString exact = lang + QLatin1Char('_') + QLocale::territoryToCode(locale->territory());
    if (auto t = all.constFind(exact); t != all.cend()) {
        if (auto v = t->constFind(key); v != t->cend()) return *v;
    }
    for (auto t = all.cbegin(); t != all.cend(); ++t) {
        if (t.key().section(QLatin1Char('_'), 0, 0) != lang) continue;
        if (auto v = t->constFind(key); v != t->cend()) return *v;
    }
    const auto &fb = all[fallbackLocale];
    if (auto v = fb.constFind(key); v != fb.cend()) return *v;
    return key;
}

QString AppTranslations::tr(const QString &key) { return lookup(key, g_locale); }

QString AppTranslations::tr(const QString &key, const QVariantMap &params)
{
    return fillParams(tr(key), params);
}

QString AppTranslations::fillParams(const QString &text, const QVariantMap &params)
{
    if (params.isEmpty() || !text.contains(QLatin1Char('@'))) return text;
    QStringList names = params.keys();
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    QString out;
    out.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size();) {
        if (text[i] == QLatin1Char('@')) {
            bool filled = false;
            for (const QString &name : std::as_const(names)) {
                if (!name.isEmpty() && QStringView(text).mid(i + 1).startsWith(name)) {
                    out += params.value(name).toString();
                    i += 1 + name.size();
                    filled = true;
                    break;
                }
            }
            if (filled) continue;
        }
        out += text[i++];
    }
    return out;
}

void AppTranslations::preload() { tables(); }

bool AppTranslations::hasKey(const QString &table, const QString &key)
{
    return tables().value(table).contains(key);
}

QStringList AppTranslations::tableNames() { return tables().keys(); }

const QHash<QString, QString> &AppTranslations::table(const QString &name)
{
    static const QHash<QString, QString> empty;
    auto it = tables().constFind(name);
    return it == tables().cend() ? empty : *it;
}

void GenderedTranslation::setGenderSource(GenderSource source) { g_genderSource = source; }

QString GenderedTranslation::trg(const QString &key, const QVariantMap &params)
{
    const auto locale = AppTranslations::currentLocale();
    const QString lang = locale ? codeOf(*locale) : QStringLiteral("ar");
    if (lang == QLatin1String("ar")) {
        QString gender;
        if (g_genderSource) gender = g_genderSource().toLower();
        const bool female = gender == QLatin1String("female") || gender == QStringLiteral("أنثى");
        const QString suffixed = key + (female ? QStringLiteral(".f") : QStringLiteral(".m"));
        const QString text = AppTranslations::tr(suffixed, params);
        if (text != suffixed) return text;
    }
    return AppTranslations::tr(key, params);
}

QString AppTranslations::languageCode()
{
    const std::optional<QLocale> locale = currentLocale();
    const QString code = locale ? codeOf(*locale) : QString();
    return code.isEmpty() ? QStringLiteral("ar") : code;
}

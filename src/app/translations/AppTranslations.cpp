/*
 * Keeps two text tables, ar_SA and en_US, filled from the JSON files in the :/translations
 * resource folder, with the current locale and gender source held in file-level globals.
 * setCurrentLocale may start reading the chosen language's table on a thread of its own. Every
 * access goes through texts(), whose call_once makes any other caller wait until that single read
 * has finished. lookup tries the exact language_territory table, then any table of the same
 * language, then the Arabic fallback, then gives back the key. fillParams replaces "@name"
 * placeholders, and GenderedTranslation tries ".f"/".m" variants for Arabic.
 */
#include "translations/AppTranslations.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <atomic>
#include <future>
#include <mutex>

const QString AppTranslations::fallbackLocale = QStringLiteral("ar_SA");

namespace {

// Starts as Arabic (Saudi Arabia), so tr finds texts even before setCurrentLocale is called.
std::optional<QLocale> g_locale = QLocale(QLocale::Arabic, QLocale::SaudiArabia);
GenderedTranslation::GenderSource g_genderSource = nullptr;

// One text table, read when first needed: the Arabic one always (it is the
// fallback), the English one only once English is chosen.
struct Table {
    const char *name;
    const char *lang;
    std::once_flag once;
    QHash<QString, QString> texts;
    std::atomic<bool> started = false;
    std::future<void> reading; // last: a read still running is waited for before the texts go
};

Table g_tables[] = {{"ar_SA", "ar", {}, {}, {}, {}}, {"en_US", "en", {}, {}, {}, {}}};

// File name "<family>.<lang>.json"; lang "en" fills "en_US", any other "ar_SA".
QHash<QString, QString> readTable(QLatin1String lang)
{
    QHash<QString, QString> texts;
    const bool english = lang == QLatin1String("en");
    QDirIterator it(QStringLiteral(":/translations"), {QStringLiteral("*.json")}, QDir::Files);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString base = QFileInfo(path).completeBaseName(); // family.lang
        // Example: "health.en.json" has base "health.en", whose last section is "en", so it goes
        // to the English table. "health.ar.json", or a name with no dot, goes to the Arabic one.
        // When two files of one language share a key, the file read later wins.
        if ((base.section(QLatin1Char('.'), -1) == QLatin1String("en")) != english) continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        QJsonParseError err;
        // A valid document whose top level is not an object yields an empty object and adds
        // nothing. A value that is not a string is stored as an empty string.
        const QJsonObject obj = QJsonDocument::fromJson(f.readAll(), &err).object();
        if (err.error != QJsonParseError::NoError) {
            qWarning().noquote() << "Translation file unreadable:" << path << err.errorString();
            continue;
        }
        for (auto e = obj.begin(); e != obj.end(); ++e) texts.insert(e.key(), e.value().toString());
    }
    return texts;
}

const QHash<QString, QString> &texts(Table &t)
{
    // std::call_once blocks concurrent callers until the first read returns. If the read throws,
    // the flag stays unset and the next call reads again.
    std::call_once(t.once, [&t] { t.texts = readTable(QLatin1String(t.lang)); });
    return t.texts;
}

Table *findTable(const QString &name)
{
    for (Table &t : g_tables)
        if (name == QLatin1String(t.name)) return &t;
    return nullptr;
}

// Language and country after the standard mapping of old codes (iw -> he, in -> id...).
QString codeOf(const QLocale &l)
{
    return QLocale::languageToCode(l.language(), QLocale::ISO639Part1);
}

} // namespace

void AppTranslations::setCurrentLocale(const std::optional<QLocale> &locale)
{
    g_locale = locale;
    if (!locale) return;
    // The language's table is read on a thread of its own; a lookup meanwhile waits for it.
    const QString lang = codeOf(*locale);
    // Any English locale, whatever its territory, starts en_US. A language with no table starts
    // nothing, and its lookups end at the Arabic table.
    for (Table &t : g_tables)
        if (lang == QLatin1String(t.lang) && !t.started.exchange(true))
            t.reading = std::async(std::launch::async, [&t] { texts(t); });
}
std::optional<QLocale> AppTranslations::currentLocale() { return g_locale; }

QString AppTranslations::lookup(const QString &key, const std::optional<QLocale> &locale)
{
    if (!locale) return key;
    const QString lang = codeOf(*locale);
    // Example: English/United Kingdom gives "en_GB", which has no table, so the loop below finds
    // en_US by its language. English/United States gives "en_US" directly, and that table is
    // searched again below.
    const QString exact = lang + QLatin1Char('_') + QLocale::territoryToCode(locale->territory());
    if (Table *t = findTable(exact)) {
        const auto &table = texts(*t);
        if (auto v = table.constFind(key); v != table.cend()) return *v;
    }
    for (Table &t : g_tables) {
        if (lang != QLatin1String(t.lang)) continue;
        const auto &table = texts(t);
        if (auto v = table.constFind(key); v != table.cend()) return *v;
    }
    const auto &fb = texts(*findTable(fallbackLocale));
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
                // An empty parameter name is passed over, so it does not match every '@'. An '@'
                // followed by no known name is copied as it is. Example: "@weeks, @week" with
                // week=1 and weeks=4 gives "4, 1".
                if (!name.isEmpty() && QStringView(text).mid(i + 1).startsWith(name)) {
                    // The value goes into the output and is never scanned again, so a value that
                    // itself holds "@name" stays literal.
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

void AppTranslations::preload() { texts(*findTable(fallbackLocale)); }

bool AppTranslations::hasKey(const QString &table, const QString &key) { return AppTranslations::table(table).contains(key); }

QStringList AppTranslations::tableNames()
{
    QStringList names;
    for (const Table &t : g_tables) names << QString::fromLatin1(t.name);
    return names;
}

const QHash<QString, QString> &AppTranslations::table(const QString &name)
{
    static const QHash<QString, QString> empty;
    Table *t = findTable(name);
    // An unknown name gets one shared empty hash, so the returned reference always stays valid.
    return t ? texts(*t) : empty;
}

void GenderedTranslation::setGenderSource(GenderSource source) { g_genderSource = source; }

QString GenderedTranslation::trg(const QString &key, const QVariantMap &params)
{
    const auto locale = AppTranslations::currentLocale();
    const QString lang = locale ? codeOf(*locale) : QStringLiteral("ar");
    if (lang == QLatin1String("ar")) {
        QString gender;
        if (g_genderSource) gender = g_genderSource().toLower();
        // Comparing after toLower accepts "Female" too. Empty text, any other value, or no source
        // at all counts as masculine.
        const bool female = gender == QLatin1String("female") || gender == QStringLiteral("أنثى");
        const QString suffixed = key + (female ? QStringLiteral(".f") : QStringLiteral(".m"));
        const QString text = AppTranslations::tr(suffixed, params);
        // tr gives back the (filled) key itself when no table has it. A result equal to the
        // suffixed key therefore means there is no variant, and the plain key is used instead.
        if (text != suffixed) return text;
    }
    return AppTranslations::tr(key, params);
}

QString AppTranslations::languageCode()
{
    const std::optional<QLocale> locale = currentLocale();
    const QString code = locale ? codeOf(*locale) : QString();
    // languageToCode can be empty for a locale with no ISO 639-1 language, which is then reported
    // as "ar".
    return code.isEmpty() ? QStringLiteral("ar") : code;
}

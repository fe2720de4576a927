/*
 * Checks translation lookup against the loaded tables: one table per language read from the JSON
 * resources, Arabic as the fallback, "@name" placeholder filling, and gendered Arabic variants
 * picked by trg through a gender source installed once in initTestCase. The slots share the
 * current locale and the g_gender value, so each slot sets both before relying on them. The first
 * slot must run before any other slot reads the English table. The last three slots check the
 * shape of every key, that both languages cover the same keys, and the layout of the resource
 * files.
 */
#include "translations/AppTranslations.h"

#include <QDirIterator>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {
// Read by trg through genderSource at each call. It keeps its value from one slot to the next, so
// a slot that uses trg sets it first.
QString g_gender;
QString genderSource() { return g_gender; }
// These are the locales of the "en_US" and "ar_SA" tables compared in
// bothLanguagesHaveTheSameKeys.
const QLocale kEn(QLocale::English, QLocale::UnitedStates);
const QLocale kAr(QLocale::Arabic, QLocale::SaudiArabia);
}

class TranslationsTest : public QObject {
    Q_OBJECT
private slots:
    // Installed before any slot runs, so every trg call in the run reads g_gender.
    void initTestCase() { GenderedTranslation::setGenderSource(&genderSource); }

    // First of all, while only the Arabic table has been read: a switch reads
    // the other language's table, and a lookup right after it waits for it.
    void switchReadsTheLanguagesTable()
    {
        // No setCurrentLocale call has run yet, and the expected text is still the Arabic one.
        AppTranslations::preload();
        QCOMPARE(AppTranslations::tr("common.done"), QString("تم"));
        AppTranslations::setCurrentLocale(kEn);
        QCOMPARE(AppTranslations::tr("common.done"), QString("Done"));
        // Switching back shows that reading the English table did not replace the Arabic one.
        AppTranslations::setCurrentLocale(kAr);
        QCOMPARE(AppTranslations::tr("common.done"), QString("تم"));
    }

    // An empty lang means no locale at all (an empty optional). "en" and "ar" map to the fixed
    // locales, and any other name builds a QLocale from that name.
    void lookup_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en plain") << "en" << "common.done" << "Done";
        QTest::newRow("ar plain") << "ar" << "common.done" << "تم";
        // This ".m" key is expected only in Arabic, so the English lookup shows the Arabic text.
        QTest::newRow("en falls back to Arabic") << "en" << "guide.tour.home.m"
                                                 << "هنا الصفحة الرئيسية. كل وجباتك وتمارينك وصحتك تشوفها من هنا.";
        // lookup adds no gender suffix, and the bare base key is not in the Arabic table, so the
        // key itself comes back. Only trg picks ".m" or ".f".
        QTest::newRow("ar base of gendered key shows the key") << "ar" << "guide.tour.home" << "guide.tour.home";
        QTest::newRow("en missing everywhere") << "en" << "no.such.key" << "no.such.key";
        QTest::newRow("ar missing everywhere") << "ar" << "no.such.key" << "no.such.key";
        // en_GB still reads the English table, so the match goes by language and not by country.
        QTest::newRow("other country, same language") << "en_GB" << "common.cancel" << "Cancel";
        // French has no table, so the Arabic text is used rather than the key.
        QTest::newRow("unknown language uses Arabic") << "fr" << "common.cancel" << "إلغاء";
        // With no locale, lookup returns the key and not the text of any table.
        QTest::newRow("no locale shows the key") << "" << "common.cancel" << "common.cancel";
    }
    void lookup()
    {
        QFETCH(QString, lang);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Stays empty when lang is "", which exercises the no-locale path of lookup.
        std::optional<QLocale> locale;
        if (lang == "en") locale = kEn;
        else if (lang == "ar") locale = kAr;
        else if (!lang.isEmpty()) locale = QLocale(lang);
        QCOMPARE(AppTranslations::lookup(key, locale), expected);
    }

    void params_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariantMap>("params");
        QTest::addColumn<QString>("expected");
        // Placeholder names match as prefixes: "@ss" with s=90 replaces "@s" and keeps the
        // trailing "s", giving "90s".
        QTest::newRow("unit letter after name") << "rest @ss" << QVariantMap{{"s", 90}} << "rest 90s";
        QTest::newRow("duration then unit") << "@durationm" << QVariantMap{{"duration", 25}} << "25m";
        // If "@week" were tried before "@weeks", the text "@weeks" would become "2s". Trying the
        // longer name first gives "8".
        QTest::newRow("longest name first") << "@week of @weeks" << QVariantMap{{"week", 2}, {"weeks", 8}} << "2 of 8";
        // The inserted value "@b" is not scanned again, so only the placeholder in the original
        // text becomes "x".
        QTest::newRow("value never filled again") << "@a and @b" << QVariantMap{{"a", "@b"}, {"b", "x"}} << "@b and x";
        // A placeholder with no matching parameter is left as written.
        QTest::newRow("unknown placeholder stays") << "@count items" << QVariantMap{{"name", "x"}} << "@count items";
        // An "@" followed by a space names nothing, and "home" without an "@" is not a
        // placeholder.
        QTest::newRow("lone at sign") << "mail @ home" << QVariantMap{{"home", "h"}} << "mail @ home";
    }
    void params()
    {
        QFETCH(QString, text);
        QFETCH(QVariantMap, params);
        QFETCH(QString, expected);
        QCOMPARE(AppTranslations::fillParams(text, params), expected);
    }

    void parametersThroughTheTable()
    {
        AppTranslations::setCurrentLocale(kEn);
        // tr fills parameters after the table lookup, so table text and fillParams combine.
        QCOMPARE(AppTranslations::tr("gym.rest_seconds", {{"s", 90}}), QString("rest 90s"));
        QCOMPARE(AppTranslations::tr("settings.friend_requests_count", {{"count", 3}}), QString("You have 3 friend requests"));
        AppTranslations::setCurrentLocale(kAr);
        // Only the start of the Arabic text is checked: the count followed by a space.
        QVERIFY(AppTranslations::tr("settings.friend_requests_count", {{"count", 3}}).startsWith("3 "));
    }

    void gendered_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("gender");
        QTest::addColumn<QString>("expectedSuffix");
        QTest::newRow("ar female word") << "ar" << "أنثى" << ".f";
        // "Female" selects ".f", so the gender word is matched without regard to case.
        QTest::newRow("ar Female any case") << "ar" << "Female" << ".f";
        QTest::newRow("ar male") << "ar" << "male" << ".m";
        // An empty gender falls to the masculine variant.
        QTest::newRow("ar no gender") << "ar" << "" << ".m";
        // In English, trg ignores gender and expects the plain text of the base key.
        QTest::newRow("en ignores gender") << "en" << "female" << "";
    }
    void gendered()
    {
        QFETCH(QString, lang);
        QFETCH(QString, gender);
        QFETCH(QString, expectedSuffix);
        g_gender = gender;
        AppTranslations::setCurrentLocale(lang == "en" ? kEn : kAr);
        const QString key = "guide.tour.home";
        // The expected text is taken from the tables rather than written out, so the row checks
        // only which key trg chooses.
        const QString expected = expectedSuffix.isEmpty() ? AppTranslations::lookup(key, kEn)
                                                          : AppTranslations::lookup(key + expectedSuffix, kAr);
        QCOMPARE(GenderedTranslation::trg(key), expected);
    }

    void genderedWithoutVariantFallsBackToPlain()
    {
        g_gender = "female";
        AppTranslations::setCurrentLocale(kAr);
        // "common.done" has no gendered pair, so trg with a female gender still returns the plain
        // Arabic text.
        QCOMPARE(GenderedTranslation::trg("common.done"), QString("تم"));
    }

    void everyKeyIsWellFormed()
    {
        // A key is a lowercase letter, then word characters, then one or more dot segments.
        // "common.done" matches; "common" and "Common.done" do not.
        static const QRegularExpression shape("^[a-z][A-Za-z0-9_]*(\\.[A-Za-z0-9_]+)+$");
        // Walks every loaded table and names the table and key in any failure.
        for (const QString &table : AppTranslations::tableNames())
            for (auto it = AppTranslations::table(table).cbegin(); it != AppTranslations::table(table).cend(); ++it)
                QVERIFY2(shape.match(it.key()).hasMatch(), qPrintable(table + ": " + it.key()));
    }

    // A key missing from one language shows the other language (or, missing
    // from Arabic, the key itself). Arabic words some texts for the user's
    // gender: "<key>.m" and "<key>.f" stand for the English "<key>".
    void bothLanguagesHaveTheSameKeys()
    {
        const QHash<QString, QString> &en = AppTranslations::table("en_US");
        const QHash<QString, QString> &ar = AppTranslations::table("ar_SA");
        QVERIFY(!en.isEmpty() && !ar.isEmpty());
        // A key ending in ".m" or ".f" counts as one half of a gendered pair.
        const auto gendered = [](const QString &key) { return key.endsWith(".m") || key.endsWith(".f"); };
        QStringList missing;
        // An English key is covered if Arabic has it as is, or has both its ".m" and ".f" forms.
        for (auto it = en.cbegin(); it != en.cend(); ++it)
            if (!ar.contains(it.key()) && !(ar.contains(it.key() + ".m") && ar.contains(it.key() + ".f")))
                missing << "ar lacks " + it.key();
        for (auto it = ar.cbegin(); it != ar.cend(); ++it) {
            // chopped(2) removes ".m" or ".f" to get the English key, so "guide.tour.home.m" gives
            // "guide.tour.home". The base stays empty for keys that are not gendered, which skips
            // the pair check below.
            const QString base = gendered(it.key()) ? it.key().chopped(2) : QString();
            if (!en.contains(it.key()) && !(gendered(it.key()) && en.contains(base)))
                missing << "en lacks " + it.key();
            if (!base.isEmpty() && !(ar.contains(base + ".m") && ar.contains(base + ".f")))
                missing << "ar lacks the other gender of " + it.key();
        }
        // QHash order is arbitrary. Sorting keeps the failure message in a stable order.
        missing.sort();
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // "<family>.<lang>.json" holds the keys of its family only, and a key
    // lives in one file of its language: a later file would hide it.
    void everyKeyLivesInItsFamilysFile()
    {
        // Keyed by language plus key, so the same key in an English file and an Arabic file is not
        // a clash.
        QHash<QString, QString> fileOfKey; // "lang/key" -> file
        // Lists only the files directly in the resource directory, because no Subdirectories flag
        // is given.
        QDirIterator it(":/translations", {"*.json"}, QDir::Files);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // For a file "a.b.json", completeBaseName is "a.b": section 0 gives family "a" and
            // section -1 gives lang "b".
            const QString family = QFileInfo(path).completeBaseName().section('.', 0, 0);
            const QString lang = QFileInfo(path).completeBaseName().section('.', -1);
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Unparsable JSON gives an empty object, which the next check reports with the file's
            // path.
            const QJsonObject keys = QJsonDocument::fromJson(f.readAll()).object();
            QVERIFY2(!keys.isEmpty(), qPrintable(path));
            for (const QString &key : keys.keys()) {
                // The first segment of the key must name the file's family.
                QVERIFY2(key.section('.', 0, 0) == family, qPrintable(path + ": " + key));
                const QString other = fileOfKey.value(lang + '/' + key);
                QVERIFY2(other.isEmpty(), qPrintable(key + " in " + path + " and " + other));
                fileOfKey.insert(lang + '/' + key, path);
            }
            ++files;
        }
        // Without this check, a missing or empty resource directory would pass with nothing
        // checked.
        QVERIFY(files > 0);
    }
};

// The slots run in declaration order, which the first slot's comment depends on.
QTEST_MAIN(TranslationsTest)
#include "test_translations.moc"

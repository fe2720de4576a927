#include "support/RoadKit.h"

#include "Preview.h"
#include "cloud/Auth.h"
#include "translations/AppTranslations.h"
#include "utils/IdleProbe.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// Every screenshot scenario, opened as the runner opens it (its route
// included), in both languages: once the view is at rest, no text it shows
// may be a translation key, or shaped like one, instead of its translation.
//
// NALVO_SHARD="i/n" takes every n-th scenario from the i-th (1-based), so
// that ctest runs the scenarios in parts side by side.
class RawKeysTest : public QObject {
    Q_OBJECT
    RoadKit kit;
    QSet<QString> keys;
    QRegularExpression keyShape;
    int textsSeen = 0; // over all cases: none means the walk is blind

    static QString routeOf(const QJsonObject &scenario)
    {
        const QJsonValue route = scenario.value(QStringLiteral("route"));
        if (route.isObject()) return route[QStringLiteral("name")].toString();
        return route.isString() ? route.toString() : QStringLiteral("(none)");
    }

    // The whole text, or one word of it, is a key or has a key's shape
    // ("<family>.<name>", a family of the tables).
    bool looksRaw(const QString &text) const
    {
        const auto raw = [this](const QString &t) { return keys.contains(t) || keyShape.match(t).hasMatch(); };
        const QStringList words = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return std::any_of(words.cbegin(), words.cend(), raw);
    }

    // Texts of the items shown (visible, not transparent, of some size),
    // placeholders of empty fields included; on screen or scrolled away.
    void collect(QQuickItem *item, int *seen, QStringList *raw) const
    {
        if (!item->isVisible() || item->opacity() <= 0.01) return;
        if (item->width() > 0 && item->height() > 0) {
            for (const char *property : {"text", "placeholderText"}) {
                const QVariant v = item->property(property);
                if (v.typeId() != QMetaType::QString || v.toString().isEmpty()) continue;
                ++*seen;
                if (looksRaw(v.toString())) *raw << v.toString() + QStringLiteral(" (in ") + nameOf(item) + QLatin1Char(')');
            }
        }
        for (QQuickItem *child : item->childItems()) collect(child, seen, raw);
    }

    // The nearest objectName up the tree, to find the view by.
    static QString nameOf(const QQuickItem *item)
    {
        for (const QQuickItem *i = item; i; i = i->parentItem())
            if (!i->objectName().isEmpty()) return i->objectName();
        return QString::fromLatin1(item->metaObject()->className());
    }

private slots:
    void initTestCase()
    {
        QSet<QString> families;
        for (const QString &table : AppTranslations::tableNames())
            for (auto it = AppTranslations::table(table).cbegin(); it != AppTranslations::table(table).cend(); ++it) {
                keys.insert(it.key());
                families.insert(it.key().section(QLatin1Char('.'), 0, 0));
            }
        QVERIFY(!keys.isEmpty());
        keyShape.setPattern(QStringLiteral("^(%1)(\\.[A-Za-z0-9_]+)+$").arg(families.values().join(QLatin1Char('|'))));
        // Every case makes its accounts: the passwords need not be hard to guess.
        cloud::Auth::setMinimumHashCostForTests(true);
        // The screenshot mode's pages and routes, as the runner adds them.
        kit.afterStart = [] { Preview::install(); };
    }

    void cleanup() { kit.stop(); }
    void cleanupTestCase() { QVERIFY(textsSeen > 0); }

    void keyLikeTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("raw");
        QTest::newRow("a key") << "common.done" << true;
        QTest::newRow("no such key, a family's shape") << "fitness.intensity.moderate" << true;
        QTest::newRow("a key inside a text") << "250 common.kcal" << true;
        QTest::newRow("a sentence") << "Remaining calories." << false;
        QTest::newRow("an e-mail address") << "sara@example.com" << false;
        QTest::newRow("a number") << "1.5" << false;
        QTest::newRow("not a family") << "nelvo.app" << false;
    }
    void keyLikeTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, raw);
        QCOMPARE(looksRaw(text), raw);
    }

    void noScreenShowsAKey_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("lang");
        int part = 1, parts = 1;
        const QList<QByteArray> shard = qgetenv("NALVO_SHARD").split('/');
        if (shard.size() == 2) {
            part = shard[0].toInt();
            parts = qMax(1, shard[1].toInt());
        }
        const QStringList files =
            QDir(QStringLiteral(NALVO_SCENARIO_DIR)).entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
        QVERIFY(!files.isEmpty());
        for (int i = part - 1; i < files.size(); i += parts)
            for (const char *lang : {"ar", "en"})
                QTest::addRow("%s %s", qPrintable(files[i].chopped(5)), lang) << files[i] << QString::fromLatin1(lang);
    }
    void noScreenShowsAKey()
    {
        QFETCH(QString, file);
        QFETCH(QString, lang);
        const QJsonObject scenario = RoadKit::scenario(file);
        QVERIFY(kit.start(scenario, lang));
        // At rest as the screenshot mode waits for it: nothing loading, nothing
        // moving. A camera's preview never stops drawing: its texts are
        // there long before the ceiling.
        IdleProbe probe(kit.window(), [this] { return kit.runtime()->pendingLoads(); });
        QSignalSpy settled(&probe, &IdleProbe::settled);
        probe.start(6000);
        QVERIFY(settled.wait(10000));
        if (settled.first().at(0).toBool())
            qWarning().noquote() << file << "did not settle; still:" << settled.first().at(1).toStringList();

        QStringList raw;
        collect(kit.window()->contentItem(), &textsSeen, &raw);
        raw.removeDuplicates();
        const QString where = QStringLiteral("%1, route %2, %3").arg(file, routeOf(scenario), lang);
        QVERIFY2(raw.isEmpty(), qPrintable(where + QStringLiteral(" shows keys: ") + raw.join(QStringLiteral(" | "))));
    }
};

QTEST_MAIN(RawKeysTest)
#include "test_raw_keys.moc"

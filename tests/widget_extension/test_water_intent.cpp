// The water action: the total of the day, the queue for the app, and the
// reload of the water widget, committed together.

#include "WaterLogIntent.h"
#include "WidgetFormat.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "store/WaterQueue.h"
#include "store/WidgetReload.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {
const QTimeZone kZone("Asia/Riyadh");
const QDateTime kNoon(QDate(2026, 12, 14), QTime(12, 0), kZone);
const QString kToday = QStringLiteral("2026-12-14");
const QString kYesterday = QStringLiteral("2026-12-13");
} // namespace

class TestWaterIntent : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppGroupStore> store;

    QString folder() const { return WidgetStore::folder(dir->path()); }
    QJsonArray queue() const
    {
        return QJsonDocument::fromJson(store->text(WaterQueue::key).value_or(QString()).toUtf8()).array();
    }
    void tap(qint64 ml) { WaterLogIntent(ml).perform(dir->path()).waitForFinished(); }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        store = WidgetStore::open(dir->path());
        Clock::setZone(kZone);
        Clock::setFixed(kNoon);
    }
    void cleanup()
    {
        Clock::reset();
        QLocale::setDefault(QLocale::c());
    }

    // What the total starts from: today's figure only, and only a number.
    void total_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<qint64>("total");
        QTest::newRow("today's total grows") << QVariantMap{{"waterDate", kToday}, {"waterConsumedMl", 500}} << qint64(750);
        QTest::newRow("yesterday's total starts again")
            << QVariantMap{{"waterDate", kYesterday}, {"waterConsumedMl", 1800}} << qint64(250);
        QTest::newRow("a total as text starts again")
            << QVariantMap{{"waterDate", kToday}, {"waterConsumedMl", "500"}} << qint64(250);
        QTest::newRow("a total without a day starts again") << QVariantMap{{"waterConsumedMl", 500}} << qint64(250);
        QTest::newRow("a real total is truncated") << QVariantMap{{"waterDate", kToday}, {"waterConsumedMl", 99.9}} << qint64(349);
        QTest::newRow("a total at the integer edge stays there")
            << QVariantMap{{"waterDate", kToday}, {"waterConsumedMl", std::numeric_limits<qint64>::max() - 10}}
            << std::numeric_limits<qint64>::max();
    }
    void total()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(qint64, total);
        QVERIFY(store->set(stored));
        const QJsonArray before{QJsonObject{{"amount", 100}, {"ts", 1}, {"date", kYesterday}, {"from", "app"}}};
        QVERIFY(store->set({{WaterQueue::key, QString::fromUtf8(QJsonDocument(before).toJson(QJsonDocument::Compact))}}));
        tap(250);
        QCOMPARE(store->integer(WaterLog::totalKey), total);
        QCOMPARE(store->text(WaterLog::dayKey), kToday);
        // Earlier entries stay as they were; the new one is appended.
        const QJsonArray q = queue();
        QCOMPARE(q.size(), 2);
        QCOMPARE(q[0].toObject(), before[0].toObject());
        QCOMPARE(q[1].toObject().value("amount").toInteger(), 250);
        QCOMPARE(q[1].toObject().value("date").toString(), kToday);
        QCOMPARE(q[1].toObject().value("ts").toInteger(), kNoon.toMSecsSinceEpoch());
    }

    // Only what the app's import takes (1 to 5,000 ml) is logged; the widget
    // reloads either way and the caller hears which it was.
    void amountsTheImportWouldDropAreRefused_data()
    {
        QTest::addColumn<qint64>("ml");
        QTest::addColumn<bool>("logged");
        QTest::newRow("1") << qint64(1) << true;
        QTest::newRow("5000") << qint64(5000) << true;
        QTest::newRow("0") << qint64(0) << false;
        QTest::newRow("-5") << qint64(-5) << false;
        QTest::newRow("5001") << qint64(5001) << false;
        QTest::newRow("999999999") << qint64(999999999) << false;
    }
    void amountsTheImportWouldDropAreRefused()
    {
        QFETCH(qint64, ml);
        QFETCH(bool, logged);
        QVERIFY(store->set({{"waterDate", kToday}, {"waterConsumedMl", 500}}));
        const qint64 generation = WidgetReload::generation(folder(), WidgetReload::kWater);
        const auto outcome = WaterLogIntent(ml).perform(dir->path()).result();
        QCOMPARE(outcome, logged ? WaterLogIntent::Outcome::Logged : WaterLogIntent::Outcome::OutOfRange);
        QCOMPARE(store->integer(WaterLog::totalKey), logged ? 500 + ml : 500);
        QCOMPARE(queue().size(), logged ? 1 : 0);
        QCOMPARE(WidgetReload::generation(folder(), WidgetReload::kWater), generation + 1);
        QCOMPARE(WidgetReload::generation(folder(), WidgetReload::kCalorie), 0);
    }

    // A store that cannot be written is reported, not taken for logged.
    void unwritableStoreIsReported()
    {
        store.reset();
        const QString file = QDir(folder()).filePath(QString::fromLatin1(AppGroupStore::kFileName));
        QFile::remove(file);
        QVERIFY(QDir().mkpath(file)); // a folder where the file should be
        QCOMPARE(WaterLogIntent(250).perform(dir->path()).result(), WaterLogIntent::Outcome::NotWritten);
        QVERIFY(QFileInfo(file).isDir());
    }

    // A queue that is not a list is replaced by the new entry, its text set
    // aside; a list keeps every element, bad ones too (the import drops those
    // one by one), so no good entry is lost with them.
    void queueBeforeTheTap_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("kept");
        QTest::newRow("not JSON") << "[{\"amount\":250" << false;
        QTest::newRow("one object") << "{\"amount\":250}" << false;
        QTest::newRow("numbers") << "[1,2]" << true;
        QTest::newRow("a bad entry among good ones") << R"([{"amount":100,"ts":1,"date":"2026-12-14"},7])" << true;
    }
    void queueBeforeTheTap()
    {
        QFETCH(QString, text);
        QFETCH(bool, kept);
        QVERIFY(store->set({{WaterQueue::key, text}}));
        if (!kept) QTest::ignoreMessage(QtWarningMsg, QRegularExpression("unreadable water queue set aside"));
        tap(500);
        const QJsonArray q = queue();
        const QJsonArray before = QJsonDocument::fromJson(text.toUtf8()).array();
        QCOMPARE(q.size(), kept ? before.size() + 1 : 1);
        for (qsizetype i = 0; kept && i < before.size(); ++i) QCOMPARE(q[i], before[i]);
        QCOMPARE(q.last().toObject().value("amount").toInteger(), 500);
        const QString aside = QString::fromLatin1(WaterQueue::unreadablePrefix) + QString::number(kNoon.toMSecsSinceEpoch());
        QCOMPARE(store->text(aside), kept ? std::nullopt : std::optional<QString>(text));
    }

    // Two taps in the same millisecond stay two entries for the app.
    void tapsQueueInOrder()
    {
        tap(250);
        tap(250);
        tap(500);
        const QJsonArray q = queue();
        QCOMPARE(q.size(), 3);
        QCOMPARE(q[0].toObject().value("amount").toInteger(), 250);
        QCOMPARE(q[2].toObject().value("amount").toInteger(), 500);
        QVERIFY(q[0].toObject().value("ts").toInteger() < q[1].toObject().value("ts").toInteger());
        QVERIFY(q[1].toObject().value("ts").toInteger() < q[2].toObject().value("ts").toInteger());
        QCOMPARE(store->integer(WaterLog::totalKey), 1000);
        // The queue is compact JSON.
        QVERIFY(!store->text(WaterQueue::key)->contains(u' '));
    }

    // The entry's day and the total's day are one, in the digits 0 to 9, also
    // in the last moment of a day on an Arabic device.
    void lastMomentOfTheDay()
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        Clock::setFixed(QDateTime(QDate(2026, 12, 14), QTime(23, 59, 59, 999), kZone));
        tap(250);
        QCOMPARE(store->text(WaterLog::dayKey), kToday);
        QCOMPARE(queue()[0].toObject().value("date").toString(), kToday);
    }

    // A clock with no valid time (its zone not valid) has no day for the
    // water: nothing is queued that the app's import would drop.
    void withoutADayNothingIsQueued()
    {
        QVERIFY(store->set({{"waterDate", kToday}, {"waterConsumedMl", 500}}));
        Clock::setZone(QTimeZone("Nowhere/Land"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no valid day for the water"));
        QCOMPARE(WaterLogIntent(250).perform(dir->path()).result(), WaterLogIntent::Outcome::NotWritten);
        QCOMPARE(store->integer(WaterLog::totalKey), 500);
        QCOMPARE(store->text(WaterLog::dayKey), kToday);
        QVERIFY(!store->text(WaterQueue::key));
    }

    void withoutAStoreNothingIsWritten()
    {
        QFile file(dir->filePath(QStringLiteral("a-file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(WaterLogIntent(250).perform(file.fileName()).result(), WaterLogIntent::Outcome::NoStore);
        QCOMPARE(WaterLogIntent().perform(dir->path()).result(), WaterLogIntent::Outcome::OutOfRange); // no amount
        QVERIFY(!store->text(WaterQueue::key));
        QCOMPARE(WidgetReload::generation(folder(), WidgetReload::kWater), 1);
    }
};

QTEST_GUILESS_MAIN(TestWaterIntent)
#include "test_water_intent.moc"

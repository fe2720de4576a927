// The widgets' records: what they read from the shared store (defaults,
// clamps, the language rule) and the figures and texts they derive.

#include "WidgetBundle.h"
#include "WidgetFormat.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "facility/Clock.h"
#include "store/AppGroupStore.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

// Checks how the widget records read the shared store (defaults, clamps, the language rule) and
// the texts and figures they derive from their fields. Store rows write a map into a store in a
// temporary folder, open a second store on that folder, and let field() load every record from it
// and pick one value by name. Formatting rows set a record's fields directly and compare each
// derived text. The provider test compares placeholder, snapshot and timeline answers against one
// stored value. The metatype declaration lets QTest hold the expected column as a QVariant.
Q_DECLARE_METATYPE(QVariant)

namespace {
// One fixed instant in the Berlin zone; every day-dependent load and every relative friend time
// below is measured against it.
const QDateTime kNow(QDate(2026, 12, 14), QTime(10, 0), QTimeZone("Europe/Berlin"));

// Encodes a small solid red image as JPEG and then Base64, so a row can store a photo that really
// decodes; the text is Latin-1 because Base64 uses only ASCII.
QString jpegBase64()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return QString::fromLatin1(bytes.toBase64());
}

// The value a record shows for a field name, from the store as the providers read it.
QVariant field(const AppGroupStore *store, const QString &name)
{
    // Every call loads all five records from the same store and then picks one value; a name
    // missing from the table gives an invalid QVariant, which fails the comparison instead of
    // passing.
    const NalvoData c = NalvoData::load(store);
    const WaterData w = WaterData::load(store, kNow);
    const WorkoutData k = WorkoutData::load(store);
    const FriendData f = FriendData::load(store, kNow);
    // Water, workout, quick log and friend names carry a prefix and calorie names do not; the two
    // ".arabic" names read the language rule through two different records.
    const QHash<QString, QVariant> fields{
        {QStringLiteral("consumed"), c.consumed},      {QStringLiteral("goal"), c.goal},
        {QStringLiteral("proteinGoal"), c.proteinGoal}, {QStringLiteral("streak"), c.streak},
        {QStringLiteral("calories.arabic"), c.isArabic}, {QStringLiteral("water.consumed"), w.consumed},
        {QStringLiteral("water.goal"), w.goal},         {QStringLiteral("workout.type"), k.type},
        {QStringLiteral("workout.count"), k.exerciseCount}, {QStringLiteral("quicklog.arabic"), QuickLogData::load(store).isArabic},
        {QStringLiteral("friend.image"), f.hasImage()},  {QStringLiteral("friend.subtitle"), f.subtitle},
    };
    return fields.value(name);
}
} // namespace

class TestWidgetData : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    // Puts Clock back to its default after every test function.
    void cleanup() { Clock::reset(); }

    void readsTheStore_data()
    {
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("expected");
        // Today and yesterday come from the same todayKey that the loaders use on kNow, so the
        // water rows match the day the loader computes.
        const QString today = WidgetFormat::todayKey(kNow);
        const QString yesterday = WidgetFormat::todayKey(kNow.addDays(-1));
        QTest::newRow("missing: the default") << QVariantMap{} << "consumed" << QVariant(qint64(0));
        // Values are read by type: the text "2100" is not converted, so the goal falls back to the
        // default 2000.
        QTest::newRow("a number as text: the default")
            << QVariantMap{{"calorieGoal", "2100"}} << "goal" << QVariant(qint64(2000));
        QTest::newRow("a real: truncated") << QVariantMap{{"caloriesConsumed", 1320.7}} << "consumed" << QVariant(qint64(1320));
        // Truncation goes toward zero: -2.9 reads as -2, where flooring would give -3.
        QTest::newRow("a negative real: toward zero") << QVariantMap{{"streak", -2.9}} << "streak" << QVariant(qint64(-2));
        // Calorie and protein goals below 1 are raised to 1, but a water goal of 0 takes the 2500
        // default instead.
        QTest::newRow("calorie goal 0 -> 1") << QVariantMap{{"calorieGoal", 0}} << "goal" << QVariant(qint64(1));
        QTest::newRow("calorie goal -5 -> 1") << QVariantMap{{"calorieGoal", -5}} << "goal" << QVariant(qint64(1));
        QTest::newRow("protein goal 0 -> 1") << QVariantMap{{"proteinGoal", 0}} << "proteinGoal" << QVariant(qint64(1));
        QTest::newRow("water goal 0 -> 2500, not 1") << QVariantMap{{"waterGoal", 0}} << "water.goal" << QVariant(qint64(2500));
        QTest::newRow("water goal as text -> 2500") << QVariantMap{{"waterGoal", "3000"}} << "water.goal" << QVariant(qint64(2500));
        // Only a missing "lang" or exactly "ar" reads as Arabic; the match is case and region
        // sensitive, so "AR" and "ar_SA" read as English.
        QTest::newRow("lang missing: Arabic") << QVariantMap{} << "calories.arabic" << QVariant(true);
        QTest::newRow("lang ar: Arabic") << QVariantMap{{"lang", "ar"}} << "quicklog.arabic" << QVariant(true);
        QTest::newRow("lang en: English") << QVariantMap{{"lang", "en"}} << "calories.arabic" << QVariant(false);
        QTest::newRow("lang AR: English") << QVariantMap{{"lang", "AR"}} << "calories.arabic" << QVariant(false);
        QTest::newRow("lang ar_SA: English") << QVariantMap{{"lang", "ar_SA"}} << "quicklog.arabic" << QVariant(false);
        QTest::newRow("today's water counts")
            << QVariantMap{{"waterDate", today}, {"waterConsumedMl", 1800}} << "water.consumed" << QVariant(qint64(1800));
        QTest::newRow("yesterday's water shows 0")
            << QVariantMap{{"waterDate", yesterday}, {"waterConsumedMl", 1800}} << "water.consumed" << QVariant(qint64(0));
        QTest::newRow("water without a day shows 0") << QVariantMap{{"waterConsumedMl", 1800}} << "water.consumed" << QVariant(qint64(0));
        // A missing workout type reads as the text "none".
        QTest::newRow("no workout: none") << QVariantMap{} << "workout.type" << QVariant("none");
        QTest::newRow("exercise count as text: 0")
            << QVariantMap{{"workoutExerciseCount", "6"}} << "workout.count" << QVariant(qint64(0));
        // The day-less keys: after midnight the calories still read the last snapshot.
        QTest::newRow("calories carry no day")
            << QVariantMap{{"waterDate", yesterday}, {"caloriesConsumed", 1500}} << "consumed" << QVariant(qint64(1500));
        // The photo flag depends on decoding: the JPEG from jpegBase64 must come back as an image.
        QTest::newRow("a photo decodes") << QVariantMap{{"friendFoodImage", jpegBase64()}} << "friend.image" << QVariant(true);
        QString broken = jpegBase64();
        // A newline inside the Base64 text makes the strict decoding fail, so the record reports
        // no photo.
        broken.insert(8, u'\n');
        QTest::newRow("a line break in the Base64: no photo")
            << QVariantMap{{"friendFoodImage", broken}} << "friend.image" << QVariant(false);
        // Empty strings count as cleared even though a time is still stored.
        QTest::newRow("cleared keys: no photo")
            << QVariantMap{{"friendFoodImage", ""}, {"friendName", ""}, {"friendMeal", ""}, {"friendTimeMs", 1'700'000'000'000LL}}
            << "friend.image" << QVariant(false);
        QTest::newRow("no time: the meal alone")
            << QVariantMap{{"friendMeal", "Soup"}, {"friendTimeMs", 0}} << "friend.subtitle" << QVariant("Soup");
        // The " · " separator comes before the time even when the meal is empty; 300 seconds back
        // reads "5 min. ago".
        QTest::newRow("an empty meal with a time: the separator first")
            << QVariantMap{{"friendMeal", ""}, {"friendTimeMs", kNow.addSecs(-300).toMSecsSinceEpoch()}, {"lang", "en"}}
            << "friend.subtitle" << QVariant(" · 5 min. ago");
        // 7201 seconds ahead, two hours and one second, reads "in 2 hr.".
        QTest::newRow("a future time: a future phrase")
            << QVariantMap{{"friendMeal", "Soup"}, {"friendTimeMs", kNow.addSecs(7201).toMSecsSinceEpoch()}, {"lang", "en"}}
            << "friend.subtitle" << QVariant("Soup · in 2 hr.");
    }
    void readsTheStore()
    {
        QFETCH(QVariantMap, stored);
        QFETCH(QString, field);
        QFETCH(QVariant, expected);
        // Each row gets its own folder, and the value is read through a freshly opened store, so
        // the test checks what was written to the file and not only the writer's memory.
        QTemporaryDir data;
        const auto store = WidgetStore::open(data.path());
        QVERIFY(store);
        // An empty map is not written at all, so the "missing" rows read a store that has had no
        // writes.
        if (!stored.isEmpty()) QVERIFY(store->set(stored));
        const auto fresh = WidgetStore::open(data.path());
        QCOMPARE(::field(fresh.get(), field), expected);
    }

    void withoutAStoreEverythingDefaults()
    {
        // A data folder that is a file: the store cannot be opened.
        const QString file = dir.filePath(QStringLiteral("not-a-folder"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        const auto store = WidgetStore::open(file);
        QVERIFY(!store);
        // Every loader takes nullptr and returns its defaults: a calorie goal of 2000, a fat goal
        // of 65, Arabic, a water goal of 2500, no plan and no photo.
        const NalvoData c = NalvoData::load(nullptr);
        QCOMPARE(c.goal, 2000);
        QCOMPARE(c.fatGoal, 65);
        QVERIFY(c.isArabic);
        QCOMPARE(WaterData::load(nullptr, kNow).goal, 2500);
        QCOMPARE(WorkoutData::load(nullptr).state(), int(WorkoutData::NoPlan));
        QVERIFY(!FriendData::load(nullptr, kNow).hasImage());
        // The providers answer all the same.
        const WidgetTimeline t = NalvoProvider().timeline(kNow, kNow.timeZone(), file);
        QCOMPARE(t.entry.data.value<NalvoData>().goal, 2000);
    }

    void calories_data()
    {
        QTest::addColumn<qint64>("consumed");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("figure");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("gauge");
        QTest::addColumn<QString>("inlineText");
        QTest::addColumn<double>("progress");
        // The figure is the absolute difference with a thousands separator; the status switches
        // from left to over; the gauge is the calories left without a separator and never below 0;
        // progress is capped at 1.0.
        QTest::newRow("nothing eaten") << qint64(0) << qint64(2000) << false << "2,000" << "kcal left" << "2000"
                                       << "2,000 kcal left" << 0.0;
        QTest::newRow("exactly at the goal") << qint64(2000) << qint64(2000) << false << "0" << "kcal left" << "0"
                                             << "0 kcal left" << 1.0;
        QTest::newRow("over the goal") << qint64(2350) << qint64(2000) << false << "350" << "kcal over" << "0"
                                       << "0 kcal left" << 1.0;
        // 2100 - 1320 = 780 left; progress 1320 / 2100 is about 0.629.
        QTest::newRow("Arabic, part eaten") << qint64(1320) << qint64(2100) << true << "780" << "سعرة متبقية" << "780"
                                            << "780 سعرة متبقية" << 1320.0 / 2100.0;
        // With a goal of 1, eating 5 is 4 over, the gauge shows 0 and progress is 1.0.
        QTest::newRow("goal clamped to 1") << qint64(5) << qint64(1) << false << "4" << "kcal over" << "0"
                                           << "0 kcal left" << 1.0;
    }
    void calories()
    {
        QFETCH(qint64, consumed);
        QFETCH(qint64, goal);
        QFETCH(bool, arabic);
        NalvoData d;
        d.consumed = consumed, d.goal = goal, d.isArabic = arabic;
        QTEST(d.differenceText(), "figure");
        QTEST(d.statusText(), "status");
        QTEST(d.leftDigits(), "gauge");
        QTEST(d.inlineText(), "inlineText");
        QFETCH(double, progress);
        // qFuzzyCompare fails against 0, so both sides are shifted by 1; the "nothing eaten" row
        // then compares 1.0 with 1.0.
        QVERIFY(qFuzzyCompare(d.progress() + 1, progress + 1));
    }

    void macros()
    {
        // In Arabic the two figures swap places; macroFraction caps at 1.0, and a goal of 0 gives
        // 1.0 instead of a division by zero.
        QCOMPARE(NalvoData::macroFigures(96, 150, false), QStringLiteral("96/150g"));
        QCOMPARE(NalvoData::macroFigures(96, 150, true), QStringLiteral("150g/96"));
        QCOMPARE(NalvoData::macroFraction(200, 150), 1.0);
        QCOMPARE(NalvoData::macroFraction(10, 0), 1.0);
        // The sample record supplies protein 96, carbs 150 and fat 45.
        NalvoData d = NalvoData::sample();
        d.isArabic = false;
        QCOMPARE(d.macroLine(), QStringLiteral("Protein 96 · Carbs 150 · Fat 45"));
    }

    void workout_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("pill");
        // An empty title falls back to a generic title ("Browse plan", or "كارديو" for cardio);
        // the count line stays plural and is empty at 0; a rest day ignores its title and count;
        // the type is matched case-sensitively; an empty type means no plan.
        QTest::newRow("titled workout") << "workout" << "Push day" << qint64(5) << false << "dumbbell.fill" << "Push day"
                                        << "5 exercises" << true;
        QTest::newRow("one exercise, still plural") << "workout" << "Legs" << qint64(1) << false << "dumbbell.fill" << "Legs"
                                                    << "1 exercises" << true;
        QTest::newRow("untitled workout") << "workout" << "" << qint64(0) << false << "dumbbell.fill" << "Browse plan" << ""
                                          << true;
        QTest::newRow("untitled cardio, Arabic") << "cardio" << "" << qint64(0) << true << "figure.run" << "كارديو" << ""
                                                 << true;
        QTest::newRow("rest ignores a title") << "rest" << "Legs" << qint64(4) << false << "moon.zzz.fill" << "Rest day"
                                              << "Recover today" << false;
        QTest::newRow("Rest with a capital is a workout") << "Rest" << "" << qint64(0) << false << "dumbbell.fill"
                                                          << "Browse plan" << "" << true;
        QTest::newRow("empty type is no plan") << "" << "" << qint64(0) << true << "calendar.badge.plus" << "لا توجد خطة"
                                               << "أضف خطة تمرين" << false;
        QTest::newRow("Arabic count line") << "workout" << "صدر" << qint64(6) << true << "dumbbell.fill" << "صدر"
                                           << "6 تمارين" << true;
    }
    void workout()
    {
        QFETCH(QString, type);
        QFETCH(QString, title);
        QFETCH(qint64, count);
        QFETCH(bool, arabic);
        WorkoutData d;
        d.type = type, d.title = title, d.exerciseCount = count, d.isArabic = arabic;
        QTEST(d.iconName(), "icon");
        QTEST(d.titleText(), "shownTitle");
        QTEST(d.lineText(), "line");
        QTEST(d.isWorkout(), "pill");
        // The arrow points the way the text reads: left in Arabic, right in English.
        QCOMPARE(d.arrowIcon(), arabic ? QStringLiteral("arrow.left") : QStringLiteral("arrow.right"));
    }

    void water_data()
    {
        QTest::addColumn<qint64>("consumed");
        QTest::addColumn<qint64>("goal");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("goalText");
        QTest::addColumn<QString>("percent");
        // Amounts are in litres: 3000 ml shows "3", and 1250 ml, 1.25 L, shows "1.2" by rounding
        // half to even; the percent is capped at 100 and truncated, so 2000 of 3000 shows 66%.
        QTest::newRow("over the goal") << qint64(3000) << qint64(2500) << false << "3" << "of 2.5L" << "100%";
        QTest::newRow("half, a tie rounded to even as printf does") << qint64(1250) << qint64(2500) << false << "1.2" << "of 2.5L" << "50%";
        QTest::newRow("a third") << qint64(1000) << qint64(3000) << false << "1" << "of 3L" << "33%";
        QTest::newRow("two thirds truncate") << qint64(2000) << qint64(3000) << true << "2" << "من 3 لتر" << "66%";
        QTest::newRow("nothing") << qint64(0) << qint64(2600) << true << "0" << "من 2.6 لتر" << "0%";
    }
    void water()
    {
        QFETCH(qint64, consumed);
        QFETCH(qint64, goal);
        QFETCH(bool, arabic);
        WaterData d;
        d.consumed = consumed, d.goal = goal, d.isArabic = arabic;
        QTEST(d.amountText(), "amount");
        QTEST(d.goalText(), "goalText");
        QTEST(d.percentText(), "percent");
    }

    void quickLogLinks()
    {
        QuickLogData d;
        d.isArabic = false;
        const QVariantList tiles = d.tiles();
        QStringList links, labels;
        for (const QVariant &t : tiles) {
            links << t.toMap().value(QStringLiteral("link")).toString();
            labels << t.toMap().value(QStringLiteral("label")).toString();
        }
        // The tiles come in a fixed order (camera, describe, barcode), and each link names its
        // method in the query.
        QCOMPARE(links, (QStringList{"nalvo://log?method=camera", "nalvo://log?method=describe", "nalvo://log?method=barcode"}));
        QCOMPARE(labels, (QStringList{"Snap food", "Describe", "Barcode"}));
        // The quick log widget is offered only in the medium family.
        QCOMPARE(NalvoWidgetBundle::find(QStringLiteral("NalvoQuickLogWidget"))->families, QStringList{"medium"});
    }

    // Placeholders never read the store; timelines do, with their reload policy.
    void providers()
    {
        QTemporaryDir data;
        // The stored 10 calories and English let the test tell store reads apart from the sample's
        // 1320.
        QVERIFY(WidgetStore::open(data.path())->set({{QStringLiteral("caloriesConsumed"), 10}, {QStringLiteral("lang"), "en"}}));
        const QTimeZone zone = kNow.timeZone();
        // A placeholder and a preview snapshot (true) both show the sample's 1320; a snapshot that
        // is not a preview reads the stored 10.
        QCOMPARE(NalvoProvider().placeholder(kNow).data.value<NalvoData>().consumed, 1320);
        QCOMPARE(NalvoProvider().snapshot(kNow, true, data.path()).data.value<NalvoData>().consumed, 1320);
        QCOMPARE(NalvoProvider().snapshot(kNow, false, data.path()).data.value<NalvoData>().consumed, 10);
        const WidgetTimeline calories = NalvoProvider().timeline(kNow, zone, data.path());
        QCOMPARE(calories.entry.data.value<NalvoData>().consumed, 10);
        // The calorie timeline reloads at the next daily refresh in its zone; the friend timeline
        // reloads one hour after kNow.
        QCOMPARE(calories.reloadAt, WidgetFormat::nextDailyRefresh(kNow, zone));
        QCOMPARE(FriendFoodProvider().timeline(kNow, zone, data.path()).reloadAt, kNow.addSecs(3600));
        // The water placeholder gets no data path, so it shows the Arabic default whatever the
        // store holds.
        QVERIFY(WaterProvider().placeholder(kNow).data.value<WaterData>().isArabic);
    }
};

QTEST_GUILESS_MAIN(TestWidgetData)
#include "test_widget_data.moc"

/*
 * Checks the onboarding questionnaire's pure rules without any network: the weight ruler's
 * pixel-to-kilogram mapping, speed verdict keys, birth year lists and birth dates in a time zone,
 * the workout preference steps and their progress, the teaser and recipe showcase picks, goal
 * keys, and the macro keypad. Most checks are Qt data-driven pairs in which a `_data` slot builds
 * named rows and its namesake slot fetches each row, calls one rule and compares the result with
 * the expected column. The two helpers build minimal catalogue exercises and reduce pick results
 * to ids so that lists can be compared directly.
 */
#include "screens/onboarding/OnboardingRules.h"
#include "screens/onboarding/WorkoutPrefsState.h"
#include "widgets/EditMacroBottomSheet.h"

#include <QtTest>

// Lets `RecipeCard` travel in a `QVariant`, which `QTest::addColumn` needs to hold the expected
// card lists of `recipes_data`.
Q_DECLARE_METATYPE(onb::RecipeCard)

// The questionnaire's rules without the cloud: ruler, speed verdicts,
// birth dates, the training steps, the teaser's and the showcase's picks,
// and the keypad.
class OnboardingRulesTest : public QObject {
    Q_OBJECT

    static ExerciseModel exercise(const QString &id, const QString &muscle, const QString &location = {},
                                  bool bodyweight = false)
    {
        // Fills only the fields the picking rules read; the id doubles as the English name, and
        // the image link is made unique and non-empty from the id.
        ExerciseModel e;
        e.id = id;
        e.nameEn = id;
        e.primaryMuscleEn = muscle;
        e.location = location;
        e.isBodyweightOnly = bodyweight;
        e.imgLink = QStringLiteral("https://img/") + id;
        return e;
    }
    static QStringList ids(const QList<ExerciseModel> &list)
    {
        // Keeps catalogue order, so the comparisons below also check the order of the picks, not
        // just which exercises were picked.
        QStringList out;
        for (const ExerciseModel &e : list) out.append(e.id);
        return out;
    }

private slots:
    void ruler_data()
    {
        // Rows give a scroll offset in pixels and the weight expected there, read from the
        // optional returned by `rulerWeight`.
        QTest::addColumn<double>("offset");
        QTest::addColumn<int>("weight"); // -1: ignored
        // The rows treat the ruler as starting at 30 kg with 24 px per kilogram, so 70 kg sits at
        // 40 * 24 = 960 px.
        const double at70 = (70 - 30) * 24.0;
        QTest::newRow("on 70") << at70 << 70;
        QTest::newRow("11 px past 70 still 70") << at70 + 11 << 70;
        // Twelve pixels is half of a 24 px step, so the weight rounds half up to the next
        // kilogram.
        QTest::newRow("12 px past 70 is 71 (half up)") << at70 + 12 << 71;
        QTest::newRow("start") << 0.0 << 30;
        QTest::newRow("end") << 220 * 24.0 << 250;
        // Overscroll beyond either end, as in a bounce, yields no weight rather than a clamped
        // one.
        QTest::newRow("bounce before start") << -13.0 << -1;
        QTest::newRow("bounce past end") << 220 * 24.0 + 13 << -1;
    }
    void ruler()
    {
        QFETCH(double, offset);
        QFETCH(int, weight);
        QCOMPARE(onb::rulerWeight(offset).value_or(-1), weight);
    }

    void rulerStartsAtTheCurrentWeight()
    {
        // With 80 kg the offset is (80 - 30) * 24 = 1200 px, which fits under a maximum of 10000.
        QCOMPARE(onb::rulerOffset(80, 10000), 50 * 24.0);
        QCOMPARE(onb::rulerOffset(80, 100), 100.0);  // clamped to the end
        // A weight below the ruler's start clamps to offset zero, and a negative maximum also
        // gives zero.
        QCOMPARE(onb::rulerOffset(20, 100), 0.0);
        QCOMPARE(onb::rulerOffset(80, -5), 0.0);
    }

    void speedVerdict_data()
    {
        QTest::addColumn<bool>("losing");
        QTest::addColumn<double>("speed");
        QTest::addColumn<QString>("key");
        // For losing weight, 0.5 to 1.2 is ideal, anything below is slow and 1.3 is too fast for
        // the skin.
        QTest::newRow("losing 0.4") << true << 0.4 << "onboarding.speed_slow";
        QTest::newRow("losing 0.5") << true << 0.5 << "onboarding.speed_ideal";
        QTest::newRow("losing 1.2") << true << 1.2 << "onboarding.speed_ideal";
        QTest::newRow("losing 1.3") << true << 1.3 << "onboarding.speed_fast_skin";
        // A slider value a hair under 0.5 must still read as ideal, like 0.5 itself.
        QTest::newRow("losing slider 0.4999") << true << 0.4999 << "onboarding.speed_ideal";
        // Gaining uses a narrower band: 0.2 to 0.5 is ideal, 0.1 is slow and 0.6 is too fast for
        // fat gain.
        QTest::newRow("gaining 0.1") << false << 0.1 << "onboarding.speed_slow";
        QTest::newRow("gaining 0.2") << false << 0.2 << "onboarding.speed_ideal";
        QTest::newRow("gaining 0.5") << false << 0.5 << "onboarding.speed_ideal";
        QTest::newRow("gaining 0.6") << false << 0.6 << "onboarding.speed_fast_fat";
    }
    void speedVerdict()
    {
        QFETCH(bool, losing);
        QFETCH(double, speed);
        QTEST(onb::speedVerdict(losing, speed), "key");
    }

    void birthYears()
    {
        const QList<int> years = onb::birthYears(2026);
        // The list runs from newest to oldest: it starts fourteen years before the given year and
        // spans exactly 100 years.
        QCOMPARE(years.size(), 100);
        QCOMPARE(years.first(), 2012);
        QCOMPARE(years.last(), 1913);
    }

    void birthDate_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QTime>("time");
        QTest::newRow("plain") << "Asia/Riyadh" << 1990 << 5 << 17 << QDate(1990, 5, 17) << QTime(0, 0);
        // An out-of-range day spills into the next month instead of failing: day 31 of a 28-day
        // February lands on the third day of the following month.
        QTest::newRow("31 February carries over") << "Asia/Riyadh" << 2001 << 2 << 31 << QDate(2001, 3, 3) << QTime(0, 0);
        QTest::newRow("31 April is 1 May") << "Asia/Riyadh" << 2001 << 4 << 31 << QDate(2001, 5, 1) << QTime(0, 0);
        // Lebanon's clocks jumped from 00:00 to 01:00 on 26 March 2000.
        QTest::newRow("no midnight in Beirut") << "Asia/Beirut" << 2000 << 3 << 26 << QDate(2000, 3, 26) << QTime(1, 0);
    }
    void birthDate()
    {
        QFETCH(QString, zone);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        // The zone is built from its IANA id, and the result is converted back into that zone
        // before the date and time are compared.
        const QTimeZone tz(zone.toUtf8());
        const QDateTime dt = onb::birthDate(year, month, day, tz);
        QVERIFY(dt.isValid());
        QTEST(dt.toTimeZone(tz).date(), "date");
        QTEST(dt.toTimeZone(tz).time(), "time");
    }

    void workoutSteps_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<double>>("progress");
        // An empty place gives the same three steps as the gym; only home inserts the equipment
        // step.
        QTest::newRow("nothing chosen") << "" << QStringList{"place", "split", "level"} << QList<double>{0.84, 0.865, 0.89};
        QTest::newRow("gym") << "gym" << QStringList{"place", "split", "level"} << QList<double>{0.84, 0.865, 0.89};
        // Progress is spread evenly from 0.84 to 0.89: three steps move by 0.025 each, four steps
        // by 0.05 / 3, about 0.0167.
        QTest::newRow("home") << "home" << QStringList{"place", "equipment", "split", "level"}
                              << QList<double>{0.84, 0.8567, 0.8733, 0.89};
    }
    void workoutSteps()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, steps);
        QFETCH(QList<double>, progress);
        QCOMPARE(onb::workoutSteps(place), steps);
        for (int i = 0; i < steps.size(); ++i)
            QVERIFY2(qAbs(onb::workoutProgress(i, int(steps.size())) - progress[i]) < 0.0001, qPrintable(QString::number(i)));
    }

    // The state keeps choices across steps and switching place.
    void workoutPrefsSteps()
    {
        WorkoutPrefsState s;
        // No place has been chosen yet, so `next()` must leave the index at the first step.
        QVERIFY(!s.canAdvance());
        s.next();
        QCOMPARE(s.index(), 0);
        s.choose("home");
        s.next();
        QCOMPARE(s.step(), QString("equipment"));
        // The equipment step accepts an empty selection, unlike the place step.
        QVERIFY(s.canAdvance()); // nothing chosen is allowed
        s.toggleEquipment("dumbbells");
        s.toggleEquipment("bench");
        s.toggleEquipment("barbell");
        // A second toggle of the same item removes it, so barbell ends up unselected.
        s.toggleEquipment("barbell");
        QCOMPARE(s.equipment(), (QStringList{"dumbbells", "bench"}));
        s.chooseBodyweightOnly();
        QVERIFY(s.bodyweightOnly());
        // Choosing bodyweight-only clears any equipment picked so far, and picking equipment
        // afterwards clears bodyweight-only again.
        QVERIFY(s.equipment().isEmpty());
        s.toggleEquipment("pullup");
        QVERIFY(!s.bodyweightOnly());
        QVERIFY(s.back());
        s.choose("gym");
        // Going back and choosing the gym recomputes the steps without the equipment step.
        QCOMPARE(s.steps(), (QStringList{"place", "split", "level"}));
        // `back()` returns false on the first step, which lets callers rewind with a loop.
        QVERIFY(!s.back());
    }

    void teaser_data()
    {
        QTest::addColumn<QList<ExerciseModel>>("all");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("bodyweight");
        QTest::addColumn<QStringList>("picked");
        const QList<ExerciseModel> sameMuscle{exercise("a", "chest", "gym"), exercise("b", "chest", "gym"),
                                              exercise("c", "chest", "gym"), exercise("d", "chest", "gym"),
                                              exercise("e", "chest", "gym"), exercise("f", "chest", "gym")};
        // With a single muscle, one pick comes from the muscle pass and four more are filled in
        // catalogue order, giving five.
        QTest::newRow("one muscle: 1 + 4") << sameMuscle << "gym" << false << QStringList{"a", "b", "c", "d", "e"};
        const QList<ExerciseModel> mixed{exercise("a", "chest", "gym"),    exercise("b", "chest", "gym"),
                                         exercise("c", "back", "either"),  exercise("d", "legs", "home"),
                                         exercise("e", "", ""),            exercise("f", "arms", "gym"),
                                         exercise("g", "core", "gym"),     exercise("h", "chest", "gym")};
        // At the gym, home-only exercise d is left out; a, c, e, f and g each bring a new muscle
        // (e's empty muscle counts as its own), so the repeated chest entries b and h are skipped.
        QTest::newRow("gym: muscles first, then any")
            << mixed << "gym" << false << QStringList{"a", "c", "e", "f", "g"};
        // At home fewer than five exercises suit, so the picks are taken from the whole list,
        // again one per distinct muscle in order.
        QTest::newRow("fewer than 5 at home: the whole pool")
            << mixed << "home" << false << QStringList{"a", "c", "d", "e", "f"};
        QList<ExerciseModel> bodyweight = mixed;
        bodyweight[1].isBodyweightOnly = true;
        // Only b is bodyweight-only, too few for a preview, so the whole list is used and the
        // result matches the home row.
        QTest::newRow("bodyweight, one suits: whole pool") << bodyweight << "home" << true
                                                          << QStringList{"a", "c", "d", "e", "f"};
        // An empty catalogue gives an empty pick, not a failure.
        QTest::newRow("empty") << QList<ExerciseModel>{} << "gym" << false << QStringList{};
    }
    void teaser()
    {
        QFETCH(QList<ExerciseModel>, all);
        QFETCH(QString, place);
        QFETCH(bool, bodyweight);
        QTEST(ids(onb::pickTeaser(all, place, bodyweight, true)), "picked");
    }

    // The day previewed after the equipment choices, as the taps leave the
    // preferences: only the place and bodyweight-only choose the pool; the
    // equipment picked at home does not narrow it (a band or bench exercise
    // done at home stays in).
    void teaserByEquipment_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("picked");
        const QStringList home{"band", "dip", "curl", "squat", "press"};
        const QStringList bodyweight{"squat", "plank", "pushup", "bridge", "lunge"};
        const QStringList gym{"bench", "row", "press", "deadlift", "pulldown"};
        QTest::newRow("home, dumbbells only") << QStringList{"home", "+dumbbells"} << home;
        QTest::newRow("home, nothing chosen") << QStringList{"home"} << home;
        // Every home row without bodyweight-only expects the same five: the home and
        // either-location exercises with distinct muscles in catalogue order.
        QTest::newRow("home, every piece") << QStringList{"home", "+dumbbells", "+barbell", "+bench", "+pullup"} << home;
        // The bodyweight pool repeats quads for squat and lunge, so lunge is only reached in the
        // fill pass after bridge.
        QTest::newRow("home, bodyweight only") << QStringList{"home", "bodyweight"} << bodyweight;
        QTest::newRow("dumbbells, then bodyweight only") << QStringList{"home", "+dumbbells", "bodyweight"} << bodyweight;
        QTest::newRow("bodyweight only, then bench") << QStringList{"home", "bodyweight", "+bench"} << home;
        // Switching to the gym drops the home pool entirely, even with equipment still selected.
        QTest::newRow("dumbbells at home, then the gym") << QStringList{"home", "+dumbbells", "gym"} << gym;
    }
    void teaserByEquipment()
    {
        QFETCH(QStringList, taps);
        const QList<ExerciseModel> catalogue{
            exercise("bench", "chest", "gym"),         exercise("band", "upper_back", "home"),
            exercise("dip", "triceps", "home"),        exercise("row", "upper_back", "gym"),
            exercise("curl", "biceps", "home"),        exercise("squat", "quads", "home", true),
            exercise("press", "front_delts", "either"), exercise("plank", "abs", "home", true),
            exercise("pushup", "chest", "home", true), exercise("deadlift", "hamstrings", "gym"),
            exercise("lunge", "quads", "home", true),  exercise("bridge", "glutes", "home", true),
            exercise("pulldown", "lats", "gym"),
        };
        WorkoutPrefsState prefs;
        for (const QString &tap : taps) {
            // A place tap rewinds to the first step before choosing and then advances, so it also
            // replaces an earlier place.
            if (tap == "home" || tap == "gym") {
                while (prefs.back()) {}
                prefs.choose(tap);
                prefs.next();
            } else if (tap == "bodyweight") {
                prefs.chooseBodyweightOnly();
            } else {
                // Equipment taps carry a leading `+`, which is stripped before toggling.
                prefs.toggleEquipment(tap.mid(1));
            }
        }
        // Only the state's place and bodyweight flag reach the picker; the equipment list is never
        // passed.
        QTEST(ids(onb::pickTeaser(catalogue, prefs.place(), prefs.bodyweightOnly(), true)), "picked");
    }

    // The English primary muscle of the catalogue is a key: a row shows its label.
    void teaserMuscle_data()
    {
        QTest::addColumn<QString>("primaryEn");
        QTest::addColumn<QString>("primaryAr");
        QTest::addColumn<QStringList>("muscles");
        QTest::addColumn<QStringList>("labelsEn");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("shown");
        const QStringList muscles{"upper_back", "side_delts"};
        const QStringList labels{"Upper back", "Side delts"};
        const QString ar = QString::fromUtf8("أعلى الظهر");
        // A muscle key is shown with the English label stored at the same position in the muscle
        // list.
        QTest::newRow("key with its label") << "upper_back" << ar << muscles << labels << true << "Upper back";
        QTest::newRow("key, labels in another order")
            << "side_delts" << ar << muscles << labels << true << "Side delts";
        // Without a label, the key itself is turned into text by replacing underscores with spaces
        // and capitalising the first letter.
        QTest::newRow("key without a label") << "upper_back" << ar << QStringList{} << QStringList{} << true << "Upper back";
        QTest::newRow("one-word key") << "chest" << ar << QStringList{"chest"} << QStringList{} << true << "Chest";
        // A value that is not a known key, such as an already readable label, is shown unchanged.
        QTest::newRow("already a label") << "Upper Back" << ar << muscles << labels << true << "Upper Back";
        // In Arabic the Arabic primary muscle is shown directly, with no key lookup.
        QTest::newRow("Arabic") << "upper_back" << ar << muscles << labels << false << ar;
        QTest::newRow("none") << "" << "" << QStringList{} << QStringList{} << true << "";
    }
    void teaserMuscle()
    {
        QFETCH(QString, primaryEn);
        QFETCH(QString, primaryAr);
        QFETCH(QStringList, muscles);
        QFETCH(QStringList, labelsEn);
        QFETCH(bool, english);
        ExerciseModel e = exercise("x", primaryEn);
        e.primaryMuscleAr = primaryAr;
        e.muscles = muscles;
        e.muscleLabelsEn = labelsEn;
        QTEST(onb::teaserMuscle(e, english), "shown");
    }

    void recipes_data()
    {
        QTest::addColumn<QList<QVariantMap>>("docs");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QList<onb::RecipeCard>>("cards");
        // Calories of 449.6 are expected to round to 450 on the card.
        const QVariantMap cover{{"cover_image_url", "c.jpg"}, {"name", "Soup"}, {"name_ar", "شوربة"}, {"calories", 449.6}};
        // An empty English name falls back to the Arabic one, and with no cover image the first
        // entry of `image_urls` is used.
        const QVariantMap urls{{"image_urls", QVariantList{"u1.jpg", "u2.jpg"}}, {"name", ""}, {"name_ar", "سلطة"}};
        const QVariantMap noImage{{"name", "Plain"}, {"calories", 300}};
        const QVariantMap emptyImage{{"cover_image_url", ""}, {"image_urls", QVariantList{}}, {"name", "Empty"}};
        const QVariantMap noName{{"cover_image_url", "x.jpg"}};
        // Documents with no image at all, or with only empty image fields, are dropped, as is one
        // without any name.
        QTest::newRow("English")
            << QList<QVariantMap>{cover, urls, noImage, emptyImage, noName} << true
            << QList<onb::RecipeCard>{{"Soup", "c.jpg", 450}, {"سلطة", "u1.jpg", std::nullopt}};
        // In Arabic an empty `name_ar` falls back to the English name, and missing calories stay
        // empty.
        QTest::newRow("Arabic, empty name_ar falls back")
            << QList<QVariantMap>{QVariantMap{{"cover_image_url", "c.jpg"}, {"name", "Soup"}, {"name_ar", ""}}, urls}
            << false << QList<onb::RecipeCard>{{"Soup", "c.jpg", std::nullopt}, {"سلطة", "u1.jpg", std::nullopt}};
        QList<QVariantMap> twelve;
        for (int i = 0; i < 12; ++i)
            twelve.append(QVariantMap{{"cover_image_url", QString("%1.jpg").arg(i)}, {"name", QString("R%1").arg(i)}});
        QList<onb::RecipeCard> five;
        for (int i = 0; i < 5; ++i) five.append({QString("R%1").arg(i), QString("%1.jpg").arg(i), std::nullopt});
        // Of twelve valid documents only the first five are kept, in input order.
        QTest::newRow("at most five") << twelve << true << five;
    }
    void recipes()
    {
        QFETCH(QList<QVariantMap>, docs);
        QFETCH(bool, english);
        QTEST(onb::pickRecipes(docs, english), "cards");
    }

    void recipeOfAnUnexpectedTypeFails()
    {
        // A name of the wrong type makes the picker throw instead of skipping the document.
        const QList<QVariantMap> docs{{{"cover_image_url", "c.jpg"}, {"name", 12}}};
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, onb::pickRecipes(docs, true));
    }

    void goalKeys()
    {
        QCOMPARE(onb::goalKey("onboarding.pledge_", "role_model"), QString("onboarding.pledge_role_model"));
        // An empty value, or one the prefix does not accept, falls back to the prefix plus
        // `default`.
        QCOMPARE(onb::goalKey("onboarding.pledge_", ""), QString("onboarding.pledge_default"));
        QCOMPARE(onb::goalKey("onboarding.motivation_", "sleep"), QString("onboarding.motivation_default"));
    }

    void keypad_data()
    {
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("keys"); // digits, "<" for backspace
        QTest::addColumn<QString>("value");
        // Only the digits of the opening text are kept, so a unit suffix is removed.
        QTest::newRow("150g opens as 150") << "150g" << "" << "150";
        // Digits stop being accepted after four: of 7 and 8 only 7 fits after 150.
        QTest::newRow("four digits at most") << "150g" << "78" << "1507";
        // A typed digit replaces a lone zero instead of being appended to it.
        QTest::newRow("no leading zero") << "0" << "5" << "5";
        QTest::newRow("0 on 0") << "0" << "0" << "0";
        // Backspace on the last digit leaves "0", but an opening with no digits stays empty after
        // a backspace.
        QTest::newRow("backspace on one digit") << "7" << "<" << "0";
        QTest::newRow("backspace on 0") << "0" << "<" << "0";
        QTest::newRow("no digit opens empty") << "g" << "<" << "";
        QTest::newRow("first digit on empty") << "g" << "<4" << "4";
        // An opening longer than four digits is kept as it is; the typed 9 is refused, and
        // backspace then shortens it to four.
        QTest::newRow("longer value kept, shortened") << "12345" << "9<" << "1234";
    }
    void keypad()
    {
        QFETCH(QString, opening);
        QFETCH(QString, keys);
        EditMacroBottomSheet sheet;
        sheet.setInitialValue(opening);
        for (const QChar k : keys) {
            // Any character other than `<` is sent as its digit value.
            if (k == QLatin1Char('<')) sheet.backspace();
            else sheet.pressDigit(k.digitValue());
        }
        QTEST(sheet.value(), "value");
    }
};

// Creates a core application and runs the private test slots, feeding each `_data` slot's rows to
// its namesake.
QTEST_GUILESS_MAIN(OnboardingRulesTest)
#include "test_onboarding_rules.moc"

/*
 * Checks nutrition::calculate, which turns a person's answers into daily calories, macros, TDEE, a
 * goal, and the weeks and date to reach a target weight. Worked rows are run against a fixed time.
 * Other slots cover the map, entry and JS forms of the result and their key order. They also cover
 * the refusal of implausible numbers through ImplausibleInput naming the field, and MissingFields
 * when a needed answer is absent. The rest cover shareBurnedCalories spreading burned calories
 * over macro goals, and profileInputs building inputs from a UserModel only when every needed
 * answer is there.
 */
#include "utils/NutritionCalculator.h"
#include "utils/ProfileTargets.h"

#include <QJSEngine>
#include <QtTest>

using nutrition::Inputs;
using nutrition::Targets;

// The daily targets: worked examples, the clamps, both sexes, the activity
// factors and their fallback, the keto split and the share of burned calories.
class TargetsTest : public QObject {
    Q_OBJECT
    const QDateTime now{QDate(2026, 3, 1), QTime(9, 0), Qt::UTC};

private slots:
    // The tdee column equals BMR × activity factor, with BMR = 10·kg + 6.25·cm − 5·age + 5 for men
    // and − 161 for women. In the first row, 800 + 1125 − 150 + 5 = 1780, and 1780 × 1.55 = 2759.
    // The rows imply 1.2 for "0" and for unknown or empty levels, 1.375 for "1-2", 1.55 for "3-5"
    // and 1.725 for "+6".
    void calculate_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("age");
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("height");
        QTest::addColumn<QString>("activity");
        QTest::addColumn<double>("weekly");
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("diet");
        QTest::addColumn<int>("tdee");
        QTest::addColumn<int>("calories");
        QTest::addColumn<int>("protein");
        QTest::addColumn<int>("carbs");
        QTest::addColumn<int>("fat");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<int>("weeks");

        // gender age kg cm activity weekly target diet | tdee kcal P C F goal weeks
        QTest::newRow("man, cutting") << "male" << 30 << 80.0 << 180.0 << "3-5" << -0.5 << 75.0 << "classic"
                                      << 2759 << 2200 << 193 << 193 << 73 << "cutting" << 10;
        // The rows fit 1100 kcal a day per kilogram of weekly change, with classic calories
        // rounded to a multiple of 50. Here 1614 + 275 = 1889 becomes 1900; in the first row 2759
        // − 550 = 2209 becomes 2200.
        QTest::newRow("woman, bulking") << "female" << 25 << 60.0 << 165.0 << "0" << 0.25 << 65.0 << "classic"
                                        << 1614 << 1900 << 95 << 238 << 63 << "bulking" << 20;
        // On keto the calories are rebuilt from the rounded grams, so they need not be a multiple
        // of 50: 180·4 + 25·4 + 131·9 = 1999.
        QTest::newRow("man on keto: not a multiple of 50")
            << "male" << 40 << 90.0 << 175.0 << "+6" << -1.0 << 80.0 << "keto" << 3103 << 1999 << 180 << 25 << 131
            << "cutting" << 10;
        // The rows in capitals give the same numbers as their lower-case twins, so diet and gender
        // are matched without regard to case.
        QTest::newRow("Keto in capitals") << "male" << 40 << 90.0 << 175.0 << "+6" << -1.0 << 80.0 << "Keto"
                                          << 3103 << 1999 << 180 << 25 << 131 << "cutting" << 10;
        QTest::newRow("woman on keto, low activity")
            << "female" << 30 << 70.0 << 165.0 << "1-2" << -0.5 << 65.0 << "keto" << 1953 << 1403 << 112 << 25 << 95
            << "cutting" << 10;
        // The fat the calories leave here is (2521 − 1100 − 180·4 − 25·4) / 9 ≈ 67 g, which is
        // under 100 g, one gram per kilogram. So fat is raised to 100 g and the calories follow:
        // 720 + 100 + 900 = 1720.
        QTest::newRow("woman on keto: fat floor of her weight")
            << "female" << 30 << 100.0 << 150.0 << "3-5" << -1.0 << 90.0 << "keto" << 2521 << 1720 << 180 << 25
            << 100 << "cutting" << 10;
        // 992 − 1100 is negative, so the calories rise to the floor: 1400 for a woman here, and
        // 1600 for a man in the next row.
        QTest::newRow("old woman raised to 1400") << "female" << 80 << 45.0 << 150.0 << "0" << -1.0 << 40.0 << "classic"
                                                  << 992 << 1400 << 105 << 122 << 54 << "cutting" << 5;
        QTest::newRow("man raised to 1600") << "male" << 80 << 45.0 << 150.0 << "0" << -1.0 << 40.0 << "classic"
                                            << 1191 << 1600 << 140 << 140 << 53 << "cutting" << 5;
        // The ceilings: 5658 + 1100 is held at 4500 for a man, and 4294 + 1100 at 3500 for a
        // woman.
        QTest::newRow("man held at 4500") << "male" << 20 << 200.0 << 220.0 << "+6" << 1.0 << 210.0 << "classic"
                                          << 5658 << 4500 << 281 << 563 << 125 << "bulking" << 10;
        QTest::newRow("woman held at 3500") << "female" << 20 << 150.0 << 200.0 << "+6" << 1.0 << 160.0 << "classic"
                                            << 4294 << 3500 << 175 << 438 << 117 << "bulking" << 10;
        // The Arabic word is read as female: the numbers equal those of "woman, bulking".
        QTest::newRow("Arabic feminine gender") << "أنثى" << 25 << 60.0 << 165.0 << "0" << 0.25 << 65.0 << "classic"
                                                << 1614 << 1900 << 95 << 238 << 63 << "bulking" << 20;
        QTest::newRow("Male in capitals") << "Male" << 30 << 80.0 << 180.0 << "3-5" << -0.5 << 75.0 << "classic"
                                          << 2759 << 2200 << 193 << 193 << 73 << "cutting" << 10;
        // A weekly change of 0 keeps the weight: 0 weeks, and the target date equals now.
        QTest::newRow("1-2 workouts") << "male" << 30 << 80.0 << 180.0 << "1-2" << 0.0 << 80.0 << "classic"
                                      << 2448 << 2450 << 153 << 306 << 68 << "maintenance" << 0;
        // An unlisted level and an empty one both fall back to 1.2: 1780 × 1.2 = 2136, shown as
        // 2150.
        QTest::newRow("unknown activity: 1.2") << "male" << 30 << 80.0 << 180.0 << "7+" << 0.0 << 80.0 << "classic"
                                               << 2136 << 2150 << 134 << 269 << 60 << "maintenance" << 0;
        QTest::newRow("empty activity: 1.2") << "male" << 30 << 80.0 << 180.0 << "" << 0.0 << 80.0 << "classic"
                                             << 2136 << 2150 << 134 << 269 << 60 << "maintenance" << 0;
    }
    void calculate()
    {
        QFETCH(QString, gender);
        QFETCH(int, age);
        QFETCH(double, weight);
        QFETCH(double, height);
        QFETCH(QString, activity);
        QFETCH(double, weekly);
        QFETCH(double, target);
        QFETCH(QString, diet);

        Inputs in;
        in.gender = gender;
        in.birthDate = now.addDays(-(qint64(age) * 365 + 10));
        in.activityLevel = activity;
        in.currentWeight = weight;
        in.height = height;
        in.targetWeight = target;
        in.weeklyChange = weekly;
        in.dietPreference = diet;
        const Targets t = nutrition::calculate(in, now);

        QTEST(t.tdee, "tdee");
        QTEST(t.calories, "calories");
        QTEST(t.protein, "protein");
        QTEST(t.carbs, "carbs");
        QTEST(t.fat, "fat");
        QTEST(t.goal, "goal");
        QTEST(t.weeksNeeded, "weeks");
        // The total change is the distance between target and current weight in either direction,
        // for example 5 kg when cutting from 80 to 75.
        QCOMPARE(t.totalWeightChange, std::abs(target - weight));
        // The target date is now plus whole weeks, so 10 weeks gives 70 days.
        QFETCH(int, weeks);
        // Keeping the weight: no weeks and today, not a division by zero.
        QCOMPARE(t.targetDate, now.addDays(qint64(weeks) * 7));
    }

    void resultKeepsItsKeys()
    {
        // Inputs is filled in order: activity level, birth date, gender, current weight, height,
        // target weight, weekly change and diet.
        Inputs in{QStringLiteral("3-5"), now.addDays(-(30 * 365 + 10)), QStringLiteral("male"), 80, 180, 75, -0.5, {}};
        const QVariantMap m = nutrition::calculate(in, now).toMap();
        // calories must stay an int in the map, not a double.
        QCOMPARE(m.value("calories").typeId(), QMetaType::Int);
        // 5 kg at 0.5 kg a week needs 10 weeks, which puts the target date 70 days after now.
        QCOMPARE(m.value("totalWeightChange").toDouble(), 5.0);
        QCOMPARE(m.value("weeksNeeded").toInt(), 10);
        QCOMPARE(m.value("targetDate").toDateTime(), now.addDays(70));
        QCOMPARE(m.value("goal").toString(), QString("cutting"));
    }

    // Values no person has (a damaged document, a slip of the finger) are
    // refused before anything is computed: 1e9 kg once gave -1,979,869,084 kcal.
    void implausibleInputRefused_data()
    {
        // A row with an empty field column must compute; any other row must throw ImplausibleInput
        // naming that field.
        QTest::addColumn<double>("weight");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("ageDays");
        QTest::addColumn<double>("weekly");
        QTest::addColumn<QString>("field"); // empty: computed
        const int age30 = 30 * 365 + 10;
        QTest::newRow("plausible") << 80.0 << 75.0 << 180.0 << age30 << -0.5 << "";
        // The accepted edges in these rows: 20 and 400 kg for either weight, 50 and 280 cm, up to
        // 120 years of age, and a weekly change from 0.05 to 2 kg in size.
        QTest::newRow("edges") << 20.0 << 400.0 << 280.0 << 120 * 365 + 10 << 2.0 << "";
        QTest::newRow("lower edges") << 400.0 << 20.0 << 50.0 << 10 * 365 << -0.05 << "";
        QTest::newRow("weight 1e9") << 1e9 << 75.0 << 180.0 << age30 << -0.5 << "currentWeight";
        QTest::newRow("weight 0") << 0.0 << 75.0 << 180.0 << age30 << -0.5 << "currentWeight";
        // NaN compares false against any bound, yet it must be refused like 0.
        QTest::newRow("weight NaN") << qQNaN() << 75.0 << 180.0 << age30 << -0.5 << "currentWeight";
        QTest::newRow("target 1e9") << 80.0 << 1e9 << 180.0 << age30 << 0.5 << "targetWeight";
        QTest::newRow("height 1e6") << 80.0 << 75.0 << 1e6 << age30 << -0.5 << "height";
        QTest::newRow("height -180") << 80.0 << 75.0 << -180.0 << age30 << -0.5 << "height";
        // A count of −1 days puts the birth date one day after now.
        QTest::newRow("born tomorrow") << 80.0 << 75.0 << 180.0 << -1 << -0.5 << "age";
        QTest::newRow("born 500 years ago") << 80.0 << 75.0 << 180.0 << 500 * 365 << -0.5 << "age";
        // 5 kg at 1e-9 kg a week would need 5e9 weeks, more than an int holds, so the rate is
        // refused before anything is computed.
        QTest::newRow("1e-9 kg a week: weeks overflow") << 80.0 << 75.0 << 180.0 << age30 << -1e-9 << "weightChangePerWeek";
        QTest::newRow("50 kg a week") << 80.0 << 75.0 << 180.0 << age30 << -50.0 << "weightChangePerWeek";
    }
    void implausibleInputRefused()
    {
        QFETCH(double, weight);
        QFETCH(double, target);
        QFETCH(double, height);
        QFETCH(int, ageDays);
        QFETCH(double, weekly);
        QFETCH(QString, field);
        // Every row uses "+6" and male, so a computed result must land inside the man's 1600 to
        // 4500 clamp.
        Inputs in{QStringLiteral("+6"), now.addDays(-ageDays), QStringLiteral("male"), weight, height, target, weekly, {}};
        // If calculate returns, the row must expect success. If it throws, the named field must
        // equal the row's, which also fails a row that expected success.
        try {
            const Targets t = nutrition::calculate(in, now);
            QVERIFY2(field.isEmpty(), "computed");
            QVERIFY(t.calories >= 1600 && t.calories <= 4500);
            QVERIFY(t.tdee > 0 && t.protein > 0 && t.fat > 0 && t.weeksNeeded >= 0);
        } catch (const nutrition::ImplausibleInput &e) {
            QCOMPARE(e.field, field);
        }
    }

    // The result's keys in their documented order, for views too.
    void resultKeyOrder()
    {
        Inputs in{QStringLiteral("3-5"), now.addDays(-(30 * 365 + 10)), QStringLiteral("male"), 80, 180, 75, -0.5, {}};
        const Targets t = nutrition::calculate(in, now);
        // entries() and the JS value must both list the keys in this order. Object.keys keeps the
        // insertion order of string keys, so the engine shows the order in which toJSValue set
        // them.
        const QStringList order{"calories", "protein", "carbs", "fat", "tdee",
                                "goal", "targetDate", "totalWeightChange", "weeksNeeded"};
        QStringList keys;
        for (const auto &entry : t.entries()) keys << entry.first;
        QCOMPARE(keys, order);
        QJSEngine engine;
        engine.globalObject().setProperty("result", t.toJSValue(&engine));
        QCOMPARE(engine.evaluate("Object.keys(result).join(',')").toString(), order.join(','));
        QCOMPARE(engine.evaluate("result.calories").toInt(), 2200);
    }

    void missingAnswerThrows_data()
    {
        QTest::addColumn<int>("missing");
        QTest::newRow("gender") << 0;
        QTest::newRow("birth date") << 1;
        QTest::newRow("activity level") << 2;
    }
    void missingAnswerThrows()
    {
        QFETCH(int, missing);
        // Each row clears one of the three optional answers, and calculate must throw
        // MissingFields instead of computing.
        Inputs in{QStringLiteral("0"), now.addYears(-30), QStringLiteral("male"), 80, 180, 75, -0.5, {}};
        if (missing == 0) in.gender.reset();
        if (missing == 1) in.birthDate.reset();
        if (missing == 2) in.activityLevel.reset();
        QVERIFY_THROWS_EXCEPTION(nutrition::MissingFields, nutrition::calculate(in, now));
    }

    // Each goal is scaled by (goal kcal + burned) / goal kcal, at 4 kcal per gram of protein or
    // carbs and 9 for fat. 150·4 + 200·4 + 65·9 = 1985, and 2382 / 1985 = 1.2 turns 150, 200, 65
    // into 180, 240, 78.
    void burnedCaloriesShare_data()
    {
        QTest::addColumn<int>("p");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("f");
        QTest::addColumn<int>("burned");
        QTest::addColumn<int>("protein");
        QTest::addColumn<int>("carbs");
        QTest::addColumn<int>("fat");
        QTest::newRow("worked example") << 150 << 200 << 65 << 397 << 180 << 240 << 78;
        QTest::newRow("nothing burned") << 150 << 200 << 65 << 0 << 150 << 200 << 65;
        // All goals at zero leave no calories to scale by, so the result stays zero and nothing is
        // divided by zero.
        QTest::newRow("no goals: unchanged") << 0 << 0 << 0 << 500 << 0 << 0 << 0;
        // 400 kcal plus 2 is a factor of 1.005, giving 100.5 g, which rounds up to 101.
        QTest::newRow("halves away from zero") << 100 << 0 << 0 << 2 << 101 << 0 << 0;
    }
    void burnedCaloriesShare()
    {
        QFETCH(int, p);
        QFETCH(int, c);
        QFETCH(int, f);
        QFETCH(int, burned);
        const nutrition::Macros m = nutrition::shareBurnedCalories(p, c, f, burned);
        QTEST(m.protein, "protein");
        QTEST(m.carbs, "carbs");
        QTEST(m.fat, "fat");
    }

    // A profile gives inputs only when it holds every answer the targets need;
    // a missing number reads as 0 and counts as missing.
    void profileInputsNeedEveryAnswer_data()
    {
        // Each row names the answer it removes or spoils; an empty value keeps the profile
        // complete.
        QTest::addColumn<QString>("cleared");
        QTest::newRow("complete") << QString();
        for (const char *field : {"gender", "activityLevel", "birthDate", "currentWeight", "height"})
            QTest::newRow(field) << QString::fromLatin1(field);
        QTest::newRow("invalid birth date") << "birthDate=invalid";
        QTest::newRow("weight 0") << "currentWeight=0";
    }
    void profileInputsNeedEveryAnswer()
    {
        QFETCH(QString, cleared);
        UserModel p;
        p.gender = "female";
        p.activityLevel = "1-2";
        p.birthDate = QDateTime(QDate(1996, 3, 1), QTime(0, 0), Qt::UTC);
        p.currentWeight = 70;
        p.height = 165;
        p.targetWeight = 65;
        p.weightChangePerWeek = -0.5;
        p.dietPreference = "keto";
        if (cleared == "gender") p.gender.reset();
        if (cleared == "activityLevel") p.activityLevel.reset();
        if (cleared == "birthDate") p.birthDate.reset();
        // An invalid QDateTime counts as missing, just like a reset one.
        if (cleared == "birthDate=invalid") p.birthDate = QDateTime();
        if (cleared == "currentWeight") p.currentWeight.reset();
        // 0 kg counts as missing, like an absent weight.
        if (cleared == "currentWeight=0") p.currentWeight = 0;
        if (cleared == "height") p.height.reset();
        const std::optional<Inputs> in = nutrition::profileInputs(p);
        QCOMPARE(in.has_value(), cleared.isEmpty());
        if (!in) return;
        // The same targets as the answers given one by one, the diet included.
        const Targets t = nutrition::calculate(*in, now);
        // The profile's answers equal those of the "woman on keto, low activity" row, so the
        // targets match it.
        QCOMPARE(QList<int>({t.tdee, t.calories, t.protein, t.carbs, t.fat}), QList<int>({1953, 1403, 112, 25, 95}));
        const QVariantMap fields = nutrition::targetFields(t);
        // QVariantMap sorts its keys, so the list is alphabetical; every value must be a 64-bit
        // integer.
        QCOMPARE(fields.keys(), QStringList({"dailyCalories", "dailyCarbs", "dailyFat", "dailyProtein", "tdee"}));
        for (const QVariant &v : fields) QCOMPARE(v.typeId(), int(QMetaType::LongLong));
        QCOMPARE(fields.value("dailyCalories").toLongLong(), 1403);
    }
};

QTEST_GUILESS_MAIN(TargetsTest)
#include "test_targets.moc"

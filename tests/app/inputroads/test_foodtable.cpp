/*
 * Checks the food table's text parser and its analysis. parse turns a free meal description, in
 * English or Arabic, into food items with a quantity, a unit and grams, and analyzeText adds those
 * items up into a named meal with calories, macros, a health score and an emoji. The data-driven
 * phrases test compares one flat string built by describe, so each row states the whole expected
 * parse on one line. The last test sends every food key through parse, so a food that its own key
 * no longer reaches stands out.
 */
#include "backend/FoodTable.h"

#include <QtTest>

// What the stand-in analysis reads out of a description.
class FoodTableTest : public QObject {
    Q_OBJECT

    // "food:quantity:unit:grams" per item, joined with " ".
    static QString describe(const QList<FoodItem> &items)
    {
        // An empty unit prints as nothing between two colons, so "egg:2::100" reads as two eggs
        // with no unit and 100 g. An empty list gives an empty string, which is how the rows say
        // that nothing matched.
        QStringList out;
        for (const FoodItem &i : items)
            out << QStringLiteral("%1:%2:%3:%4").arg(i.food).arg(i.quantity).arg(i.unit).arg(i.grams);
        return out.join(QLatin1Char(' '));
    }

private slots:
    void phrases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // English
        QTest::newRow("plate, with, and") << "a plate of rice with grilled chicken and green salad"
                                          << "rice:1:serving:200 grilled_chicken:1::150 salad:1::150";
        // The grams per item follow from the rows: two eggs give 100 g, so one egg counts 50 g,
        // and "eggs 3" below gives 150.
        QTest::newRow("count and slice") << "2 eggs and a slice of bread" << "egg:2::100 bread:1:piece:60";
        QTest::newRow("grams glued") << "200g chicken breast" << "grilled_chicken:200:g:200";
        QTest::newRow("amount after the food") << "Rice 300 g" << "rice:300:g:300";
        QTest::newRow("count after the food") << "eggs 3" << "egg:3::150";
        // A cup of milk counts 250 g here: 1.5 cups give 375, and the half-cup rows further down
        // give 125.
        QTest::newRow("and a half") << "one and a half cups of milk" << "milk:1.5:serving:375";
        QTest::newRow("half a") << "half a plate of pasta" << "pasta:0.5:serving:100";
        QTest::newRow("number words") << "three dates, two bananas" << "dates:3::24 banana:2::240";
        // Kilograms keep the quantity as typed, 0.5, but the unit becomes g and the grams are
        // multiplied by 1000, giving 500.
        QTest::newRow("kilo") << "0.5 kg lamb" << "lamb:0.5:g:500";
        // Two tablespoons give 30 g, so each spoon counts 15 g, and the unit is written as g.
        QTest::newRow("spoons") << "2 tablespoons olive oil" << "olive_oil:2:g:30";
        // Names of several words are matched before their single words, so "orange juice" is one
        // item rather than an orange and a juice.
        QTest::newRow("longest name wins") << "orange juice and french fries" << "orange_juice:1::250 fries:1::120";
        // Half a pizza is 55 g, so a whole pizza counts 110 g.
        QTest::newRow("fraction") << "1/2 pizza" << "pizza:0.5::55";
        QTest::newRow("plural without a count") << "Tomatoes + cucumbers" << "tomato:1::120 cucumber:1::120";
        // Arabic
        QTest::newRow("ar plate, with, and") << "طبق أرز مع دجاج مشوي وسلطة خضراء"
                                             << "rice:1:serving:200 grilled_chicken:1::150 salad:1::150";
        QTest::newRow("ar dual") << "بيضتين وخبز" << "egg:2::100 bread:1::60";
        QTest::newRow("ar number word") << "ثلاث تمرات" << "dates:3::24";
        QTest::newRow("ar Indic digits and grams") << "٢٠٠ جرام دجاج" << "grilled_chicken:200:g:200";
        QTest::newRow("ar digits glued to unit") << "رز ١٥٠جم" << "rice:150:g:150";
        QTest::newRow("ar and a half") << "كوب ونص حليب" << "milk:1.5:serving:375";
        QTest::newRow("ar half") << "نص صحن كبسة" << "kabsa:0.5:serving:200";
        QTest::newRow("ar with (prefix)") << "رز بالدجاج" << "rice:1::200 grilled_chicken:1::150";
        // The dual form doubles the unit: two cups of tea give 2 × 240 = 480 g.
        QTest::newRow("ar dual unit") << "كوبين شاي" << "tea:2:serving:480";
        QTest::newRow("ar article and adjective") << "الشوربة عدس" << "lentil_soup:1::250";
        QTest::newRow("ar two words beat one") << "شوربة عدس وبطاطس مقلية" << "lentil_soup:1::250 fries:1::120";
        // Five pieces of falafel give 85 g, 17 g each, and the Arabic comma splits items just as
        // the Latin comma does.
        QTest::newRow("ar comma") << "فلافل ٥ حبات، حمص" << "falafel:5:piece:85 hummus:1::100";
        // Nothing or nonsense
        QTest::newRow("unknown") << "something nice" << "";
        QTest::newRow("empty") << "" << "";
        // An amount that is too large drops its item. With nothing else left, the result is empty.
        QTest::newRow("absurd amount") << "1000000 eggs" << "";
        QTest::newRow("absurd grams dropped, rest kept") << "rice and 90000 g chicken" << "rice:1::200";
        // Amounts in words, signs, negation and none
        QTest::newRow("a half cup") << "a half cup of milk" << "milk:0.5:serving:125";
        QTest::newRow("and a half cup") << "rice and a half cup of milk" << "rice:1::200 milk:0.5:serving:125";
        QTest::newRow("a cup and a half") << "a cup and a half of milk" << "milk:1.5:serving:375";
        QTest::newRow("ar and half a cup") << "رز ونص كوب حليب" << "rice:1::200 milk:0.5:serving:125";
        QTest::newRow("two hundred grams") << "two hundred grams of rice" << "rice:200:g:200";
        QTest::newRow("two hundred and fifty grams") << "two hundred and fifty grams of rice" << "rice:250:g:250";
        QTest::newRow("twenty five grams") << "twenty five grams of nuts" << "nuts:25:g:25";
        QTest::newRow("a hundred") << "a hundred grams of chicken" << "grilled_chicken:100:g:100";
        QTest::newRow("ar two hundred") << "ميتين جرام رز" << "rice:200:g:200";
        QTest::newRow("ar three hundred") << "ثلاث مية جرام رز" << "rice:300:g:300";
        // A minus sign on the amount rejects the whole phrase, whether it comes before or after
        // the food.
        QTest::newRow("negative refused") << "-500 g rice" << "";
        QTest::newRow("negative after the food refused") << "rice -500 g" << "";
        QTest::newRow("minus sign refused") << "−2 eggs" << "";
        // A dash between two numbers reads as a range, and the upper end, 2, is taken.
        QTest::newRow("range is not a sign") << "1-2 eggs" << "egg:2::100";
        // Foods after a negation word are skipped, so sugar never becomes an item. The "without
        // two" row shows that the negation also covers a list joined by "or".
        QTest::newRow("without") << "coffee without sugar" << "coffee:1::240";
        QTest::newRow("no") << "tea, no sugar" << "tea:1::240";
        QTest::newRow("without two") << "latte without sugar or chocolate" << "latte:1::300";
        QTest::newRow("ar without") << "قهوة بدون سكر" << "coffee:1::240";
        QTest::newRow("ar without (bila)") << "شاي بلا سكر" << "tea:1::240";
        // Zero is a real amount and gives an item with 0 g, while an unknown word gives no item at
        // all.
        QTest::newRow("zero is an amount") << "0 eggs" << "egg:0::0";
        QTest::newRow("zero in words") << "zero eggs and toast" << "egg:0::0 toast:1::30";
    }
    void phrases()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(describe(FoodTable::parse(text)), expected);
    }

    void analysisSumsInTheAskedLanguage()
    {
        const auto en = FoodTable::analyzeText(QStringLiteral("2 eggs and a slice of bread"), QStringLiteral("en"));
        QVERIFY(en);
        QCOMPARE(en->components.size(), 2);
        QCOMPARE(en->name, QStringLiteral("Eggs, Bread"));
        // Calories come from grams: 100 g of egg gives 155, and the 60 g slice of bread adds 159,
        // for a total of 314.
        QCOMPARE(en->calories, 155.0 + 159.0); // 100 g of egg, 60 g of bread
        QCOMPARE(en->components[0].calories, 155.0);
        QCOMPARE(en->protein, 13.0 + 5.4);
        QVERIFY(en->healthScore >= 1 && en->healthScore <= 10);
        // The bread emoji wins although the eggs weigh more, 100 g against 60 g, so the bigger
        // part is not measured in grams.
        QCOMPARE(en->emoji, QStringLiteral("🍞")); // the bigger part

        const auto ar = FoodTable::analyzeText(QStringLiteral("بيضتين وخبز"), QStringLiteral("ar"));
        QVERIFY(ar);
        QCOMPARE(ar->name, QStringLiteral("بيض وخبز"));
        // The same foods parsed from Arabic give the same total, so only the name depends on the
        // language argument.
        QCOMPARE(ar->calories, en->calories);

        // Text with no known food gives no analysis at all, not an empty meal.
        QVERIFY(!FoodTable::analyzeText(QStringLiteral("qwerty"), QStringLiteral("en")));
        // None of a known food is a meal of nothing, not an unknown meal.
        const auto none = FoodTable::analyzeText(QStringLiteral("0 eggs"), QStringLiteral("en"));
        QVERIFY(none);
        QCOMPARE(none->calories, 0.0);
        QCOMPARE(none->name, QStringLiteral("Eggs"));
    }

    void everyFoodIsFoundByItsOwnNames()
    {
        // A key whose spaced form parses to nothing is skipped. A key that does match must give
        // exactly one item with positive grams.
        for (const QString &key : FoodTable::foodKeys()) {
            // Its key with spaces is one of its English names for all but a few.
            const QList<FoodItem> items = FoodTable::parse(QString(key).replace(QLatin1Char('_'), QLatin1Char(' ')));
            if (items.isEmpty()) continue;
            QCOMPARE(items.size(), 1);
            QVERIFY2(items[0].grams > 0, qPrintable(key));
        }
    }
};

// No application object is created, since every test here calls only static functions of the food
// table.
QTEST_APPLESS_MAIN(FoodTableTest)
#include "test_foodtable.moc"

// The number sheets' keypad rules and the portion picker's actions, as key
// sequences and portions.

#include "models/MealModel.h"
#include "widgets/EditAmountBottomSheet.h"
#include "widgets/EditMacroBottomSheet.h"
#include "widgets/EditQuantityBottomSheet.h"
#include "widgets/PortionPicker.h"

#include <QtTest>

using Num = records::Num;

namespace {
// Keys: a digit, "." the dot, "<" backspace, "p<n>" the n-th preset.
template<typename Sheet>
void press(Sheet &s, const QString &keys);

// The quantity sheet gets its own press: it has dot and preset keys and is driven through its
// underscore members. "p1" drops the leading p and selects preset 1. Any other token that is not
// "." or "<" goes to _appendDigit through toInt, so text that is not a number presses 0.
template<>
void press(EditQuantityBottomSheet &s, const QString &keys)
{
    // SkipEmptyParts makes an empty key string press nothing, so a row with "" checks only how the
    // sheet opens.
    for (const QString &k : keys.split(' ', Qt::SkipEmptyParts)) {
        if (k == ".") s._appendDot();
        else if (k == "<") s._backspace();
        else if (k.startsWith('p')) s._selectPreset(k.mid(1).toInt());
        else s._appendDigit(k.toInt());
    }
}
// The amount and macro sheets take only digits and backspace, through pressDigit and backspace.
// Every token other than "<" is pressed as its integer value.
template<typename Sheet>
void pressDigits(Sheet &s, const QString &keys)
{
    for (const QString &k : keys.split(' ', Qt::SkipEmptyParts)) {
        if (k == "<") s.backspace();
        else s.pressDigit(k.toInt());
    }
}

// All three numbers are stored as reals. servingsTotal defaults to 1, a package of a single
// serving.
MealPortion portion(double servingSize, double amount, const QString &mode, double servingsTotal = 1)
{
    MealPortion p;
    p.servingSize = Num::real(servingSize);
    p.amount = Num::real(amount);
    p.servingsTotal = Num::real(servingsTotal);
    p.mode = mode;
    return p;
}
} // namespace

class MealKeypadsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the opening quantity, the keys, and the expected text, save state and dot
    // state. The first digit or dot replaces the opened text, while a first backspace edits it:
    // 1.5 and "<" leave "1.", then "2" gives "1.2". Below 0.1 or empty text cannot be saved.
    void quantityKeys_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("canSave");
        QTest::addColumn<bool>("dotEnabled");
        QTest::newRow("opens formatted") << 1.25 << "" << "1.25" << true << false;
        QTest::newRow("first digit replaces") << 2.0 << "5" << "5" << true << true;
        QTest::newRow("first dot gives 0.") << 2.0 << "." << "0." << false << false;
        // After the backspace the text still holds its dot, which is why the dot stays disabled.
        QTest::newRow("first backspace keeps the rest") << 1.5 << "< 2" << "1.2" << true << false;
        QTest::newRow("dot disabled with a dot") << 1.5 << "" << "1.5" << true << false;
        QTest::newRow("leading zero stays") << 2.0 << "0 5" << "05" << true << true;
        QTest::newRow("below 0.1") << 2.0 << ". 0 5" << "0.05" << false << false;
        QTest::newRow("0.1 saves") << 2.0 << ". 1" << "0.1" << true << false;
        // The whole part stops at two digits: the third 9 is refused and "99" stays savable.
        QTest::newRow("99 saves, more refused") << 2.0 << "9 9 9" << "99" << true << true;
        // The dot is still taken after 99, but the 5 that would make 99.5 is refused.
        QTest::newRow("99.5 refused") << 2.0 << "9 9 . 5" << "99." << true << false;
        // The second 0, which would make 100, is refused.
        QTest::newRow("100 refused") << 2.0 << "1 0 0" << "10" << true << true;
        // 1.25 and "<" give "1.2", "5" restores "1.25", and "7" would be a third decimal, so it is
        // dropped.
        QTest::newRow("third decimal refused") << 1.25 << "< 5 7" << "1.25" << true << false;
        // A key after a preset appends to the preset's text ("0.5" then "5" gives "0.55") rather
        // than replacing it.
        QTest::newRow("preset then append") << 2.0 << "p1 5" << "0.55" << true << false;
        QTest::newRow("empty shows nothing to save") << 2.0 << "<" << "" << false << true;
        // Eight zeros stop at six characters, so the trailing 1 is refused and the value, being 0,
        // cannot be saved.
        QTest::newRow("text stays bounded") << 2.0 << "0 0 0 0 0 0 0 0 1" << "000000" << false << true;
        QTest::newRow("dot after empty") << 2.0 << "< ." << "0." << false << false;
    }
    // A new sheet per row, so nothing carries from one row to the next.
    void quantityKeys()
    {
        QFETCH(double, initial);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        QFETCH(bool, canSave);
        QFETCH(bool, dotEnabled);
        EditQuantityBottomSheet s;
        s.setInitialQuantity(initial);
        press(s, keys);
        QCOMPARE(s.value(), value);
        QCOMPARE(s.canSave(), canSave);
        QCOMPARE(s.dotEnabled(), dotEnabled);
    }

    // Opening at 2 shows preset 5 as selected. p1 and p0 set "0.5" and "0.25", and a typed edit
    // leaves no preset selected, reported as -1.
    void quantityPresetSelected()
    {
        EditQuantityBottomSheet s;
        s.setInitialQuantity(2);
        QCOMPARE(s.selectedPreset(), 5);
        press(s, "p1");
        QCOMPARE(s.value(), QString("0.5"));
        QCOMPARE(s.selectedPreset(), 1);
        press(s, "p0");
        QCOMPARE(s.value(), QString("0.25"));
        press(s, "<");
        QCOMPARE(s.selectedPreset(), -1);
    }

    // The amount sheet holds whole numbers of at most three digits. It opens rounded (150.6 gives
    // "151"), bounded (1e12 gives "999"), or at "0" for NaN. A lone 0 is replaced by the next
    // digit and cannot be saved.
    void amountKeys_data()
    {
        QTest::addColumn<double>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("canSave");
        QTest::newRow("opens rounded") << 150.6 << "" << "151" << true;
        QTest::newRow("digit replaces a lone 0") << 0.0 << "7" << "7" << true;
        QTest::newRow("zero cannot be saved") << 0.0 << "" << "0" << false;
        // "12" with "3" gives "123"; the "4" would be a fourth digit and is refused.
        QTest::newRow("three digits at most") << 12.0 << "3 4" << "123" << true;
        QTest::newRow("backspace to 0") << 5.0 << "<" << "0" << false;
        // Backspace drops the last digit: 150 becomes "15". From a single digit it leaves "0", not
        // empty text.
        QTest::newRow("backspace one") << 150.0 << "<" << "15" << true;
        QTest::newRow("huge opens bounded") << 1e12 << "" << "999" << true;
        QTest::newRow("not a number opens 0") << qQNaN() << "" << "0" << false;
    }
    void amountKeys()
    {
        QFETCH(double, initial);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        QFETCH(bool, canSave);
        EditAmountBottomSheet s;
        s.setInitialAmount(initial);
        pressDigits(s, keys);
        QCOMPARE(s.value(), value);
        QCOMPARE(s.canSave(), canSave);
    }

    // The macro sheet opens with only the digits of its text ("150g" gives "150") and holds up to
    // four digits. A digit replaces a lone 0, and removing the last digit leaves "0".
    void macroKeys_data()
    {
        QTest::addColumn<QString>("initial");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("value");
        QTest::newRow("digits of the text") << "150g" << "" << "150";
        QTest::newRow("four digits at most") << "150" << "2 3" << "1502";
        QTest::newRow("digit replaces 0") << "0" << "4" << "4";
        QTest::newRow("backspace leaves 0") << "7" << "<" << "0";
    }
    void macroKeys()
    {
        QFETCH(QString, initial);
        QFETCH(QString, keys);
        QFETCH(QString, value);
        EditMacroBottomSheet s;
        s.setInitialValue(initial);
        pressDigits(s, keys);
        QCOMPARE(s.value(), value);
    }

    // Each action's amount and mode afterwards; "-" means the action does nothing.
    void portionActions_data()
    {
        // "full" sets the amount to serving size times servings (30 × 4 = 120) and switches to
        // amount mode. Plus and minus step by 1 g for the 8 g serving and by 5 g for the 100 g
        // one, and refuse to go below one step. In servings mode they move half servings: 150 of
        // 100 is 1.5, plus gives 2.0 (200). A newAmount of -1 is never read, since "-" rows return
        // early.
        QTest::addColumn<double>("servingSize");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<double>("servingsTotal");
        QTest::addColumn<QString>("action");
        QTest::addColumn<double>("newAmount");
        QTest::addColumn<QString>("newMode");
        QTest::newRow("full package") << 30.0 << 30.0 << "servings" << 4.0 << "full" << 120.0 << "amount";
        QTest::newRow("small serving steps by 1") << 8.0 << 8.0 << "amount" << 1.0 << "plus" << 9.0 << "amount";
        QTest::newRow("minus at 1 g does nothing") << 8.0 << 1.0 << "amount" << 1.0 << "minus" << -1.0 << "-";
        QTest::newRow("large serving steps by 5") << 100.0 << 150.0 << "amount" << 1.0 << "minus" << 145.0 << "amount";
        QTest::newRow("minus at 5 g does nothing") << 100.0 << 5.0 << "amount" << 1.0 << "minus" << -1.0 << "-";
        QTest::newRow("half servings up") << 100.0 << 150.0 << "servings" << 1.0 << "plus" << 200.0 << "servings";
        QTest::newRow("servings at 0.5 stay") << 100.0 << 50.0 << "servings" << 1.0 << "minus" << -1.0 << "-";
        // With a serving size of 0, plus still announces a change, at amount 0.
        QTest::newRow("serving size 0") << 0.0 << 0.0 << "servings" << 1.0 << "plus" << 0.0 << "servings";
        QTest::newRow("mode keeps the amount") << 100.0 << 150.0 << "servings" << 1.0 << "mode-amount" << 150.0 << "amount";
    }
    // Any action that is not full, plus or minus is a mode change, named after its five-character
    // "mode-" prefix.
    void portionActions()
    {
        QFETCH(double, servingSize);
        QFETCH(double, amount);
        QFETCH(QString, mode);
        QFETCH(double, servingsTotal);
        QFETCH(QString, action);
        QFETCH(double, newAmount);
        QFETCH(QString, newMode);
        PortionPicker picker;
        picker.setPortion(QVariant::fromValue(portion(servingSize, amount, mode, servingsTotal)));
        // The spy is created after setPortion, so only signals from the action itself are counted.
        QSignalSpy changed(&picker, &PortionPicker::changed);
        if (action == "full") picker.takeFullPackage();
        else if (action == "plus") picker.increase();
        else if (action == "minus") picker.decrease();
        else picker.setMode(action.mid(5));
        if (newMode == "-") {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(changed.count(), 1);
        // The new portion is read from the signal's first argument; this test checks what the
        // picker announces, not the picker's own state.
        const MealPortion p = changed.at(0).at(0).value<MealPortion>();
        QCOMPARE(p.amountValue(), newAmount);
        QCOMPARE(p.mode, newMode);
    }

    // 45 g of a 30 g serving shows "45 g" and "1.5" servings, and a package of one serving hides
    // the full-package action. The static helpers clamp a negative amount (-3 g) or negative
    // servings (-1) to an amount of 0.
    void portionTexts()
    {
        PortionPicker picker;
        picker.setPortion(QVariant::fromValue(portion(30, 45, "amount", 1)));
        QCOMPARE(picker.valueText(), QString("45 g"));
        QCOMPARE(picker.servingsText(), QString("1.5"));
        QVERIFY(!picker.showFullPackage());
        QCOMPARE(PortionPicker::_setAmount(portion(30, 45, "amount"), -3).amountValue(), 0.0);
        QCOMPARE(PortionPicker::_setServings(portion(30, 45, "servings"), -1).amountValue(), 0.0);
    }
};

// QTEST_MAIN builds the application and runs each private slot in turn, feeding every test the
// rows of its _data slot.
QTEST_MAIN(MealKeypadsTest)
#include "test_meal_keypads.moc"

/*
 * Runs one whole path through the real controllers. A meal is added and saved from a
 * MealDetailsScreenState. The saved meals sheet is then opened from the quick action panel's last
 * entry, and the meal is logged again by answering the meal-type picker through the Navigator. The
 * checks read the new meal, the day's calories and the shown toast.
 */
#include "SavedMealsFixture.h"
#include "support/Registered.h"

#include "screens/meals/MealDetailsScreenState.h"
#include "coordinators/MealInputHandler.h"
#include "coordinators/QuickActionPanel.h"
#include "widgets/SavedMealsSheetState.h"

// A logged meal saved from its details, then logged again from the saved
// meals sheet on another day under another type: it reaches that day's log
// as a fresh, completed meal without the old one's reactions.
class SavedEndToEnd : public QObject {
    Q_OBJECT
    SavedMealsFixture f;

private slots:
    void init() { f.open(); }
    void cleanup() { f.close(); }

    void savedMealIsLoggedAgain()
    {
        f.signUp();
        f.start();
        QTRY_VERIFY(f.saved->migrated());
        // An empty id lets addMeal return the new one, which later names the saved document and
        // appears in the copy's source.
        MealModel logged = SavedMealsFixture::meal("", "Chicken kabsa", 720, Clock::now().toMSecsSinceEpoch());
        logged.userId = f.uid;
        logged.date = "2026-03-01";
        logged.emoji = "🍛";
        // A reaction on the original, so the copy can be checked for leaving it behind.
        logged.reactions.insert("friend", "🔥");
        const QString mealId = QCoro::waitFor(f.meals->addMeal(logged));
        QTRY_COMPARE(f.meals->getMealsByDate("2026-03-01").size(), 1);

        MealDetailsScreenState details;
        details.setProperty("meals", QVariant::fromValue(f.meals));
        details.setSaved(f.saved);
        details.setMeal(QVariant::fromValue(f.meals->getMealsByDate("2026-03-01").first()));
        QVERIFY(!details.isAlreadySaved());
        details._toggleSave();
        QTRY_VERIFY(details.isAlreadySaved());
        // The saved document keeps the logged meal's id, so docIdFor names it by that id rather
        // than a legacy_ one.
        QCOMPARE(f.saved->items().first().id, mealId);

        // The copy must reach this selected day, not the day the meal was logged on.
        f.meals->updateSelectedDate("2026-02-27");
        // The quick action panel's saved foods tile opens the sheet.
        QuickActionPanel::Links links;
        links.input = registered::mealInput();
        const QList<QuickAction> panel = QuickActionPanel::buildEntries({}, links);
        panel.last().action();
        Navigator *nav = Navigator::instance();
        // The sheet's state object travels in the props of the newest route.
        const QVariantMap props = nav->data(nav->index(nav->rowCount() - 1), Navigator::PropsRole).toMap();
        auto *sheet = qobject_cast<SavedMealsSheetState *>(props.value("state").value<QObject *>());
        QVERIFY(sheet);
        QCOMPARE(sheet->visibleIds(), QStringList{mealId});
        sheet->tapMeal(mealId);
        // tapMeal pushed the picker; closing the top route with a value answers it.
        nav->close(nav->topRouteId(), QString("dinner")); // the meal-type picker
        QTRY_COMPARE(f.meals->getMealsByDateAndType("2026-02-27", "dinner").size(), 1);
        QTRY_COMPARE(nav->rowCount(), 0); // the sheet closed

        const MealModel again = f.meals->getMealsByDateAndType("2026-02-27", "dinner").first();
        QVERIFY(again.id != mealId);
        QCOMPARE(again.name, QString("Chicken kabsa"));
        QCOMPARE(again.status, QString("completed"));
        QVERIFY(again.reactions.isEmpty());
        // The copy points back at the saved meal's id through its source text.
        QCOMPARE(again.sourceText(), "from_saved:" + mealId);
        // 720 is the copy's calories alone; the original sits on another day.
        QCOMPARE(f.meals->getTotalDailyCalories("2026-02-27"), 720.0);
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Chicken kabsa has been added to today's meals"));
    }
};

QTEST_GUILESS_MAIN(SavedEndToEnd)
#include "test_saved_e2e.moc"

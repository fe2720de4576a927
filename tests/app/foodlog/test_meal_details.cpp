// The logged-meal details page's state: number texts, the fields Save writes,
// the writes that happen at once (component deletion, re-analysis, deletion)
// against the local cloud and the in-process backend.

#include "FoodlogFixture.h"

#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "backend/PhotoAnalysisRoute.h"
#include "facility/Config.h"
#include "AppRuntime.h"
#include "screens/meals/MealDetailsScreenState.h"
#include "services/BackendClient.h"

#include <QAbstractItemModelTester>
#include <QQmlComponent>
#include <QQmlEngine>

using Num = records::Num;

// Each test opens a fixture with the in-process backend and a reanalysis route, and closes it in
// cleanup; the helpers write a three-component meal to the store and build a page state over it.
class MealDetailsTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    // This pointer does not own the server; it points into the fixture's backend and is reassigned
    // in every init.
    BackendServer *server = nullptr;
    MealsController *meals = nullptr;
    // The same path is used to script server replies and to build the expected reanalysis URL.
    const QString path = QString::fromLatin1(reanalysisPath);

    // Every component has protein 10, carbs 2.5 and fat 1, and only the calories vary. With three
    // components the protein sum is 30, and after one is deleted it is 20.
    static MealComponent component(const QString &name, Num calories)
    {
        MealComponent c;
        c.name = name;
        c.calories = calories;
        c.protein = Num::integer(10);
        c.carbs = Num::real(2.5);
        c.fat = Num::integer(1);
        return c;
    }
    // The meal is written under its id before m.id is set, and the id is then put on the returned
    // model so the page refers to that document. The stored calories of 350.5 equal 100 + 200 +
    // 50.5 from the components.
    MealModel storedMeal(const QString &id, const QString &userId)
    {
        MealModel m;
        m.userId = userId;
        m.date = meals->selectedDate();
        m.timestamp = Clock::now();
        m.mealType = "lunch";
        m.name = "Plate";
        m.imageUrl = QString("meal_images/x.jpg");
        m.source = QString("camera");
        m.calories = Num::real(350.5);
        m.components = {component("rice", Num::integer(100)), component("chicken", Num::integer(200)),
                        component("salad", Num::real(50.5))};
        f.put("meals/" + id, m.toFirestore());
        m.id = id;
        return m;
    }
    // The page gets the meals controller as a property before the meal is set on it.
    std::unique_ptr<MealDetailsScreenState> page(const MealModel &m)
    {
        auto s = std::make_unique<MealDetailsScreenState>();
        s->setProperty("meals", QVariant::fromValue(meals));
        s->setMeal(QVariant::fromValue(m));
        return s;
    }
    static QStringList names(const MealComponentsModel *rows)
    {
        QStringList out;
        // The names are collected in row order, so comparisons below also check the order.
        for (int i = 0; i < rows->rowCount(); ++i)
            out << rows->data(rows->index(i), MealComponentsModel::NameRole).toString();
        return out;
    }
    QVariantMap stored(const QString &id) { return f.read("meals/" + id); }
    QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }

private slots:
    void init()
    {
        // The route argument differs between tests: reanalysis adds the route again with 300.
        meals = f.openWithBackend([](BackendServer &s) { addReanalysisRoute(s, 0); });
        server = f.backend.get();
    }
    void cleanup() { f.closeWithBackend(); }

    void formatQuantity_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 2.0 << "2";
        QTest::newRow("one decimal") << 1.5 << "1.5";
        QTest::newRow("two decimals") << 1.25 << "1.25";
        // One third rounds to two decimals.
        QTest::newRow("third rounds") << 1.0 / 3 << "0.33";
        QTest::newRow("tenth") << 0.1 << "0.1";
        // NaN is shown as "0" rather than as non-numeric text.
        QTest::newRow("not a number") << qQNaN() << "0";
    }
    void formatQuantity()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(MealDetailsScreenState::_formatQuantity(value), text);
    }

    void formatTimestamp()
    {
        const QDateTime at(QDate(2026, 3, 7), QTime(15, 5));
        QCOMPARE(MealDetailsScreenState::_formatTimestamp(at, QLocale(QLocale::English, QLocale::UnitedStates)),
                 QString("2026/3/7 • 3:05 PM"));
        QVERIFY(MealDetailsScreenState::_formatTimestamp(at, QLocale(QLocale::English, QLocale::UnitedKingdom))
                    .endsWith("• 15:05"));
    }

    // Values keep their stored form through the page and Save.
    void saveFieldsWithoutPortion_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("integer") << QVariant(qint64(250)) << "250";
        QTest::newRow("decimal") << QVariant(12.5) << "12.5";
        // A whole value stored as a double keeps its ".0", so the display follows the stored kind
        // and not only the value.
        QTest::newRow("whole real") << QVariant(250.0) << "250.0";
    }
    void saveFieldsWithoutPortion()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, shown);
        MealModel m = storedMeal("m1", f.uid);
        // This builds a Num of the same kind as the stored QVariant, integer or real.
        m.protein = stored.typeId() == QMetaType::Double ? Num::real(stored.toDouble()) : Num::integer(stored.toLongLong());
        m.quantity = Num::integer(2);
        auto s = page(m);
        QCOMPARE(s->protein(), shown);
        const QVariantMap fields = s->_saveFields();
        // Save writes back the same QVariant type that was stored, integer or double.
        QCOMPARE(fields.value("protein").typeId(), stored.typeId());
        QCOMPARE(fields.value("protein"), stored);
        QCOMPARE(fields.value("quantity").toDouble(), 2.0);
        QCOMPARE(fields.value("name").toString(), QString("Plate"));
        // Without a portion, Save leaves out the portion and components keys and keeps the
        // quantity as it is.
        QVERIFY(!fields.contains("portion") && !fields.contains("components"));
    }

    void saveFieldsWithPortion()
    {
        MealModel m = storedMeal("m1", f.uid);
        MealPortion p;
        p.servingSize = Num::integer(100);
        p.amount = Num::integer(150);
        // Here 150 grams at a serving size of 100 is 1.5 servings. The calories shown are 123.4 ×
        // 1.5 = 185.1, displayed as "185".
        p.per = {{"calories", Num::real(123.4)}, {"protein", Num::real(10.0)}, {"carbs", Num::integer(20)},
                 {"fat", Num::real(4.5)}};
        m.portion = p;
        auto s = page(m);
        QCOMPARE(s->calories(), QString("185"));
        QCOMPARE(s->portion()->servings(), 1.5);
        const QVariantMap fields = s->_saveFields();
        // Save writes the per-serving values rounded to whole numbers: 123.4 becomes 123 and 4.5
        // becomes 5.
        QCOMPARE(fields.value("calories").toLongLong(), 123);
        QCOMPARE(fields.value("fat").toLongLong(), 5);
        QCOMPARE(fields.value("quantity").toDouble(), 1.5);
        QCOMPARE(fields.value("portion").toMap().value("amount").toLongLong(), 150);
    }

    void stepperAndValues()
    {
        MealModel m = storedMeal("m1", f.uid);
        m.quantity = Num::real(0.5);
        auto s = page(m);
        // Stepping down from 0.5 gives 0.1, and a second step down stays at 0.1.
        s->_updateQuantity(false);
        QCOMPARE(s->quantity(), 0.1);
        s->_updateQuantity(false);
        QCOMPARE(s->quantity(), 0.1);
        s->setQuantity(98.8);
        // Starting from 98.8, a step up gives 99.0.
        s->_updateQuantity(true);
        QCOMPARE(s->quantity(), 99.0);
        // Setting infinity leaves the quantity at 99.
        s->setQuantity(qInf());
        QCOMPARE(s->quantity(), 99.0);
        // Typed values never turn into text that is not a number.
        s->setValue("fat", "1e999");
        // "1e999" overflows a double, and the field shows "0".
        QCOMPARE(s->fat(), QString("0"));
        s->setValue("fat", "42");
        // A typed whole number is saved as qint64.
        QCOMPARE(s->_saveFields().value("fat"), QVariant(qint64(42)));
    }

    // Save writes the page and closes it; a second tap in flight does nothing.
    void saveRunsOnce()
    {
        auto s = page(storedMeal("m1", f.uid));
        // A name that is only spaces does not start a save.
        s->rename("   ");
        QVERIFY(!s->saving());
        QSignalSpy closed(s.get(), &MealDetailsScreenState::closeRequested);
        int refused = 0;
        connect(s.get(), &MealDetailsScreenState::savingChanged, this, [&] {
            // While the first save is running, this starts a second one. It must return false, and
            // each false return is counted as a refusal.
            if (s->saving()) refused += QCoro::waitFor(s->_saveMeal()) ? 0 : 1;
        });
        // Changing the quantity does not save by itself; the rename that follows starts the save,
        // and the save writes both.
        s->setQuantity(3);
        s->rename("New name");
        QTRY_COMPARE(closed.count(), 1);
        QCOMPARE(refused, 1);
        QCOMPARE(stored("m1").value("name").toString(), QString("New name"));
        QCOMPARE(stored("m1").value("quantity").toDouble(), 3.0);
        // All three components are still stored, so Save did not write over them.
        QCOMPARE(stored("m1").value("components").toList().size(), 3);
    }

    // The tiles are rows of a model: a deletion removes its own row and
    // leaves the others in place.
    void deleteComponent()
    {
        auto s = page(storedMeal("m1", f.uid));
        MealComponentsModel *rows = s->componentsModel();
        // The tester checks that the model's signals and row counts stay consistent while rows are
        // removed.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(names(rows), QStringList({"rice", "chicken", "salad"}));
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        QVERIFY(QCoro::waitFor(s->_deleteComponent(1)));
        QCOMPARE(names(rows), QStringList({"rice", "salad"}));
        QCOMPARE(removed.count(), 1);
        // rowsRemoved carries the parent, the first row and the last row; the first row is 1, the
        // chicken.
        QCOMPARE(removed.at(0).at(1).toInt(), 1);
        QCOMPARE(reset.count(), 0);
        // The sums are recomputed from the remaining rows: 350.5 - 200 = 150.5 calories and 30 -
        // 10 = 20 protein.
        QCOMPARE(s->calories(), QString("150.5"));
        QCOMPARE(s->protein(), QString("20"));
        const QVariantMap after = stored("m1");
        QCOMPARE(after.value("calories").toDouble(), 150.5);
        // The protein is still stored as an integer, because the remaining component proteins are
        // integers.
        QCOMPARE(after.value("protein").typeId(), QMetaType::LongLong);
        QCOMPARE(after.value("components").toList().size(), 2);
        QVERIFY(QCoro::waitFor(s->_deleteComponent(0)));
        QVERIFY(QCoro::waitFor(s->_deleteComponent(0)));
        // After the last component goes, the stored calories are the integer 0.
        QCOMPARE(stored("m1").value("calories"), QVariant(qint64(0)));
        QVERIFY(stored("m1").value("components").toList().isEmpty());
    }

    // A failed write puts the component and the sums back.
    void deleteComponentFails()
    {
        MealModel m = storedMeal("m1", f.uid);
        // No document exists under "gone", so the write fails.
        m.id = "gone";
        auto s = page(m);
        QAbstractItemModelTester tester(s->componentsModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!QCoro::waitFor(s->_deleteComponent(1)));
        // Both the component list and the model rows are restored to their state before the
        // deletion.
        QCOMPARE(s->components().size(), 3);
        QCOMPARE(names(s->componentsModel()), QStringList({"rice", "chicken", "salad"}));
        QCOMPARE(s->calories(), QString("350.5"));
        QCOMPARE(toastMessage(), QString("An error occurred while deleting the component"));
    }

    void reanalysisRequestBody()
    {
        MealModel m;
        m.id = "doc1";
        m.userId = "u1";
        QCOMPARE(BackendClient::reanalysisBody(m, {m.userId, "tok", "en"}),
                 QByteArray(R"({"user_id":"u1","doc_id":"doc1","token":"tok","lang":"en"})"));
        QCOMPARE(BackendClient::reanalysisUrl(), QUrl(server->baseUrl().toString() + path));
    }

    // Accepted: the note is written, the meal goes processing and completes from it.
    void reanalysis()
    {
        // The route is added again with a different argument for this test.
        addReanalysisRoute(*server, 300);
        auto s = page(storedMeal("m1", f.uid));
        QSignalSpy closed(s.get(), &MealDetailsScreenState::closeRequested);
        // The call returns true once the request is accepted, and the page asks to close. The
        // status is processing at that point and becomes completed later.
        QVERIFY(QCoro::waitFor(s->_reprocessImage("rice and chicken")));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!s->isReprocessing());
        QCOMPARE(stored("m1").value("notes").toString(), QString("rice and chicken"));
        QCOMPARE(stored("m1").value("status").toString(), QString("processing"));
        QTRY_COMPARE(stored("m1").value("status").toString(), QString("completed"));
        QCOMPARE(stored("m1").value("reanalyzed").toBool(), true);
        // The completed name is the one FoodTable produces for the note text.
        QCOMPARE(stored("m1").value("name").toString(), FoodTable::analyzeText("rice and chicken", "en")->name);
    }

    void reanalysisRefused_data()
    {
        QTest::addColumn<bool>("othersMeal");
        QTest::addColumn<int>("status");
        QTest::newRow("someone else's meal") << true << 0;
        QTest::newRow("service error") << false << 500;
    }
    void reanalysisRefused()
    {
        QFETCH(bool, othersMeal);
        QFETCH(int, status);
        // A non-zero status scripts the backend to reply with that HTTP status.
        if (status) {
            BackendScript script;
            script.replyStatus = status;
            server->setScript(path, script);
        }
        // A second account is created, and then the first account is signed in again, so the
        // stored meal belongs to someone other than the current user.
        const QString other = othersMeal ? f.signUp("omar@example.com") : QString();
        if (othersMeal) QCoro::waitFor(f.auth->signInWithEmailAndPassword("sara@example.com", "secret12"));
        auto s = page(storedMeal("m1", othersMeal ? other : f.uid));
        QSignalSpy closed(s.get(), &MealDetailsScreenState::closeRequested);
        // The call is made with an empty note.
        QVERIFY(!QCoro::waitFor(s->_reprocessImage("")));
        QCOMPARE(closed.count(), 0);
        QVERIFY(!s->isReprocessing());
        QCOMPARE(toastMessage(), QString("Failed to reanalyze the image, please try again"));
        // The status is unchanged from what storedMeal wrote.
        QCOMPARE(stored("m1").value("status").toString(), QString("completed"));
    }

    void deleteMeal()
    {
        auto s = page(storedMeal("m1", f.uid));
        // The controller sees the stored meal asynchronously, so the test waits for it first.
        QTRY_COMPARE(meals->allMeals().size(), 1);
        const QString day = meals->selectedDate();
        QCOMPARE(meals->getTotalDailyCalories(day), 350.5);
        QSignalSpy closed(s.get(), &MealDetailsScreenState::closeRequested);
        QVERIFY(QCoro::waitFor(s->_deleteMeal()));
        QCOMPARE(closed.count(), 1);
        QTRY_COMPARE(meals->allMeals().size(), 0);
        QCOMPARE(meals->getTotalDailyCalories(day), 0.0);
        // Someone else's meal is not deleted from here.
        auto other = page(storedMeal("m2", "someone-else"));
        QVERIFY(!QCoro::waitFor(other->_deleteMeal()));
        QVERIFY(!stored("m2").isEmpty());
        QCOMPARE(toastMessage(), QString("An error occurred while deleting the meal"));
    }

    // What is typed in the re-analysis notes sheet stays in the page when the
    // sheet closes without Save, and the page's Save writes it.
    void notesSheetKeepsTyping()
    {
        auto s = page(storedMeal("m1", f.uid));
        s->setNotes("light mayo");
        QQmlEngine engine;
        AppRuntime::prepareEngine(&engine);
        QQmlComponent component(&engine, QUrl("qrc:/Nalvo/screens/meals/ReanalysisNotesSheet.qml"));
        std::unique_ptr<QObject> sheet(
            component.createWithInitialProperties({{"page", QVariant::fromValue<QObject *>(s.get())}}));
        QVERIFY2(sheet, qPrintable(component.errorString()));
        QObject *field = sheet->findChild<QObject *>("notesField");
        QCOMPARE(field->property("text").toString(), QString("light mayo"));
        field->setProperty("text", "skim milk");
        // Destroying the sheet stands in for closing it without Save, and the typed text is
        // already in the page.
        sheet.reset();
        QCOMPARE(s->notes(), QString("skim milk"));
        QCOMPARE(s->_saveFields().value("notes").toString(), QString("skim milk"));
    }

    void derivedFlags()
    {
        MealModel m = storedMeal("m1", f.uid);
        auto s = page(m);
        // A fresh camera meal that has not been reanalysed shows both the reanalyse and the health
        // parts.
        QVERIFY(s->showReanalyze() && s->showHealth() && !s->isSavedMeal());
        m.reanalyzed = true;
        // Marking the meal as reanalysed with a source starting "from_saved:" hides the reanalyse
        // and health parts and marks it as a saved meal.
        m.source = QString("from_saved:abc");
        s = page(m);
        QVERIFY(!s->showReanalyze() && !s->showHealth() && s->isSavedMeal());
        // A higher score maps to one emoji and a lower score to another.
        QCOMPARE(MealDetailsScreenState::healthEmojiOf(8.5), QString("💝"));
        QCOMPARE(MealDetailsScreenState::healthEmojiOf(3), QString("💔"));
    }
};

QTEST_MAIN(MealDetailsTest)
#include "test_meal_details.moc"

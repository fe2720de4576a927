/*
 * Runs the app's meal input roads end to end against the local cloud: the meal type dialog and the
 * road each choice opens, the quick action panel, the description sheet against a local backend
 * server, manual entry, and the weight sheet and weight road. Each test starts from the fixture's
 * init and cleanup pair, which opens a fresh cloud with a fixed clock and locale. Most tests then
 * call startHandler so that the registry holds the controllers the roads look up. Results are read
 * back from the navigator's top route, the toast message and the documents written to the cloud.
 * Pure helpers such as request bodies, answer parsing, input filters, validation and the column
 * layout are checked directly from data tables.
 */
#include "controllers/WeightLogController.h"
#include "InputFixture.h"

#include "backend/BackendServer.h"
#include "backend/TextAnalysisRoute.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "widgets/DescribeMealSheetState.h"
#include "services/LoadingOverlay.h"
#include "widgets/ManualEntrySheet.h"
#include "coordinators/QuickActionPanel.h"
#include "widgets/WeightRecordBottomSheet.h"
#include "services/BackendClient.h"

#include <QLoggingCategory>

using cloud::Timestamp;

namespace {
// These route sources are compared with the navigator's top route to tell which road or sheet
// opened.
const QString kCamera = QString::fromLatin1(MealInputHandler::cameraSource);
const QString kBarcode = QString::fromLatin1(MealInputHandler::barcodeSource);
const QString kSearch = QString::fromLatin1(MealInputHandler::searchSource);
const QString kDescribe = QString::fromLatin1(MealInputHandler::describeSheetSource);
const QString kManual = QString::fromLatin1(ManualEntrySheet::source);
const QString kDialog = QString::fromLatin1(MealInputHandler::mealTypeDialogSource);
const QString kWeight = QString::fromLatin1(WeightRecordBottomSheet::source);
const QString kOverlay = QString::fromLatin1(LoadingOverlay::source);

// Every message that reaches the handler: category and text.
QList<QPair<QString, QString>> g_messages;
// This handler is installed only while a test wants to read log lines. A message with no category
// is kept with an empty category.
void keepMessage(QtMsgType, const QMessageLogContext &context, const QString &text)
{
    g_messages.append({QString::fromLatin1(context.category ? context.category : ""), text});
}

// The meal type the road at the top was opened for.
QString topMealType()
{
    // Roads with a state object keep the meal type on that object, and the others pass it directly
    // in the route's props, so both places are checked.
    const QVariantMap props = InputFixture::topProps();
    if (auto *state = InputFixture::topState<QObject>()) return state->property("mealType").toString();
    return props.value("mealType").toString();
}
} // namespace

class InputRoadsTest : public QObject {
    Q_OBJECT
    InputFixture f;

    // The test writes the settings document and then polls until the controller reports the same
    // map, so that later steps see the new flags. QTRY_COMPARE spins the event loop while it
    // waits.
    void setRemoteFlags(const QVariantMap &flags)
    {
        auto *settings = Registry::find<SettingsController>();
        if (!settings) settings = Registry::put(new SettingsController);
        QCoro::waitFor(f.db->doc("settings/barcode").set(flags));
        QTRY_COMPARE(settings->settings(), flags);
    }

    // The panel with what the registry holds now, as the main navigation opens it.
    static void showPanel()
    {
        // The panel gets what the registry holds at call time, so controllers added after
        // startHandler, such as a navigation or guide controller, change what the panel can do.
        showQuickActionPanel({Registry::find<MealInputHandler>(), Registry::find<NavigationController>(),
                              Registry::find<MealsController>(), Registry::find<LanguageController>(),
                              Registry::find<SettingsController>(), Registry::find<GuideController>()});
    }

    // A signed-in user whose profile is loaded.
    UserController *signedInWithProfile(const QVariantMap &extra = {})
    {
        f.signUp();
        f.writeProfile(f.uid, extra);
        auto *user = Registry::find<UserController>();
        // QTRY_VERIFY returns from its enclosing function when it fails, which only compiles
        // inside a void function, so it sits in a lambda here because this method returns a
        // pointer.
        [&] { QTRY_VERIFY(user->userModel().has_value()); }();
        return user;
    }

private slots:
    // Each test function and each data row starts from a freshly opened cloud with the fixed clock
    // and English translations, and cleanup resets the config.
    void init() { f.open(); }
    void cleanup() { f.close(); }

    // ------------------------------------------------------------ the roads

    void roadTable_data()
    {
        QTest::addColumn<bool>("isCamera");
        QTest::addColumn<bool>("isBarcode");
        QTest::addColumn<bool>("isManualEntry");
        QTest::addColumn<bool>("isSearch");
        QTest::addColumn<QString>("source");
        // In the rows shown, manual entry wins over barcode, barcode over camera, and camera over
        // search. With every flag false, the description sheet opens.
        QTest::newRow("photo") << true << false << false << false << kCamera;
        QTest::newRow("description") << false << false << false << false << kDescribe;
        QTest::newRow("barcode") << true << true << false << false << kBarcode;
        QTest::newRow("barcode without camera") << false << true << false << false << kBarcode;
        QTest::newRow("search") << false << false << false << true << kSearch;
        QTest::newRow("search with the default camera") << true << false << false << true << kCamera;
        QTest::newRow("manual with the default camera") << true << false << true << false << kManual;
        QTest::newRow("manual before barcode") << true << true << true << false << kManual;
    }
    void roadTable()
    {
        QFETCH(bool, isCamera);
        QFETCH(bool, isBarcode);
        QFETCH(bool, isManualEntry);
        QFETCH(bool, isSearch);
        QFETCH(QString, source);
        auto *handler = f.startHandler();
        // A known meal type skips the dialog.
        handler->showMealTypeDialog(isCamera, isBarcode, isManualEntry, isSearch, "dinner");
        // A depth of 1 shows that the road opened directly, with no dialog route left beneath it.
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topSource(), source);
        QCOMPARE(topMealType(), QString("dinner"));
    }

    void mealTypeDialog_data()
    {
        QTest::addColumn<QString>("selectedDate");
        QTest::addColumn<QString>("breakfastEmoji");
        QTest::addColumn<QString>("lunchLabel");
        // The first and last Ramadan days both fall inside the window and the day after falls
        // outside it, so the range includes both of its ends.
        QTest::newRow("in Ramadan") << "2026-03-01" << "🌙" << "meals.suhoor";
        QTest::newRow("first day") << "2026-02-18" << "🌙" << "meals.suhoor";
        QTest::newRow("last day") << "2026-03-19" << "🌙" << "meals.suhoor";
        QTest::newRow("after Ramadan") << "2026-03-20" << "\u2600\uFE0F" << "meals.lunch";
    }
    void mealTypeDialog()
    {
        QFETCH(QString, selectedDate);
        QFETCH(QString, breakfastEmoji);
        QFETCH(QString, lunchLabel);
        auto *handler = f.startHandler();
        setRemoteFlags({{"ramadanStartDate", QVariant::fromValue(Timestamp::fromDateTime(QDate(2026, 2, 18).startOfDay(Clock::zone())))},
                        {"ramadanLastDate", QVariant::fromValue(Timestamp::fromDateTime(QDate(2026, 3, 19).startOfDay(Clock::zone())))}});
        // The dialog decides which tiles to show from the day the meals controller has selected,
        // not from the fixed clock's day.
        Registry::find<MealsController>()->updateSelectedDate(selectedDate);

        handler->showMealTypeDialog(/*isCamera=*/true);
        QCOMPARE(f.topSource(), kDialog);
        const QVariantList tiles = f.topProps().value("tiles").toList();
        QCOMPARE(tiles.size(), 4);
        QCOMPARE(tiles[0].toMap().value("emoji").toString(), breakfastEmoji);
        QCOMPARE(tiles[1].toMap().value("labelKey").toString(), lunchLabel);
        QCOMPARE(tiles[1].toMap().value("emoji").toString(), QString("🍽️"));
        // Ramadan changes what the tiles show, never what is stored.
        QCOMPARE(tiles[0].toMap().value("mealType").toString(), QString("breakfast"));
        QCOMPARE(tiles[1].toMap().value("mealType").toString(), QString("lunch"));

        // Closing the dialog with a tile's meal type as its result opens the camera road in its
        // place, still one route deep.
        f.closeTop(tiles[1].toMap().value("mealType"));
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topSource(), kCamera);
        QCOMPARE(topMealType(), QString("lunch"));
    }

    void closingTheDialogStartsNothing()
    {
        auto *handler = f.startHandler();
        handler->showMealTypeDialog(false, true);
        QCOMPARE(f.topSource(), kDialog);
        // Closing with no result leaves the stack empty, so no road starts.
        f.closeTop();
        QCOMPARE(f.depth(), 0);
    }

    // ------------------------------------------------------------ the quick action panel

    void panelEntries_data()
    {
        QTest::addColumn<bool>("showSearch");
        QTest::addColumn<bool>("isBeta");
        QTest::addColumn<QStringList>("labels");
        // The eight-entry list inserts the grocery search tile at index 4, between the barcode
        // tile and the manual tile.
        const QStringList seven{"nav.nalvoAI", "utils.photoFood", "utils.describeFood", "utils.scanBarcode",
                                "utils.manualCalories", "fitness.logWorkout", "meals.savedFoods"};
        QStringList eight = seven;
        eight.insert(4, "utils.searchGrocery");
        QTest::newRow("search off") << false << false << seven;
        QTest::newRow("search off, beta") << false << true << seven;
        QTest::newRow("search on") << true << false << eight;
        QTest::newRow("search on, beta") << true << true << eight;
    }
    void panelEntries()
    {
        QFETCH(bool, showSearch);
        QFETCH(bool, isBeta);
        QFETCH(QStringList, labels);
        QuickActionPanel::Flags flags;
        flags.showSearch = showSearch;
        flags.isBeta = isBeta;
        const QList<QuickAction> entries = QuickActionPanel::buildEntries(flags, {});
        QCOMPARE(entries.size(), labels.size());
        for (int i = 0; i < entries.size(); ++i) {
            QCOMPARE(entries[i].label, AppTranslations::tr(labels[i]));
            // Only the barcode and grocery search tiles carry the beta badge, and only when the
            // beta flag is on.
            const bool betaRoad = labels[i] == "utils.scanBarcode" || labels[i] == "utils.searchGrocery";
            QCOMPARE(entries[i].betaBadge, betaRoad && isBeta);
        }
        // No coach chosen: the first tile shows its emoji.
        QCOMPARE(entries[0].emoji, QString("✨"));
        QVERIFY(!entries[0].imageAsset);
    }

    void panelColumns_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("tileWidth");
        // The expected tile width is the width less 10 for each gap between columns, divided by
        // the column count: 320 gives (320 − 2 × 10) / 3 = 100, and 368 gives (368 − 3 × 10) / 4 =
        // 84.5.
        QTest::newRow("320 wide") << 320.0 << 3 << 100.0;
        QTest::newRow("600 wide") << 600.0 << 6 << 550.0 / 6;
        QTest::newRow("narrow keeps 3") << 200.0 << 3 << 60.0;
        QTest::newRow("wide keeps 6") << 1000.0 << 6 << 950.0 / 6;
        // A width of 368 reaches four columns while 367.9 stays at three. The narrowest and widest
        // rows stay at three and six columns.
        QTest::newRow("368 wide") << 368.0 << 4 << 338.0 / 4;
        QTest::newRow("just under 4") << 367.9 << 3 << 347.9 / 3;
    }
    void panelColumns()
    {
        QFETCH(double, width);
        QFETCH(int, columns);
        QFETCH(double, tileWidth);
        QCOMPARE(QuickActionPanel::columnsFor(width), columns);
        QCOMPARE(QuickActionPanel::tileWidthFor(width), tileWidth);
    }

    // Each tile closes the panel, then starts its road.
    void panelTiles_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("source");
        // The indexes follow the eight-entry list, because showSearch is turned on below. Each of
        // these tiles passes through the meal type dialog first.
        QTest::newRow("photo") << 1 << kCamera;
        QTest::newRow("describe") << 2 << kDescribe;
        QTest::newRow("barcode") << 3 << kBarcode;
        QTest::newRow("search") << 4 << kSearch;
        QTest::newRow("manual") << 5 << kManual;
    }
    void panelTiles()
    {
        QFETCH(int, index);
        QFETCH(QString, source);
        f.startHandler();
        setRemoteFlags({{"showSearch", true}});
        showPanel();
        auto *panel = f.topState<QuickActionPanel>();
        QVERIFY(panel);
        // Activating a tile replaces the panel with the dialog, so the depth stays at 1.
        panel->activate(index);
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topSource(), kDialog);
        // Closing the dialog with a meal type as its result starts the road for that tile.
        f.closeTop(QString("snack"));
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topSource(), source);
        QCOMPARE(topMealType(), QString("snack"));
    }

    void panelCoachAndWorkoutTiles()
    {
        f.startHandler();
        auto *navigation = Registry::put(new NavigationController);
        showPanel();
        // The coach tile closes the panel without opening a route and switches the navigation
        // controller to index 3.
        f.topState<QuickActionPanel>()->activate(0);
        QCOMPARE(f.depth(), 0);
        QCOMPARE(navigation->currentIndex(), 3);

        // The day the home dashboard shows, not today.
        f.nav()->registerRoute("add-workout", QUrl("qrc:/test/AddWorkoutScreen.qml"));
        Registry::find<MealsController>()->updateSelectedDate("2026-02-25");
        showPanel();
        // No search flag is set in this test, so index 5 is the workout tile in the seven-entry
        // list.
        f.topState<QuickActionPanel>()->activate(5);
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.topRole(Navigator::NameRole).toString(), QString("add-workout"));
        QCOMPARE(f.topProps().value("dayKey").toString(), QString("2026-02-25"));
    }

    void coachHintOncePerUser()
    {
        f.startHandler();
        // The hint depends on who is signed in: it is not shown when nobody is signed in, it is
        // shown once for the first user, and it is shown once again for a second account.
        Registry::put(new GuideController(LightStore::instance(), Registry::find<UserController>()));
        showPanel();
        QVERIFY(!f.topState<QuickActionPanel>()->showCoachHint()); // nobody signed in
        f.closeTop();

        f.signUp();
        showPanel();
        QVERIFY(f.topState<QuickActionPanel>()->showCoachHint());
        f.closeTop(); // closed at once: still counts as shown
        showPanel();
        QVERIFY(!f.topState<QuickActionPanel>()->showCoachHint());
        f.closeTop();

        // Signing out and signing up as another account shows the hint again, so the record of a
        // shown hint is kept for each user.
        QCoro::waitFor(f.auth->signOut());
        f.signUp("omar@example.com");
        showPanel();
        QVERIFY(f.topState<QuickActionPanel>()->showCoachHint());
    }

    // ------------------------------------------------------------ the description road

    void descriptionRequestKeepsItsFieldOrder()
    {
        // The expected body fixes the field order as description, user, token, meal type, date and
        // language, with the inner quotes escaped. The three values in braces become user_id,
        // token and lang.
        QCOMPARE(BackendClient::textAnalysisBody("rice \"plain\"", "lunch", "2026-03-01", {"u1", "tok", "en"}),
                 QByteArray("{\"food_description\":\"rice \\\"plain\\\"\",\"user_id\":\"u1\",\"token\":\"tok\",\"meal_type\":\"lunch\","
                            "\"date\":\"2026-03-01\",\"lang\":\"en\"}"));
    }

    void descriptionAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error"); // empty: accepted
        const QString analysisError = "An error occurred while analyzing the meal";
        // Only a 200 answer whose status is processing counts as accepted. A 200 with another
        // status shows the server's error if it has one, and any other status code shows the
        // generic message, even when its body holds an error or says processing.
        QTest::newRow("processing") << 200 << QByteArray("{\"status\":\"processing\",\"doc_id\":\"m1\"}") << "";
        QTest::newRow("other status with error") << 200 << QByteArray("{\"status\":\"rejected\",\"error\":\"Too vague\"}")
                                                 << "Too vague";
        QTest::newRow("other status without error") << 200 << QByteArray("{\"status\":\"done\"}") << analysisError;
        QTest::newRow("no status") << 200 << QByteArray("{}") << analysisError;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << analysisError;
        QTest::newRow("server error with processing") << 500 << QByteArray("{\"status\":\"processing\"}") << analysisError;
        QTest::newRow("refused") << 403 << QByteArray("{\"status\":\"error\",\"error\":\"Forbidden\"}") << analysisError;
    }
    void descriptionAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        const auto result = BackendClient::textAnalysisFailure(status, body);
        QCOMPARE(result.value_or(QString()), error);
    }

    // The sheet closes only on "processing"; on anything else it stays with
    // its text and shows the error.
    void descriptionSheetAgainstTheService()
    {
        // The backend server works on the fixture's auth and database, so the meals it writes land
        // in the same cloud that the test reads.
        BackendServer server(f.auth.get(), f.db.get());
        QVERIFY(server.listen());
        // One hour in milliseconds, so the route's later completion cannot change the processing
        // meal while the test runs.
        addTextAnalysisRoute(server, 60 * 60 * 1000); // completes long after this test
        // Pointing the config at the local server sends the sheet's requests there.
        Config::setLocalBackendUrl(server.baseUrl());
        auto *handler = f.startHandler();
        f.signUp();
        Registry::find<MealsController>()->updateSelectedDate("2026-02-27");

        handler->showFoodDescriptionSheet("lunch");
        auto *sheet = f.topState<DescribeMealSheetState>();
        QVERIFY(sheet);
        QCOMPARE(sheet->text(), QString());
        QVERIFY(!sheet->busy());

        // Only spaces: nothing is sent, the button stays usable.
        sheet->setText("   ");
        QVERIFY(!QCoro::waitFor(sheet->send()));
        QCOMPARE(server.hits(textAnalysisPath), 0);
        QVERIFY(!sheet->busy());

        // The field stops at 400 characters.
        sheet->setText(QString(450, 'a'));
        QCOMPARE(sheet->text().size(), 400);

        sheet->setText("grilled chicken");
        // The script sets what the route answers next: a 200 with a failed status, whose error
        // text must reach the toast while the sheet keeps its text.
        server.setScript(textAnalysisPath, {0, 200, "{\"status\":\"failed\",\"error\":\"Service busy\"}", 1});
        QVERIFY(!QCoro::waitFor(sheet->send()));
        QCOMPARE(f.topSource(), kDescribe);
        QCOMPARE(sheet->text(), QString("grilled chicken"));
        QVERIFY(!sheet->busy());
        QCOMPARE(InputFixture::toastMessage(), QString("Service busy"));

        // A 502 with no body falls back to the generic analysis error and writes no meal.
        server.setScript(textAnalysisPath, {0, 502, "", 1});
        QVERIFY(!QCoro::waitFor(sheet->send()));
        QCOMPARE(f.topSource(), kDescribe);
        QCOMPARE(InputFixture::toastMessage(), QString("An error occurred while analyzing the meal"));
        QVERIFY(f.docs("meals").isEmpty());

        // The QPointer becomes null once the sheet's state object is deleted, and the last check
        // waits for that.
        QPointer<DescribeMealSheetState> guard(sheet);
        // This third send is answered with processing, so the sheet closes and the server has
        // written exactly one processing meal.
        QVERIFY(QCoro::waitFor(sheet->send()));
        QCOMPARE(f.depth(), 0);
        const QList<cloud::DocumentSnapshot> meals = f.docs("meals");
        QCOMPARE(meals.size(), 1);
        const QVariantMap meal = meals[0].data();
        QCOMPARE(meal.value("status").toString(), QString("processing"));
        QCOMPARE(meal.value("userId").toString(), f.uid);
        QCOMPARE(meal.value("mealType").toString(), QString("lunch"));
        QCOMPARE(meal.value("date").toString(), QString("2026-02-27")); // the selected day
        QCOMPARE(meal.value("prompt").toString(), QString("grilled chicken"));
        QTRY_VERIFY(!guard); // the sheet's state ends with the sheet
    }

    void descriptionWithoutAUser()
    {
        auto *handler = f.startHandler();
        handler->showFoodDescriptionSheet("snack");
        auto *sheet = f.topState<DescribeMealSheetState>();
        sheet->setText("rice");
        // With nobody signed in, the send fails with the identity toast and the sheet stays open.
        QVERIFY(!QCoro::waitFor(sheet->send()));
        QCOMPARE(InputFixture::toastMessage(), QString("We couldn't verify your identity"));
        QCOMPARE(f.topSource(), kDescribe);
    }

    // ------------------------------------------------------------ manual entry

    void numberFilter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("digits") << "250" << "250";
        // Only ASCII digits and the point survive. Arabic-Indic digits, letters, minus signs and
        // commas are dropped, so "1,5" becomes 15 rather than 1.5.
        QTest::newRow("Arabic-Indic digits") << "٢٥٠" << "";
        QTest::newRow("letters and signs") << "-12a.5 kcal" << "12.5";
        QTest::newRow("comma") << "1,5" << "15";
    }
    void numberFilter()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QCOMPARE(ManualEntrySheet::filterNumberInput(typed), kept);
    }

    void caloriesValidation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QVariant>("stored");
        // Whole numbers are stored as qint64 and anything with a point as double, so "12." is kept
        // as 12.0. The metaType check below holds the code to this.
        QTest::newRow("whole") << "250" << "" << QVariant(qint64(250));
        QTest::newRow("decimal") << "12.5" << "" << QVariant(12.5);
        QTest::newRow("trailing point") << "12." << "" << QVariant(12.0);
        // A point must follow at least one digit and may appear only once.
        QTest::newRow("leading point") << ".5" << "widget.englishNumbersOnly" << QVariant();
        QTest::newRow("two points") << "12..5" << "widget.englishNumbersOnly" << QVariant();
        QTest::newRow("two separate points") << "1.2.3" << "widget.englishNumbersOnly" << QVariant();
        QTest::newRow("empty") << "" << "widget.caloriesRequired" << QVariant();
        // 10000 is the largest calories value accepted. The huge decimal with 400 zeros is
        // reported as too large, not as malformed.
        QTest::newRow("at the maximum") << "10000" << "" << QVariant(qint64(10000));
        QTest::newRow("over the maximum") << "10000.5" << "widget.valueTooLarge" << QVariant();
        QTest::newRow("huge") << "99999999999999999999999" << "widget.valueTooLarge" << QVariant();
        QTest::newRow("huge decimal") << "1" + QString(400, '0') + ".5" << "widget.valueTooLarge" << QVariant();
    }
    void caloriesValidation()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QVariant, stored);
        ManualEntrySheet::Fields fields;
        fields.calories = text;
        QCOMPARE(ManualEntrySheet::validate(fields).calories, error);
        if (!stored.isValid()) return;
        const MealModel m = ManualEntrySheet::buildMeal(fields, "lunch", "u1", "2026-03-01", Clock::now(), "x");
        QCOMPARE(m.calories.toVariant(), stored);
        QCOMPARE(m.calories.toVariant().metaType(), stored.metaType());
    }

    void macroValidation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QVariant>("stored");
        // The macros are optional and lenient: empty or malformed text is stored as 0 with no
        // error, and only a value above 1000 fails.
        QTest::newRow("empty") << "" << "" << QVariant(qint64(0));
        QTest::newRow("whole") << "30" << "" << QVariant(qint64(30));
        QTest::newRow("decimal") << "12.5" << "" << QVariant(12.5);
        QTest::newRow("two points read as 0") << "1.2.3" << "" << QVariant(qint64(0));
        QTest::newRow("leading point read as 0") << ".5" << "" << QVariant(qint64(0));
        QTest::newRow("over the maximum") << "1001" << "widget.valueTooLarge" << QVariant();
        QTest::newRow("huge") << "99999999999999999999999" << "widget.valueTooLarge" << QVariant();
    }
    void macroValidation()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        QFETCH(QVariant, stored);
        ManualEntrySheet::Fields fields;
        fields.calories = "100";
        fields.protein = text;
        const auto errors = ManualEntrySheet::validate(fields);
        QCOMPARE(errors.protein, error);
        // any() must follow the protein error alone, since calories is set to a valid 100 above.
        QCOMPARE(errors.any(), !error.isEmpty());
        if (!stored.isValid()) return;
        const MealModel m = ManualEntrySheet::buildMeal(fields, "lunch", "u1", "2026-03-01", Clock::now(), "x");
        QCOMPARE(m.protein.toVariant(), stored);
    }

    void manualMealWithOnlyCalories_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("name");
        QTest::newRow("English") << "en_US" << "Manual entry";
        // With only calories filled in, the meal's name is the localized default for manual entry.
        QTest::newRow("Arabic") << "ar_SA" << "مدخل يدوياً";
    }
    void manualMealWithOnlyCalories()
    {
        QFETCH(QString, locale);
        QFETCH(QString, name);
        AppTranslations::setCurrentLocale(QLocale(locale));
        auto *handler = f.startHandler();
        signedInWithProfile();
        Registry::find<MealsController>()->updateSelectedDate("2026-02-27");
        auto *sheet = qobject_cast<ManualEntrySheet *>(handler->showManualEntrySheet("breakfast"));
        QVERIFY(sheet);
        sheet->setField("calories", "250");
        QVERIFY(QCoro::waitFor(sheet->saveMeal()));
        QCOMPARE(f.depth(), 0);
        const QList<cloud::DocumentSnapshot> meals = f.docs("meals");
        QCOMPARE(meals.size(), 1);
        // Reading the document back through the meal model checks the defaults the sheet fills in:
        // no macros, the plate emoji, a quantity of 1, completed status and manual_entry as the
        // source.
        const MealModel m = MealModel::fromFirestore(meals[0].id(), meals[0].data());
        QCOMPARE(m.name, name);
        QCOMPARE(m.calories.toVariant(), QVariant(qint64(250)));
        QCOMPARE(m.protein.toDouble() + m.carbs.toDouble() + m.fat.toDouble(), 0.0);
        QCOMPARE(m.emoji.value_or(QString()), QString("🍽️"));
        QCOMPARE(m.quantityValue(), 1.0);
        QCOMPARE(m.status, QString("completed"));
        QCOMPARE(m.sourceText(), QString("manual_entry"));
        QCOMPARE(m.mealType, QString("breakfast"));
        QCOMPARE(m.date, QString("2026-02-27"));
        QCOMPARE(m.userId, f.uid);
    }

    // Save waits for the write: closes on success, keeps the sheet (and what
    // was typed) with an error toast on failure.
    void manualEntryWaitsForItsWrite()
    {
        auto *handler = f.startHandler();
        signedInWithProfile();
        auto *sheet = qobject_cast<ManualEntrySheet *>(handler->showManualEntrySheet("dinner"));
        // The emoji list has 40 tiles, and the same emoji sits at index 15 and index 38. The
        // stored emoji is the selected text itself.
        const QString croissant = ManualEntrySheet::foodEmojis()[15];
        QCOMPARE(ManualEntrySheet::foodEmojis().size(), 40);
        QCOMPARE(ManualEntrySheet::foodEmojis()[38], croissant); // the repeated tile
        sheet->selectEmoji(croissant);
        sheet->setField("name", "Lunch box");
        sheet->setField("calories", "640");
        sheet->setField("fat", "1.2.3");

        // Failing the next commit makes the first save fail. The sheet keeps its fields, leaves
        // busy and shows the save error toast.
        f.db->failNextCommit();
        QVERIFY(!QCoro::waitFor(sheet->saveMeal()));
        QCOMPARE(f.topSource(), kManual);
        QVERIFY(!sheet->busy());
        QCOMPARE(sheet->calories(), QString("640"));
        QCOMPARE(InputFixture::toastMessage(), AppTranslations::tr("widget.saveMealError"));
        QVERIFY(f.docs("meals").isEmpty());

        // The second save, with the same fields, succeeds and stores fat's malformed text as 0.
        QVERIFY(QCoro::waitFor(sheet->saveMeal()));
        QCOMPARE(f.depth(), 0);
        const QList<cloud::DocumentSnapshot> meals = f.docs("meals");
        QCOMPARE(meals.size(), 1);
        QCOMPARE(meals[0].data().value("emoji").toString(), croissant);
        QCOMPARE(meals[0].data().value("fat"), QVariant(qint64(0)));
    }

    void invalidOrWithoutProfileWritesNothing()
    {
        auto *handler = f.startHandler();
        auto *sheet = qobject_cast<ManualEntrySheet *>(handler->showManualEntrySheet("snack"));
        sheet->setField("calories", "٣٠٠"); // dropped by the filter
        QCOMPARE(sheet->calories(), QString());
        QVERIFY(!QCoro::waitFor(sheet->saveMeal()));
        QCOMPARE(sheet->caloriesError(), QString("widget.caloriesRequired"));

        sheet->setField("calories", "300");
        QVERIFY(!QCoro::waitFor(sheet->saveMeal())); // no profile loaded
        // A valid number clears the earlier calories error, even though the save still fails for
        // want of a profile.
        QCOMPARE(sheet->caloriesError(), QString());
        QCOMPARE(f.topSource(), kManual);
        QVERIFY(f.docs("meals").isEmpty());
    }

    // ------------------------------------------------------------ the weight sheet

    // Opening the camera road (the dialog checks the Ramadan dates) and typing
    // a weight write their lines only when the rules ask for them.
    void chattyLinesAreQuietByDefault_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<QStringList>("lines");
        // The rules decide whether the settings and weight debug categories print. With the
        // default rules, none of the filtered lines may appear.
        QTest::newRow("default rules") << "" << QStringList{};
        // Start and end print as null because only the beta flag is set, so there are no Ramadan
        // dates. The first key, which replaces the start value, prints nothing, and each later
        // digit prints the value as it stood before that digit.
        QTest::newRow("debug asked for") << "nalvo.settings.debug=true\nnalvo.weight.debug=true"
            << QStringList{"nalvo.settings|start: null", "nalvo.settings|end: null", "nalvo.weight|digit: 2",
                           "nalvo.weight|value: 7", "nalvo.weight|digit: 5", "nalvo.weight|value: 72"};
    }
    void chattyLinesAreQuietByDefault()
    {
        QFETCH(QString, rules);
        QFETCH(QStringList, lines);
        auto *handler = f.startHandler();
        setRemoteFlags({{"isBeta", false}});
        QLoggingCategory::setFilterRules(rules);
        g_messages.clear();
        // keepMessage is swapped in, and the previous handler is restored before any QCOMPARE, so
        // a failing check still reports through the normal handler.
        const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
        handler->showMealTypeDialog(/*isCamera=*/true);
        WeightRecordBottomSheet sheet(72, Clock::now());
        for (int digit : {7, 2, 5}) sheet.pressDigit(digit);
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(f.topSource(), kDialog);
        // Keys 7, 2 and 5 on a start of 72 give 725: the first key replaces the start value and
        // the next two append.
        QCOMPARE(sheet.value(), QString("725"));
        QStringList seen;
        // Only lines that begin with these prefixes are compared, so other log output cannot
        // affect the test.
        static const QRegularExpression chatty("^(start|end|digit|value):");
        for (const auto &[category, text] : g_messages)
            if (text.contains(chatty)) seen << category + '|' + text;
        QCOMPARE(seen, lines);
    }

    void weightKeys_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("keys"); // digits, "." and "<" (backspace)
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("typing replaces the start value") << 72.0 << "80.53"
                                                         << QStringList{"72.0", "8", "80", "80.", "80.5", "80.5"};
        QTest::newRow("first key point") << 72.0 << ".4" << QStringList{"72.0", "0.", "0.4"};
        // A backspace as the first key edits the start value instead of replacing it: 72.0 loses
        // its trailing 0 and becomes "72.".
        QTest::newRow("first key backspace edits") << 72.0 << "<3" << QStringList{"72.0", "72.", "72.3"};
        QTest::newRow("three digits before the point") << 72.0 << "1234.56"
                                                       << QStringList{"72.0", "1", "12", "123", "123", "123.", "123.5", "123.5"};
        QTest::newRow("second point ignored") << 60.0 << "6..1" << QStringList{"60.0", "6", "6.", "6.", "6.1"};
        QTest::newRow("backspace down to 0") << 5.0 << "<<<<7"
                                             << QStringList{"5.0", "5.", "5", "0", "0", "7"};
        // After 0.0, a digit replaces the whole value instead of appending, so 4 gives 4.
        QTest::newRow("0.0 is replaced") << 64.0 << ".04" << QStringList{"64.0", "0.", "0.0", "4"};
        QTest::newRow("a big start value is kept") << 1000.0 << "<1" << QStringList{"1000.0", "1000.", "1000.1"};
    }
    void weightKeys()
    {
        QFETCH(double, start);
        QFETCH(QString, keys);
        QFETCH(QStringList, shown);
        WeightRecordBottomSheet sheet(start, Clock::now());
        QStringList seen{sheet.value()};
        for (const QChar k : keys) {
            if (k == '.') sheet.pressDecimal();
            else if (k == '<') sheet.pressBackspace();
            else sheet.pressDigit(k.digitValue());
            seen << sheet.value();
        }
        QCOMPARE(seen, shown);
        // The result's weight equals the last shown text read back through readValue, so what the
        // sheet shows is what it returns.
        QCOMPARE(sheet.result().weight, WeightRecordBottomSheet::readValue(shown.last()));
    }

    void weightDates_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("Riyadh") << QByteArray("Asia/Riyadh") << QDateTime(QDate(2026, 3, 1), QTime(9, 30));
        // Clocks go forward on 29 March in Berlin.
        QTest::newRow("over a clock change") << QByteArray("Europe/Berlin") << QDateTime(QDate(2026, 4, 2), QTime(2, 30));
    }
    void weightDates()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDateTime, now);
        Clock::setZone(QTimeZone(zone));
        const QDateTime start(now.date(), now.time(), Clock::zone());
        WeightRecordBottomSheet sheet(72, start);
        const QList<QDateTime> dates = sheet.dates();
        QCOMPARE(dates.size(), 15);
        // The list holds fifteen entries, from the start's own day back fourteen days, one
        // calendar day each.
        for (int i = 0; i < dates.size(); ++i) QCOMPARE(dates[i].date(), start.date().addDays(-i));
        QCOMPARE(sheet.datesValue().first().toString(), start.date().toString("yyyy-MM-dd"));
        // Untouched, the wheel returns the moment the sheet opened.
        QCOMPARE(sheet.result().date, start);
        QCOMPARE(sheet.selectedIndex(), 0);
        sheet.selectRow(3);
        // Choosing row 3 moves the result's date back three calendar days.
        QCOMPARE(sheet.result().date.date(), start.date().addDays(-3));
        QCOMPARE(sheet.selectedIndex(), 3);
    }

    // ------------------------------------------------------------ the weight road

    void weightRoad_data()
    {
        QTest::addColumn<int>("row");             // wheel row chosen
        QTest::addColumn<bool>("newerRecord");    // a record of today exists already
        QTest::addColumn<QVariant>("recompute");  // the answer to the offer; invalid: not asked
        QTest::addColumn<double>("currentWeight");
        // Typing 8 and then 0 makes 80 kg. A record for today updates the profile's current weight
        // and offers to recompute calories, and the answer decides whether tdee is written.
        QTest::newRow("today, yes") << 0 << false << QVariant(true) << 80.0;
        QTest::newRow("today, no") << 0 << false << QVariant(false) << 80.0;
        // A record already exists earlier on the same day. The new record, with the same date,
        // still updates the profile and gets the offer.
        QTest::newRow("same day as the newest") << 0 << true << QVariant(true) << 80.0;
        // Row 3 dates the record three days before the existing one, so it is stored as history:
        // no offer is made and the profile keeps 72.
        QTest::newRow("before the newest stays history") << 3 << true << QVariant() << 72.0;
    }
    void weightRoad()
    {
        QFETCH(int, row);
        QFETCH(bool, newerRecord);
        QFETCH(QVariant, recompute);
        QFETCH(double, currentWeight);
        auto *handler = f.startHandler();
        auto *user = signedInWithProfile({{"currentWeight", 72.0}, {"height", 175.0}, {"targetWeight", 70.0},
                                          {"gender", "male"}, {"activityLevel", "3-5"}, {"weightChangePerWeek", 0.5},
                                          {"birthDate", QVariant::fromValue(Timestamp::fromDateTime(QDateTime(QDate(1990, 5, 1), QTime(0, 0), Clock::zone())))}});
        if (newerRecord) {
            WeightRecordModel r;
            r.userId = f.uid;
            r.date = "2026-03-01";
            // The existing record is written an hour before the fixed clock, on the same calendar
            // day.
            r.timestamp = Clock::now().addSecs(-3600);
            r.weight = 73;
            QCoro::waitFor(Registry::find<WeightLogController>()->addWeightRecord(r));
        }
        // Counting the records first lets the check below expect exactly one new record, whether
        // or not a record existed before.
        const int recordsBefore = f.docs("weight_records").size();

        // The task from runWeightInput is awaited only after the sheet and any offer are answered,
        // so the test can act on the routes it opens in the meantime.
        auto flow = handler->runWeightInput();
        QCOMPARE(f.topSource(), kWeight);
        auto *sheet = f.topState<WeightRecordBottomSheet>();
        QVERIFY(sheet);
        QCOMPARE(sheet->value(), QString("72.0"));
        sheet->pressDigit(8);
        sheet->pressDigit(0);
        sheet->selectRow(row);
        sheet->done();

        if (recompute.isValid()) {
            // The offer appears only some time after done, so this check polls for it.
            QTRY_COMPARE(f.topSource(), QString("qrc:/Nalvo/screens/user/RecalculateCaloriesSheet.qml"));
            f.closeTop(recompute);
        }
        QCoro::waitFor(std::move(flow));
        QCOMPARE(f.depth(), 0); // the overlay is gone too

        const QList<cloud::DocumentSnapshot> records = f.docs("weight_records");
        QCOMPARE(records.size(), recordsBefore + 1);
        bool found = false;
        for (const auto &d : records) {
            const QVariantMap r = d.data();
            // Only the 80 kg record is inspected, which skips the 73 kg record written before the
            // road.
            if (r.value("weight").toDouble() != 80.0) continue;
            found = true;
            QCOMPARE(r.value("date").toString(), QDate(2026, 3, 1).addDays(-row).toString("yyyy-MM-dd"));
            QCOMPARE(r.value("unit").toString(), QString("kg"));
            QCOMPARE(r.value("source").toString(), QString("manual"));
            QCOMPARE(r.value("userId").toString(), f.uid);
        }
        QVERIFY(found);
        const QVariantMap profile = f.read("users/" + f.uid);
        QCOMPARE(profile.value("currentWeight").toDouble(), currentWeight);
        // tdee exists in the profile only when the offer was answered yes. An invalid answer reads
        // as false.
        QCOMPARE(profile.contains("tdee"), recompute.toBool());
    }

    void weightRoadCancelledOrWithoutProfile()
    {
        auto *handler = f.startHandler();
        // No profile loaded: nothing opens.
        QCoro::waitFor(handler->runWeightInput());
        QCOMPARE(f.depth(), 0);

        signedInWithProfile({{"currentWeight", 72.0}});
        auto flow = handler->runWeightInput();
        QCOMPARE(f.topSource(), kWeight);
        // Cancelling the sheet ends the road with no record written.
        f.topState<WeightRecordBottomSheet>()->cancel();
        QCoro::waitFor(std::move(flow));
        QCOMPARE(f.depth(), 0);
        QVERIFY(f.docs("weight_records").isEmpty());
    }

    void weightRoadFailureShowsItsToast()
    {
        auto *handler = f.startHandler();
        signedInWithProfile({{"currentWeight", 72.0}});
        auto flow = handler->runWeightInput();
        auto *sheet = f.topState<WeightRecordBottomSheet>();
        f.db->failNextCommit(); // the weight record's write
        sheet->done();
        QCoro::waitFor(std::move(flow));
        QCOMPARE(f.depth(), 0); // the overlay closed, no offer to recompute
        QVERIFY(InputFixture::toastMessage().startsWith("Failed to update weight: "));
        QVERIFY(f.docs("weight_records").isEmpty());
        // The failed record write also leaves the profile's weight at 72.
        QCOMPARE(f.read("users/" + f.uid).value("currentWeight").toDouble(), 72.0);
    }
};

// QTEST_GUILESS_MAIN provides a core application, whose event loop the QTRY checks and the QCoro
// waits run on.
QTEST_GUILESS_MAIN(InputRoadsTest)
#include "test_inputroads.moc"

/*
 * Tests the barcode scanner, the barcode lookup, the product details screen, the problem report
 * sheet and the product search against the fixture's backend and document store. init opens the
 * fixture for each test and cleanup closes it, also deleting any scanner a test opened. Screen
 * states are built by hand, wired to the fixture and given routes pushed on its navigator; each
 * test drives them through their methods and then reads the stack depth, the top page, the toast
 * and the stored documents. Data-driven tests list their cases in the matching _data slot.
 */
#include "ProductsFixture.h"

#include "cloud/Value.h"
#include "facility/PendingWork.h"
#include "models/MealModel.h"
#include "screens/camera/BarcodeProcessingState.h"
#include "screens/camera/BarcodeScannerScreenState.h"
#include "screens/home/MealListItemState.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductReportSheetState.h"
#include "screens/search/ProductSearchScreenState.h"
#include "coordinators/MealInputHandler.h"
#include "models/NumberFormat.h"

namespace {
// Page sources compared with the navigator's top page; kLookup and kSearch are the backend paths
// used to script replies and count hits.
const QString kProcessing = QString::fromLatin1(BarcodeProcessingState::source);
const QString kInvalid = QString::fromLatin1(BarcodeScannerScreenState::invalidSource);
const QString kNotFound = QString::fromLatin1(BarcodeProcessingState::notFoundSource);
const QString kDetails = QString::fromLatin1(ProductDetailsState::source);
const QString kLookup = QString::fromLatin1(productLookupPath);
const QString kSearch = QString::fromLatin1(productSearchPath);
const QString kLaban = QStringLiteral("2000000062006"); // laban-up-1l
} // namespace

class TestProducts : public QObject {
    Q_OBJECT
    ProductsFixture f;
    // Created by openScanner with this test object as parent, so cleanup must delete it and reset
    // it to null for the next test.
    BarcodeScannerScreenState *scanner = nullptr;
    // Route of the scanner page; resultChain replaces it with a route that has a result handler.
    int scannerRoute = 0;

    // The scanner page as the meal-type dialog opens it, without a camera.
    void openScanner()
    {
        // The page is pushed with meal type lunch and the state given the same meal type and route
        // id, so the state's results act on that route.
        scannerRoute = f.nav()->push(QString::fromLatin1(MealInputHandler::barcodeSource), {{"mealType", "lunch"}});
        scanner = f.wire(new BarcodeScannerScreenState(this));
        scanner->setMealType("lunch");
        scanner->setRouteId(scannerRoute);
    }
    // True while the scanner's route is still on the navigator, whatever page lies above it.
    bool scannerOpen() const { return f.nav()->contains(scannerRoute); }

    ProductDetailsState *details(const QVariantMap &product)
    {
        // Every details screen from this helper logs to the snack meal, and the state itself is
        // handed to the page as its state prop.
        auto *state = new ProductDetailsState(product, "snack", this);
        state->setControllers(f.controllers());
        state->setRouteId(f.nav()->push(kDetails, {{"state", QVariant::fromValue<QObject *>(state)}}));
        return state;
    }

    static QVariantMap lastMeal(ProductsFixture &f)
    {
        const auto docs = f.docs("meals");
        // An empty map when no meal was written, so a missing meal fails the later compares
        // instead of breaking on last().
        return docs.isEmpty() ? QVariantMap() : docs.last().data();
    }

    ProductSearchScreenState *openSearch()
    {
        auto *search = f.wire(new ProductSearchScreenState(this));
        search->setMealType("dinner");
        // The search page is pushed with meal type dinner, which openingAProduct later finds on
        // the logged meal.
        search->setRouteId(f.nav()->push(QString::fromLatin1(MealInputHandler::searchSource), {{"mealType", "dinner"}}));
        return search;
    }
    static QStringList resultIds(ProductSearchScreenState *s)
    {
        QStringList ids;
        // Ids keep the order of the result rows, so tests compare order as well as membership.
        for (const QVariantMap &row : s->results()->rows()) ids << row.value("id").toString();
        return ids;
    }

private slots:
    void init() { f.open(); }
    void cleanup()
    {
        // delete on a null scanner does nothing, for tests that never open one.
        delete scanner;
        scanner = nullptr;
        f.close();
    }

    // --- the scanner

    void onDetect_data()
    {
        QTest::addColumn<QStringList>("barcodes");
        QTest::addColumn<QString>("opens"); // empty: dropped
        QTest::addColumn<QString>("shown"); // the code handed on
        // An empty list and an empty string are both dropped: nothing is pushed and processing
        // stays off.
        QTest::newRow("empty list") << QStringList{} << "" << "";
        QTest::newRow("empty text") << QStringList{""} << "" << "";
        QTest::newRow("digits") << QStringList{kLaban} << kProcessing << kLaban;
        // Latin letters, even one, send the text to the invalid-code explanation; hyphens between
        // digits and the Arabic row go on to the lookup.
        QTest::newRow("latin letters") << QStringList{"ABC-123"} << kInvalid << "ABC-123";
        QTest::newRow("one lower-case letter") << QStringList{"12x4"} << kInvalid << "12x4";
        QTest::newRow("digits with hyphens") << QStringList{"12-34-56"} << kProcessing << "12-34-56";
        QTest::newRow("arabic letters") << QStringList{"١٢٣ب٤"} << kProcessing << "١٢٣ب٤";
        // Only the first detected code is handled; the second entry is ignored.
        QTest::newRow("first code only") << QStringList{kLaban, "QR-CODE"} << kProcessing << kLaban;
    }
    void onDetect()
    {
        QFETCH(QStringList, barcodes);
        QFETCH(QString, opens);
        QFETCH(QString, shown);
        openScanner();
        scanner->_onDetect(barcodes);
        // processing turns on exactly when a page was opened for the code.
        QCOMPARE(scanner->processing(), !opens.isEmpty());
        if (opens.isEmpty()) {
            QCOMPARE(f.depth(), 1);
            return;
        }
        QCOMPARE(f.depth(), 2);
        QCOMPARE(f.topSource(), opens);
        // The explanation page gets the raw text as scannedText; the lookup state gets it as its
        // barcode.
        if (opens == kInvalid) QCOMPARE(f.topProps().value("scannedText").toString(), shown);
        else QCOMPARE(f.topState<BarcodeProcessingState>()->barcode(), shown);
    }

    // While a code is handled every detection is dropped; once the lookup
    // returns without a meal the same code is handled again.
    void dropsDetectionsWhileBusy()
    {
        openScanner();
        // The first code opens the lookup; the next two, including a Latin one that would
        // otherwise open the explanation, are dropped while it runs.
        scanner->_onDetect({"12-34"});
        scanner->_onDetect({"56-78"});
        scanner->_onDetect({"ABC"});
        QCOMPARE(f.depth(), 2);
        // Closing the lookup with false means no meal was added, so the scanner goes back to live
        // scanning.
        f.closeTop(false);
        QTRY_VERIFY(!scanner->processing());
        // The same code is not remembered as done: it opens a fresh lookup.
        scanner->_onDetect({"12-34"});
        QCOMPARE(f.depth(), 2);
        QCOMPARE(f.topState<BarcodeProcessingState>()->barcode(), QString("12-34"));
    }

    // What each screen's result does to the scanner.
    void resultChain_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<bool>("scannerStays");
        QTest::addColumn<bool>("scannerResult"); // when it closed
        // A lookup that added a meal closes the scanner with true; false or a null result leaves
        // it open.
        QTest::newRow("lookup added a meal") << "12-34" << QVariant(true) << false << true;
        QTest::newRow("lookup without a meal") << "12-34" << QVariant(false) << true << false;
        QTest::newRow("lookup left by back") << "12-34" << QVariant() << true << false;
        // On the explanation page the reading is reversed: true (try again) keeps the scanner,
        // while false or null close it with false.
        QTest::newRow("explanation: try again") << "ABC" << QVariant(true) << true << false;
        QTest::newRow("explanation: back gesture") << "ABC" << QVariant(false) << false << false;
        QTest::newRow("explanation: back arrow") << "ABC" << QVariant() << false << false;
    }
    void resultChain()
    {
        QFETCH(QString, code);
        QFETCH(QVariant, result);
        QFETCH(bool, scannerStays);
        QFETCH(bool, scannerResult);
        openScanner();
        // For rows that expect false, a handler that never ran would leave this string, which
        // toBool turns into true, so the check would fail.
        QVariant closedWith = QStringLiteral("open");
        f.nav()->close(scannerRoute); // reopen with a result handler
        // The lambda captures closedWith by reference; it stays valid because the scanner is
        // closed and checked within this function.
        scannerRoute = f.nav()->open(Navigator::Page, QString::fromLatin1(MealInputHandler::barcodeSource), {}, true,
                                     [&closedWith](const QVariant &r) { closedWith = r; });
        scanner->setRouteId(scannerRoute);
        scanner->_onDetect({code});
        f.closeTop(result);
        // The scanner's route is polled until its presence matches the expected open or closed
        // state.
        QTRY_COMPARE(scannerOpen(), scannerStays);
        if (scannerStays) {
            QTRY_VERIFY(!scanner->processing());
            // Only the scanner page is left once it resumes.
            QCOMPARE(f.depth(), 1);
        } else {
            QCOMPARE(closedWith.toBool(), scannerResult);
            // The closed scanner leaves an empty stack.
            QCOMPARE(f.depth(), 0);
        }
    }

    // A picture is read by the same decoder; one without a code says so, a
    // cancelled gallery does nothing.
    void pictureWithoutACode()
    {
        QTemporaryDir dir;
        // A plain white picture holds no code for the decoder to find.
        QImage blank(640, 480, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(blank.save(dir.filePath("blank.png")));
        openScanner();
        // An empty fixture path acts as a cancelled gallery: no toast is shown.
        ImagePicker::setFixturePath(QString());
        QCoro::waitFor(scanner->_pickPicture());
        QCOMPARE(f.toastMessage(), QString());
        ImagePicker::setFixturePath(dir.filePath("blank.png"));
        QCoro::waitFor(scanner->_pickPicture());
        // A picture without a code neither starts processing nor opens a page.
        QVERIFY(!scanner->processing());
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.toastMessage(), QString("No barcode was found in this picture"));
    }

    // --- the lookup

    void lookupOutcomes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("status"); // 0: the real route answers
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("opens"); // empty: a failure toast, scanning resumes
        // Without a script the backend's own route answers: the seeded code opens its details and
        // an unknown one the not-found page.
        QTest::newRow("seeded code") << kLaban << 0 << QByteArray() << kDetails;
        QTest::newRow("unknown code") << "2999999999991" << 0 << QByteArray() << kNotFound;
        // A 200 or 404 with readable JSON but no usable product (an id with no document, an error
        // beside success, a non-success status or no id) counts as not found.
        QTest::newRow("id without document") << kLaban << 200 << QByteArray(R"({"status":"success","product_id":"gone"})") << kNotFound;
        QTest::newRow("success with an error") << kLaban << 200 << QByteArray(R"({"status":"success","product_id":"laban-up-1l","error":"x"})") << kNotFound;
        QTest::newRow("200 not a success") << kLaban << 200 << QByteArray(R"({"status":"error","error":"Product not found"})") << kNotFound;
        QTest::newRow("200 without id") << kLaban << 200 << QByteArray(R"({"status":"success"})") << kNotFound;
        QTest::newRow("404") << kLaban << 404 << QByteArray(R"({"status":"error","error":"Product not found"})") << kNotFound;
        // Any other status, an unreadable body at any status, or a product id that is not text
        // counts as a failure: a connection-error toast and scanning resumes.
        QTest::newRow("500") << kLaban << 500 << QByteArray(R"({"status":"error","error":"boom"})") << "";
        QTest::newRow("503 not JSON") << kLaban << 503 << QByteArray("<html>down</html>") << "";
        QTest::newRow("200 not JSON") << kLaban << 200 << QByteArray("OK") << "";
        QTest::newRow("404 not JSON") << kLaban << 404 << QByteArray("Not Found") << "";
        QTest::newRow("401") << kLaban << 401 << QByteArray(R"({"status":"error","error":"token"})") << "";
        QTest::newRow("id not text") << kLaban << 200 << QByteArray(R"({"status":"success","product_id":7})") << "";
    }
    void lookupOutcomes()
    {
        QFETCH(QString, code);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, opens);
        // Only rows with a status script the route; status 0 leaves the real route answering.
        if (status) f.backend->setScript(kLookup, {0, status, body, -1});
        openScanner();
        scanner->_onDetect({code});
        if (opens.isEmpty()) {
            QTRY_VERIFY(!scanner->processing());
            QCOMPARE(f.depth(), 1);
            QCOMPARE(f.toastTitle(), QString("Error"));
            QCOMPARE(f.toastMessage(), QString("A connection error occurred"));
            return;
        }
        QTRY_COMPARE(f.topSource(), opens);
        // processing stays on while the result page is up, so further detections are dropped.
        QVERIFY(scanner->processing());
        if (opens == kDetails) {
            const ProductDetailsState *state = f.topState<ProductDetailsState>();
            // The seeded code resolves to the laban-up-1l document and shows that product's name.
            QCOMPARE(state->record().id(), std::optional<QString>("laban-up-1l"));
            QCOMPARE(state->displayName(), QString("Laban Up Full Fat Laban"));
        } else {
            // The not-found page receives the scanned code as its barcode prop.
            QCOMPARE(f.topProps().value("barcode").toString(), code);
        }
        // Leaving without a meal: back to live scanning.
        f.closeTop();
        QTRY_VERIFY(!scanner->processing());
        QCOMPARE(f.depth(), 1);
    }

    void noTokenIsReportedAsSuch()
    {
        openScanner();
        // Signed out before detecting, so no id token can be had.
        f.signOut();
        scanner->_onDetect({kLaban});
        QTRY_VERIFY(!scanner->processing());
        QCOMPARE(f.toastMessage(), QString("We could not verify your identity"));
        // Without a token the request is never sent.
        QCOMPARE(f.backend->hits(kLookup), 0);
    }

    // No answer at all is a lost connection, on both roads.
    void noAnswerIsALostConnection()
    {
        // Both endpoint variables point to an address the test expects no answer from; they are
        // unset at the end for the tests that follow.
        qputenv("NALVO_PRODUCT_LOOKUP_URL", "http://127.0.0.1:9/getProductByBarcode");
        qputenv("NALVO_PRODUCT_SEARCH_URL", "http://127.0.0.1:9/findProductsmangopotatokabsa");
        openScanner();
        scanner->_onDetect({kLaban});
        QTRY_VERIFY(!scanner->processing());
        QCOMPARE(f.depth(), 1);
        QCOMPARE(f.toastMessage(), QString("A connection error occurred"));
        // The same lost connection on the search side sets the search page's error message instead
        // of a toast.
        auto *search = openSearch();
        QCoro::waitFor(search->performSearch("milk"));
        QCOMPARE(search->errorMessage(), QString("A connection error occurred"));
        qunsetenv("NALVO_PRODUCT_LOOKUP_URL");
        qunsetenv("NALVO_PRODUCT_SEARCH_URL");
    }

    // A failed code is not looked up again while its toast shows.
    void failedCodeWaitsForItsToast()
    {
        // The 500 reply covers one request only: later lookups of this code reach the real route
        // and the seeded product.
        f.backend->setScript(kLookup, {0, 500, "{}", 1});
        openScanner();
        scanner->_onDetect({kLaban});
        QTRY_VERIFY(!scanner->processing());
        QCOMPARE(f.backend->hits(kLookup), 1);
        // While the failure toast shows, the same code is dropped at once, with no processing and
        // no request.
        scanner->_onDetect({kLaban});
        QVERIFY(!scanner->processing());
        QCOMPARE(f.depth(), 1);
        // A different code is not held back by the toast.
        scanner->_onDetect({"2999999999991"});
        QVERIFY(scanner->processing());
        QTRY_COMPARE(f.topSource(), kNotFound);
        f.closeTop();
        QTRY_VERIFY(!scanner->processing());
        // Once the toast is dismissed the failed code is looked up again and, past the single
        // scripted failure, opens its details.
        AppToast::instance()->dismissNow();
        scanner->_onDetect({kLaban});
        QTRY_COMPARE(f.topSource(), kDetails);
    }

    // Going back during the lookup resumes at once; the late reply does nothing.
    void backDuringLookup()
    {
        // The reply is scripted to come late, so the request is still out when the page is closed.
        f.backend->setScript(kLookup, {1000, 0, {}, -1});
        openScanner();
        scanner->_onDetect({kLaban});
        QTRY_COMPARE(f.backend->hits(kLookup), 1); // the request is out
        // Going back with false resumes scanning without waiting for the reply.
        f.closeTop(false);
        QTRY_VERIFY(!scanner->processing());
        QTRY_VERIFY(PendingWork::idle()); // the late reply has come and been handled
        // The late reply pushed no page over the scanner.
        QCOMPARE(f.depth(), 1);
    }

    // --- product details

    void detailsFigures_data()
    {
        QTest::addColumn<QVariantMap>("product");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("setup"); // steps: +, -, a (amount mode), p (full package), =N (custom amount)
        QTest::addColumn<qint64>("calories");
        QTest::addColumn<qint64>("protein");
        QTest::addColumn<QString>("amountLine");
        QTest::addColumn<QString>("stepper");
        QTest::addColumn<QVariantMap>("portion"); // of the meal written
        QTest::addColumn<QVariantMap>("meal");

        const QVariantMap yoghurt{{"id", "y"}, {"calories", qint64(250)}, {"protein_g", 10.5}, {"serving_size_number", qint64(100)},
                                  {"serving_size_unit", "g"}, {"product_name_en", "Yoghurt"}};
        // 250 kcal and 10.5 g protein per 100 g serving; a=150 gives 250 × 1.5 = 375 kcal and 10.5
        // × 1.5 = 15.75 protein, shown as 16. The meal keeps the per-serving figures rounded
        // (protein 11) and quantity 150 / 100 = 1.5.
        QTest::newRow("custom amount 150 g") << yoghurt << "en_US" << "a=150" << qint64(375) << qint64(16) << "150.0 g" << "150 g"
            << QVariantMap{{"amount", 150.0}, {"mode", "amount"}, {"servingSize", 100.0}}
            << QVariantMap{{"calories", qint64(250)}, {"protein", qint64(11)}, {"quantity", 1.5}};
        const QVariantMap biscuits{{"id", "b"}, {"calories", qint64(140)}, {"protein_g", 2.5}, {"serving_size_number", qint64(30)},
                                   {"serving_size_unit", "g"}, {"total_servings", 2.5}, {"product_name_en", "Biscuits"}};
        // Each + adds half a serving to one: +++ gives 2.5 servings, 140 × 2.5 = 350 kcal, 2.5 ×
        // 2.5 = 6.25 protein shown as 6, and 2.5 × 30 g = 75 g; the meal's protein 2.5 rounds half
        // away from zero to 3.
        QTest::newRow("2.5 servings of 30 g") << biscuits << "en_US" << "+++" << qint64(350) << qint64(6) << "2.5 servings" << "2.5"
            << QVariantMap{{"amount", 75.0}, {"mode", "servings"}, {"servingsTotal", 2.5}}
            << QVariantMap{{"quantity", 2.5}, {"protein", qint64(3)}};
        const QVariantMap bar{{"id", "c"}, {"calories", 123.6}, {"protein_g", 0.5}, {"carbs_g", 1.4}, {"fat_g", 0.5},
                              {"serving_size_number", qint64(100)}, {"serving_size_unit", "g"}, {"product_name_en", "Bar"}};
        // ++++ gives 3 servings: 123.6 × 3 = 370.8 shown as 371 and 0.5 × 3 = 1.5 shown as 2,
        // while the meal keeps 123.6 as 124 and each 0.5 as 1.
        QTest::newRow("3 servings of halves") << bar << "en_US" << "++++" << qint64(371) << qint64(2) << "3.0 servings" << "3.0"
            << QVariantMap{{"amount", 300.0}} << QVariantMap{{"calories", qint64(124)}, {"protein", qint64(1)}, {"fat", qint64(1)}};
        // 250 g of the same bar: 123.6 × 2.5 = 309 kcal, 0.5 × 2.5 = 1.25 protein shown as 1, and
        // quantity 250 / 100 = 2.5.
        QTest::newRow("custom amount 250 g") << bar << "en_US" << "a=250" << qint64(309) << qint64(1) << "250.0 g" << "250 g"
            << QVariantMap{{"amount", 250.0}} << QVariantMap{{"calories", qint64(124)}, {"carbs", qint64(1)}, {"quantity", 2.5}};
        // The full package is total_servings times the serving size, 2.5 × 30 = 75 g, set in
        // amount mode.
        QTest::newRow("full package of 2.5 servings") << biscuits << "en_US" << "p" << qint64(350) << qint64(6) << "75.0 g" << "75 g"
            << QVariantMap{{"amount", 75.0}, {"mode", "amount"}} << QVariantMap{{"quantity", 2.5}};
        const QVariantMap noSize{{"id", "n"}, {"calories", qint64(579)}, {"total_servings", qint64(2)}, {"serving_size_unit", "g"}};
        // Without serving_size_number the serving is taken as 100 g, so amount mode shows 100 g
        // with all 579 kcal and quantity 1.
        QTest::newRow("no serving size") << noSize << "en_US" << "a" << qint64(579) << qint64(0) << "100.0 g" << "100 g"
            << QVariantMap{{"amount", 100.0}, {"servingSize", 100.0}, {"servingsTotal", 2.0}} << QVariantMap{{"quantity", 1.0}};
        const QVariantMap noUnit{{"id", "u"}, {"calories", qint64(120)}, {"serving_size_number", qint64(15)}, {"product_name_ar", "زيت"}};
        // Without a unit the English screen shows gram and the Arabic one its Arabic word; with
        // only an Arabic name the meal is named with it.
        QTest::newRow("no unit in English") << noUnit << "en_US" << "a" << qint64(120) << qint64(0) << "15.0 gram" << "15 gram"
            << QVariantMap{{"unit", "gram"}} << QVariantMap{{"name", "زيت"}};
        QTest::newRow("no unit in Arabic") << noUnit << "ar_SA" << "a" << qint64(120) << qint64(0) << "15.0 جرام" << "15 جرام"
            << QVariantMap{{"unit", "جرام"}} << QVariantMap{{"name", "زيت"}};
        // Two decrements from one serving stop at half a serving: 140 × 0.5 = 70 kcal and 15 g.
        QTest::newRow("servings floor") << biscuits << "en_US" << "--" << qint64(70) << qint64(1) << "0.5 servings" << "0.5"
            << QVariantMap{{"amount", 15.0}} << QVariantMap{{"quantity", 0.5}};
        // From 7 g two decrements end at 2 g (250 × 0.02 = 5 kcal); one down then one up returns
        // to 7 g (17.5 kcal shown as 18, 0.735 g protein as 1).
        QTest::newRow("custom amount floor") << yoghurt << "en_US" << "a=7--" << qint64(5) << qint64(0) << "2.0 g" << "2 g"
            << QVariantMap{{"amount", 2.0}} << QVariantMap{};
        QTest::newRow("custom amount back up") << yoghurt << "en_US" << "a=7-+" << qint64(18) << qint64(1) << "7.0 g" << "7 g"
            << QVariantMap{{"amount", 7.0}} << QVariantMap{};
        // Numbers written as text count; other wrong types count as absent,
        // on the screen and in the meal alike.
        const QVariantMap loose{{"id", "l"}, {"calories", "250"}, {"protein_g", QVariant(true)}, {"serving_size_number", "30"},
                                {"serving_size_unit", qint64(5)}, {"product_name_en", QVariantList{}}, {"product_name_ar", "لبن"},
                                {"total_servings", "2.5"}};
        // Text numbers ("250", "30", "2.5") count, while a boolean protein, a numeric unit and a
        // list name count as absent, giving protein 0, unit gram and the Arabic name; + makes 1.5
        // servings, 375 kcal and 45 g.
        QTest::newRow("loosely typed record") << loose << "en_US" << "+" << qint64(375) << qint64(0) << "1.5 servings" << "1.5"
            << QVariantMap{{"amount", 45.0}, {"unit", "gram"}, {"servingSize", 30.0}, {"servingsTotal", 2.5},
                           {"per", QVariantMap{{"calories", qint64(250)}, {"protein", qint64(0)}, {"carbs", qint64(0)}, {"fat", qint64(0)}}}}
            << QVariantMap{{"calories", qint64(250)}, {"protein", qint64(0)}, {"name", "لبن"}, {"quantity", 1.5}};
    }
    void detailsFigures()
    {
        QFETCH(QVariantMap, product);
        QFETCH(QString, lang);
        QFETCH(QString, setup);
        QFETCH(qint64, calories);
        QFETCH(qint64, protein);
        QFETCH(QString, amountLine);
        QFETCH(QString, stepper);
        QFETCH(QVariantMap, portion);
        QFETCH(QVariantMap, meal);
        AppTranslations::setCurrentLocale(QLocale(lang));
        ProductDetailsState *state = details(product);
        // Each screen starts in servings mode with the custom amount equal to one serving.
        QVERIFY(!state->useCustomAmount());
        QCOMPARE(state->customAmount(), state->servingSize());
        for (qsizetype i = 0; i < setup.size(); ++i) {
            const QChar c = setup[i];
            if (c == '+') state->increment();
            else if (c == '-') state->decrement();
            else if (c == 'a') state->setUseCustomAmount(true);
            else if (c == 'p') state->addFullPackage();
            else if (c == '=') {
                // =N reads the digits after the sign as the custom amount; i is left on the last
                // digit so the loop's ++i moves past it.
                qsizetype end = i + 1;
                while (end < setup.size() && setup[end].isDigit()) ++end;
                state->setCustomAmount(setup.mid(i + 1, end - i - 1).toDouble());
                i = end - 1;
            }
        }
        // The screen's figures are compared as whole numbers after all setup steps.
        QCOMPARE(qint64(state->calories()), calories);
        QCOMPARE(qint64(state->protein()), protein);
        QCOMPARE(state->amountLine(), amountLine);
        QCOMPARE(state->stepperText(), stepper);

        // Adding closes the details page, the only page on the stack.
        QVERIFY(QCoro::waitFor(state->_addToMeal()));
        QCOMPARE(f.depth(), 0);
        const QVariantMap stored = lastMeal(f);
        QCOMPARE(stored.value("mealType").toString(), QString("snack"));
        QCOMPARE(stored.value("source").toString(), QString("barcode"));
        QCOMPARE(stored.value("date").toString(), f.meals->selectedDate());
        // Only the keys a row lists are checked, so rows can leave out fields they do not test;
        // the same holds for the portion below.
        for (auto it = meal.cbegin(); it != meal.cend(); ++it) QCOMPARE(stored.value(it.key()), it.value());
        const QVariantMap storedPortion = stored.value("portion").toMap();
        for (auto it = portion.cbegin(); it != portion.cend(); ++it) QCOMPARE(storedPortion.value(it.key()), it.value());
        // The log shows what the screen showed: the row and the day's totals.
        const QList<qint64> screen{state->calories(), state->protein(), state->carbs(), state->fat()};
        MealListItemState row;
        // The stored document is read back through the meal model, and both its list row and the
        // day's rounded totals must equal the screen's four figures.
        row.setMeal(QVariant::fromValue(MealModel::fromFirestore("m", stored)));
        QCOMPARE((QList<qint64>{row.calories(), row.protein(), row.carbs(), row.fat()}), screen);
        const QString day = f.meals->selectedDate();
        // The day's meals are polled until the new meal reaches the meal store.
        QTRY_COMPARE(f.meals->getMealsByDate(day).size(), 1);
        QCOMPARE((QList<qint64>{numfmt::roundHalfAwayFromZero(f.meals->getTotalDailyCalories(day)),
                                numfmt::roundHalfAwayFromZero(f.meals->getTotalDailyProtein(day)),
                                numfmt::roundHalfAwayFromZero(f.meals->getTotalDailyCarbs(day)),
                                numfmt::roundHalfAwayFromZero(f.meals->getTotalDailyFat(day))}),
                 screen);
    }

    void displayName_data()
    {
        QTest::addColumn<QVariantMap>("product");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("name");
        QTest::newRow("english") << QVariantMap{{"product_name_en", "Milk"}, {"product_name_ar", "حليب"}} << "en_US" << "Milk";
        QTest::newRow("arabic") << QVariantMap{{"product_name_en", "Milk"}, {"product_name_ar", "حليب"}} << "ar_SA" << "حليب";
        QTest::newRow("english ui, arabic only") << QVariantMap{{"product_name_ar", "حليب"}} << "en_US" << "حليب";
        // An English screen keeps the English name when the key exists, even empty, and falls back
        // to Arabic only when it is missing; an Arabic screen falls back to English when its name
        // is null.
        QTest::newRow("english ui, empty english") << QVariantMap{{"product_name_en", ""}, {"product_name_ar", "حليب"}} << "en_US" << "";
        QTest::newRow("arabic ui, null arabic") << QVariantMap{{"product_name_en", "Milk"}, {"product_name_ar", QVariant::fromValue(nullptr)}} << "ar_SA" << "Milk";
        QTest::newRow("no names") << QVariantMap{} << "en_US" << "";
    }
    void displayName()
    {
        QFETCH(QVariantMap, product);
        QFETCH(QString, lang);
        QFETCH(QString, name);
        AppTranslations::setCurrentLocale(QLocale(lang));
        QCOMPARE(ProductDetailsState(product, "lunch").displayName(), name);
    }

    // A failed add keeps the screen and its choices, with a red toast.
    void failedAddKeepsTheScreen()
    {
        // One increment makes 1.5 servings, which must survive the failed add.
        ProductDetailsState *state = details(f.product("oat-biscuits-75"));
        state->increment();
        f.signOut();
        // Waiting until the user model is gone makes the add run signed out.
        QTRY_VERIFY(!f.user->userModel());
        QVERIFY(!QCoro::waitFor(state->_addToMeal()));
        QCOMPARE(f.depth(), 1);
        // The adding flag is cleared after the failure, leaving the screen usable.
        QVERIFY(!state->adding());
        QCOMPARE(state->servings(), 1.5);
        QCOMPARE(f.toastTitle(), QString("Error"));
        QVERIFY(f.docs("meals").isEmpty());
    }

    // --- the report

    void report_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("issue");
        QTest::addColumn<QString>("issueType"); // empty: nothing stored
        // Issues 0 and 1 are stored as their names in the screen's language; -1, no issue chosen,
        // stores nothing and leaves the sheet open.
        QTest::newRow("english") << "en_US" << 0 << "Incorrect nutrition information";
        QTest::newRow("arabic") << "ar_SA" << 0 << "معلومات غذائية غير صحيحة";
        QTest::newRow("arabic image") << "ar_SA" << 1 << "صورة غير صحيحة";
        QTest::newRow("no issue chosen") << "en_US" << -1 << "";
    }
    void report()
    {
        QFETCH(QString, lang);
        QFETCH(int, issue);
        QFETCH(QString, issueType);
        AppTranslations::setCurrentLocale(QLocale(lang));
        // The sheet is shown for the seeded laban product, so a stored report closes it (depth 0)
        // and a refused one leaves it (depth 1).
        ProductReportSheetState *sheet = ProductReportSheetState::show(ProductRecord(f.product("laban-up-1l")), f.controllers());
        sheet->setIssue(issue);
        sheet->setDetails("the pack says 1.5 L");
        const bool stored = QCoro::waitFor(sheet->_submit());
        QCOMPARE(stored, !issueType.isEmpty());
        const auto reports = f.docs("reportedProductIssues");
        if (issueType.isEmpty()) {
            QVERIFY(reports.isEmpty());
            QCOMPARE(f.depth(), 1);
            return;
        }
        QCOMPARE(f.depth(), 0);
        QCOMPARE(reports.size(), 1);
        const QVariantMap r = reports[0].data();
        QCOMPARE(r.value("userId").toString(), f.uid);
        QCOMPARE(r.value("productId").toString(), QString("laban-up-1l"));
        // Both product names are stored whatever the screen's language.
        QCOMPARE(r.value("productName").toString(), QString("لبن أب كامل الدسم"));
        QCOMPARE(r.value("productNameEn").toString(), QString("Laban Up Full Fat Laban"));
        QCOMPARE(r.value("issueType").toString(), issueType);
        QCOMPARE(r.value("details").toString(), QString("the pack says 1.5 L"));
        // The timestamp is stored as a time value, not as text.
        QCOMPARE(cloud::valueType(r.value("timestamp")), cloud::ValueType::Time);
        QCOMPARE(f.toastTitle(), AppTranslations::tr("search.reportSubmitted"));
    }

    // --- the search

    void typingSendsOneRequest()
    {
        auto *search = openSearch();
        for (const char *text : {"l", "la", "lab", "laba", "laban"}) {
            search->setText(text);
            // Five texts 50 ms apart, 250 ms in all, send no request while typing; a single
            // request follows once typing stops.
            QTest::qWait(50);
        }
        QCOMPARE(f.backend->hits(kSearch), 0);
        QTRY_COMPARE(search->resultCount(), 2);
        QCOMPARE(f.backend->hits(kSearch), 1);
        QCOMPARE(resultIds(search), (QStringList{"laban-up-1l", "laban-up-light-1l"}));
    }

    void blankFieldSendsNothing()
    {
        auto *search = openSearch();
        QCoro::waitFor(search->performSearch("laban"));
        QCOMPARE(search->resultCount(), 2);
        // Whitespace only counts as blank: results are cleared with no new request and no loading.
        search->setText("   ");
        QTRY_COMPARE(search->resultCount(), 0);
        QVERIFY(!search->loading());
        QCOMPARE(f.backend->hits(kSearch), 1);
    }

    void searchReplies_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("ids");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty results") << 200 << QByteArray(R"({"status":"success","results":[]})") << QStringList{} << "";
        // Ids without a document are left out, and a product named twice is listed once, at its
        // first place.
        QTest::newRow("missing documents left out")
            << 200 << QByteArray(R"({"status":"success","results":["fresh-milk-2l","gone","laban-up-1l"]})")
            << QStringList{"fresh-milk-2l", "laban-up-1l"} << "";
        QTest::newRow("a product named twice")
            << 200 << QByteArray(R"({"status":"success","results":["laban-up-1l","fresh-milk-2l","laban-up-1l"]})")
            << QStringList{"laban-up-1l", "fresh-milk-2l"} << "";
        // A non-success reply shows its error text, or a generic search error when it has none; a
        // non-200 status is a connection error whatever the body.
        QTest::newRow("the reply's error") << 200 << QByteArray(R"({"status":"error","error":"Too many searches"})") << QStringList{} << "Too many searches";
        QTest::newRow("no error text") << 200 << QByteArray(R"({"status":"fail"})") << QStringList{} << "A search error occurred";
        QTest::newRow("500") << 500 << QByteArray(R"({"status":"success","results":[]})") << QStringList{} << "A connection error occurred";
    }
    void searchReplies()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, ids);
        QFETCH(QString, error);
        f.backend->setScript(kSearch, {0, status, body, -1});
        auto *search = openSearch();
        QCoro::waitFor(search->performSearch("milk"));
        QVERIFY(!search->loading());
        QCOMPARE(search->errorMessage(), error);
        QCOMPARE(resultIds(search), ids);
        if (!error.isEmpty()) {
            // Emptying the field keeps the error until the next search starts.
            QCoro::waitFor(search->performSearch(""));
            QCOMPARE(search->errorMessage(), error);
        }
    }

    // A slow earlier reply never replaces a later search's outcome.
    void staleReplyIsIgnored()
    {
        // Only the first search request is delayed, so the later milk search answers first.
        f.backend->setScript(kSearch, {400, 0, {}, 1});
        auto *search = openSearch();
        // The slow laban search is kept as a task and awaited after the milk search has finished.
        auto slow = search->performSearch("laban");
        QTRY_COMPARE(f.backend->hits(kSearch), 1);
        QCoro::waitFor(search->performSearch("milk"));
        QCOMPARE(resultIds(search), (QStringList{"camel-milk-500", "fresh-milk-2l"}));
        QCoro::waitFor(slow);
        // The laban reply, arriving last, leaves the milk results in place and loading off.
        QCOMPARE(resultIds(search), (QStringList{"camel-milk-500", "fresh-milk-2l"}));
        QVERIFY(!search->loading());
    }

    void openingAProduct()
    {
        auto *search = openSearch();
        const int searchRoute = search->routeId();
        QCoro::waitFor(search->performSearch("laban"));
        // openProduct takes the index of a result row.
        search->openProduct(0);
        QCOMPARE(f.topSource(), kDetails);
        f.closeTop(); // back arrow: the list stays
        QTRY_COMPARE(f.depth(), 1);
        QCOMPARE(search->resultCount(), 2);
        search->openProduct(1);
        // Adding a meal from the second product closes the search page beneath the details too.
        QVERIFY(QCoro::waitFor(f.topState<ProductDetailsState>()->_addToMeal()));
        QTRY_VERIFY(!f.nav()->contains(searchRoute));
        // The meal takes the search page's meal type.
        QCOMPARE(lastMeal(f).value("mealType").toString(), QString("dinner"));
    }

    // --- the search service

    void matching_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        // milk matches the start of b's English name but only the middle of a's, so b comes first.
        QTest::newRow("prefix before inside") << "milk" << QStringList{"b", "a"};
        QTest::newRow("case") << "MILK" << QStringList{"b", "a"};
        // b's Arabic name is a number and is ignored, so only a matches.
        QTest::newRow("arabic letter forms") << "الحليب" << QStringList{"a"};
        // The hamza form in the query matches the plain alef in c's name.
        QTest::newRow("alef with hamza") << "أبل" << QStringList{"c"};
        // Brand names are searched too; both brands start with wadi and a comes first.
        QTest::newRow("brand") << "wadi" << QStringList{"a", "b"};
        // A blank query matches nothing.
        QTest::newRow("blank") << "  " << QStringList{};
    }
    void matching()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        const QList<QPair<QString, QVariantMap>> products{
            {"a", {{"product_name_en", "Fresh Milk"}, {"product_name_ar", "الحليب الطازج"}, {"brand_name_en", "Wadi"}}},
            {"b", {{"product_name_en", "Milk Powder"}, {"brand_name_en", "Wadi Dairy"}, {"product_name_ar", QVariant(5)}}},
            {"c", {{"product_name_ar", "ابل"}}},
        };
        QCOMPARE(matchProducts(query, products), ids);
    }

    void atMostThirtyResults()
    {
        QList<QPair<QString, QVariantMap>> many;
        // All 40 names match date, yet the list is cut to kMaxSearchResults.
        for (int i = 0; i < 40; ++i) many.append({QString::number(i), {{"product_name_en", "Date " + QString::number(i)}}});
        QCOMPARE(matchProducts("date", many).size(), kMaxSearchResults);
    }
};

QTEST_MAIN(TestProducts)
#include "test_products.moc"

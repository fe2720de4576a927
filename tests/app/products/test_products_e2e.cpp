/*
 * Drives the product flows end to end on a real fixture: a gallery picture of a seeded code
 * becomes a logged meal, an Arabic search becomes a logged amount, and an unknown code reaches the
 * not-found page. Each test opens the fixture in init, fixes the selected date, and takes the
 * meal-input handler from the registry. The dialog is opened through that handler, and the
 * resulting screen state is wired to the fixture's navigator. Results are read back from the
 * pushed pages' sources and props and from the stored "meals" documents.
 */
#include "ProductsFixture.h"
#include "support/Registered.h"

#include "cloud/Value.h"
#include "screens/camera/BarcodeProcessingState.h"
#include "screens/camera/BarcodeScannerScreenState.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductSearchScreenState.h"
#include "coordinators/MealInputHandler.h"

#include <QTemporaryDir>

using ZXing::BarcodeFormat;

// The product roads against the local cloud and the backend's product
// services: a picture of a seeded code to a logged meal, an Arabic search to
// a logged amount, and an unknown code to the not-found page.
class ProductsEndToEnd : public QObject {
    Q_OBJECT
    ProductsFixture f;
    // One temporary folder serves the whole test object, so every scan overwrites the same
    // picture.png, and the folder is removed when the test object is destroyed.
    QTemporaryDir pictures;
    MealInputHandler *handler = nullptr;

    // The scanner the meal-type dialog opened (its state as its page makes
    // it), handed a picture of `image` from the gallery.
    BarcodeScannerScreenState *scanPicture(QObject *owner, const QImage &image)
    {
        const QString picture = pictures.filePath("picture.png");
        // A picture that cannot be written aborts the whole run, because the picker would have no
        // file to return.
        if (!image.save(picture)) qFatal("The picture cannot be saved");
        ImagePicker::setFixturePath(picture);
        handler->showMealTypeDialog(false, true, false, false, "breakfast");
        // The scanner is a child of the caller's owner, so it lives only as long as that test's
        // local owner.
        auto *scanner = f.wire(new BarcodeScannerScreenState(owner));
        // The meal type is taken from the props of the page the dialog pushed, as the page itself
        // would receive it, so "breakfast" travels through the navigator.
        scanner->setMealType(f.topProps().value("mealType").toString());
        scanner->setRouteId(f.nav()->topRouteId());
        // Blocks until the picked picture is handled; the processing page is already pushed by
        // then (see the first test).
        QCoro::waitFor(scanner->_pickPicture());
        return scanner;
    }

private slots:
    void init()
    {
        f.open();
        // The fixed date must match the "date" field and the daily-total query below.
        f.meals->updateSelectedDate("2026-02-28");
        handler = registered::mealInput();
    }
    void cleanup() { f.close(); }

    void pictureOfASeededCodeLogsServings()
    {
        QObject owner;
        // The route id is read now because the scanner's route is closed later in the flow.
        const int scannerRoute = scanPicture(&owner, cameraFrame(BarcodeFormat::EAN13, "2990001000049"))->routeId();
        // A plain compare: processing is on top as soon as the pick returns, while the details
        // page only arrives later.
        QCOMPARE(f.topSource(), QString::fromLatin1(BarcodeProcessingState::source));
        QTRY_COMPARE(f.topSource(), QString::fromLatin1(ProductDetailsState::source));
        ProductDetailsState *details = f.topState<ProductDetailsState>();
        // Each step adds half a serving to the default 1, so three steps give 2.5, matching the
        // single 1 to 1.5 step in the view test.
        details->increment();
        details->increment();
        details->increment();
        QVERIFY(QCoro::waitFor(details->_addToMeal()));

        // The whole road closed back to where it started.
        QTRY_VERIFY(!f.nav()->contains(scannerRoute));
        QCOMPARE(f.depth(), 0);
        const auto docs = f.docs("meals");
        QCOMPARE(docs.size(), 1);
        const QVariantMap m = docs[0].data();
        // amount 75 is servingSize 30 times 2.5 servings. The top-level macros are the per-serving
        // figures as whole numbers: protein 2.5 is stored as 3 and fat 5.5 as 6.
        const QVariantMap expected{
            {"userId", f.uid}, {"date", "2026-02-28"}, {"imageUrl", QVariant::fromValue(nullptr)}, {"name", "Oat Biscuits"},
            {"calories", qint64(140)}, {"protein", qint64(3)}, {"carbs", qint64(20)}, {"fat", qint64(6)},
            {"mealType", "breakfast"}, {"source", "barcode"}, {"quantity", 2.5}, {"components", QVariantList{}},
            {"health_score", qint64(0)}, {"reactions", QVariantMap{}}, {"status", "completed"},
            {"portion", QVariantMap{{"productId", "oat-biscuits-75"}, {"barcode", "2990001000049"}, {"brand", "مخابز سفرة"},
                                    {"unit", "g"}, {"servingSize", 30.0}, {"servingsTotal", 2.5}, {"amount", 75.0},
                                    {"mode", "servings"},
                                    {"per", QVariantMap{{"calories", qint64(140)}, {"protein", 2.5}, {"carbs", 20.0}, {"fat", 5.5}}}}}};
        // Only the listed keys are compared, so extra fields in the document don't fail the test.
        // The timestamp changes every run, so only its type is checked.
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) QCOMPARE(m.value(it.key()), it.value());
        QCOMPARE(cloud::valueType(m.value("timestamp")), cloud::ValueType::Time);
        // 350 is the stored 140 calories times quantity 2.5.
        QTRY_COMPARE(f.meals->getTotalDailyCalories("2026-02-28"), 350.0);
    }

    void arabicSearchLogsAnAmount()
    {
        AppTranslations::setCurrentLocale(QLocale("ar_SA"));
        handler->showMealTypeDialog(false, false, false, true, "lunch");
        ProductSearchScreenState search;
        f.wire(&search);
        search.setMealType(f.topProps().value("mealType").toString());
        search.setRouteId(f.nav()->topRouteId());
        search.setText("لبنه"); // taa marbuta written as haa
        // Results arrive asynchronously; one result shows that the misspelled query still matches
        // the product.
        QTRY_COMPARE(search.resultCount(), 1);
        search.openProduct(0);
        ProductDetailsState *details = f.topState<ProductDetailsState>();
        QCOMPARE(details->displayName(), QString("لبنة كريمية"));
        // Custom-amount mode makes the portion's mode "amount" rather than "servings". 150 g comes
        // out as quantity 2.5.
        details->setUseCustomAmount(true);
        details->setCustomAmount(150);
        QVERIFY(QCoro::waitFor(details->_addToMeal()));
        QTRY_COMPARE(f.depth(), 0);
        const QVariantMap m = f.docs("meals").value(0).data();
        QCOMPARE(m.value("name").toString(), QString("لبنة كريمية"));
        QCOMPARE(m.value("mealType").toString(), QString("lunch"));
        QCOMPARE(m.value("quantity").toDouble(), 2.5);
        const QVariantMap portion = m.value("portion").toMap();
        QCOMPARE(portion.value("amount"), QVariant(150.0));
        QCOMPARE(portion.value("mode").toString(), QString("amount"));
        QCOMPARE(portion.value("unit").toString(), QString("g"));
    }

    void unknownCodeOpensTheNotFoundPage()
    {
        QObject owner;
        BarcodeScannerScreenState *scanner = scanPicture(&owner, drawBarcode(BarcodeFormat::EAN13, "2999999999991"));
        // The not-found page gets both the scanned code and the meal type chosen in the dialog.
        QTRY_COMPARE(f.topSource(), QString::fromLatin1(BarcodeProcessingState::notFoundSource));
        QCOMPARE(f.topProps().value("barcode").toString(), QString("2999999999991"));
        QCOMPARE(f.topProps().value("mealType").toString(), QString("breakfast"));
        // After the not-found page closes, the scanner stops processing and remains as the only
        // page, and nothing is logged.
        f.closeTop(false);
        QTRY_VERIFY(!scanner->processing());
        QCOMPARE(f.depth(), 1);
        QVERIFY(f.docs("meals").isEmpty());
    }
};

QTEST_MAIN(ProductsEndToEnd)
#include "test_products_e2e.moc"

// The product screens as views: the scanner without a camera hands a typed
// code to the lookup; the details screen's stepper, mode buttons and report
// button reach their state.

#include "ProductsFixture.h"

#include "AppRuntime.h"
#include "app/kit/KitTestEnv.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "device/CameraDevice.h"
#include "screens/camera/BarcodeProcessingState.h"
#include "screens/search/ProductDetailsState.h"
#include "screens/search/ProductReportSheetState.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

class ProductsViewTest : public QObject {
    Q_OBJECT
    ProductsFixture f;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;

    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    void tap(const QString &name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    }
    void show(const QString &source, const QVariantMap &props)
    {
        QQmlComponent component(engine.get(), QUrl(source));
        QObject *object = component.createWithInitialProperties(props);
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *page = qobject_cast<QQuickItem *>(object);
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        page->setSize(QSizeF(390, 844));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

private slots:
    void init()
    {
        CameraDevice::setFixtureFolder({});
        f.open();
        Registry::put(new ThemeController);
        Registry::put(new LanguageController);
        Registry::put(new SettingsController);
        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
    }
    void cleanup()
    {
        window.reset();
        engine.reset();
        f.close();
    }

    void typedCodeIsLookedUp()
    {
        const int route = f.nav()->push(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml"));
        show(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml"), {{"routeId", route}, {"mealType", "lunch"}});
        QVERIFY(find("noCameraView")->isVisible());
        QVERIFY(!find("processingLayer")->isVisible());
        find("typedCode")->setProperty("text", "2999999999991");
        tap("lookUpButton");
        QCOMPARE(f.topSource(), QString::fromLatin1(BarcodeProcessingState::source));
        QCOMPARE(f.topState<BarcodeProcessingState>()->barcode(), QString("2999999999991"));
        QTRY_VERIFY(find("processingLayer")->isVisible());
    }

    void detailsControlsReachTheirState()
    {
        ProductDetailsState state(f.product("oat-biscuits-75"), "lunch");
        state.setRouteId(f.nav()->push(QString::fromLatin1(ProductDetailsState::source)));
        show(QString::fromLatin1(ProductDetailsState::source), {{"state", QVariant::fromValue<QObject *>(&state)}});
        tap("plusButton");
        QCOMPARE(state.servings(), 1.5);
        tap("fullPackageChip");
        QVERIFY(state.useCustomAmount());
        QCOMPARE(state.customAmount(), 75.0);
        tap("minusButton");
        QCOMPARE(state.customAmount(), 70.0);
        QVERIFY(find("caloriesText")->property("text").toString().startsWith("327 "));
        tap("reportButton");
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductReportSheetState::source));
    }
};

QTEST_MAIN(ProductsViewTest)
#include "test_products_view.moc"

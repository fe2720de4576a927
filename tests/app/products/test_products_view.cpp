// The product screens as views: the scanner without a camera hands a typed
// code to the lookup; the details screen's stepper, mode buttons and report
// button reach their state; the report sheet and the review's card keep
// their sides and padding in both languages.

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

    // Searches the window's content item by name through KitTestEnv.
    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    void tap(const QString &name)
    {
        QQuickItem *item = find(name);
        QVERIFY2(item, qPrintable(name));
        // The item's centre is mapped to scene coordinates because the click is sent to the
        // window.
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, at);
    }
    void show(const QString &source, const QVariantMap &props)
    {
        // Loaded by URL with initial properties, so the state or route is set before bindings
        // first run.
        QQmlComponent component(engine.get(), QUrl(source));
        QObject *object = component.createWithInitialProperties(props);
        QVERIFY2(object, qPrintable(component.errorString()));
        auto *page = qobject_cast<QQuickItem *>(object);
        // Parenting to the window ties the page's lifetime to it, so cleanup's window reset
        // deletes it. The parent item puts it in the visual tree.
        page->setParent(window.get());
        page->setParentItem(window->contentItem());
        page->setSize(QSizeF(390, 844));
        window->show();
        // Taps and measurements need an exposed window that has completed its layout.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // `body` in an item that is mirrored as the root view mirrors Arabic.
    QQuickItem *showInLanguage(const QByteArray &body, bool arabic, const QVariantMap &props = {})
    {
        QQmlComponent component(engine.get());
        // The body is wrapped in a root Item mirrored only for Arabic. Because childrenInherit is
        // set, every descendant mirrors too. The body may declare root properties (such as an
        // alias) so that initial props can reach inner items.
        component.setData("import QtQuick\nimport Nalvo\nItem {\n LayoutMirroring.enabled: " +
                              QByteArray(arabic ? "true" : "false") + "\n LayoutMirroring.childrenInherit: true\n" +
                              body + "\n}\n",
                          QUrl(QStringLiteral("qrc:/tests/LanguageProbe.qml")));
        QObject *object = component.createWithInitialProperties(props);
        // On a QML error the message is printed and null is returned, so the caller's QVERIFY
        // fails with that message visible.
        if (!object) qWarning().noquote() << component.errorString();
        auto *root = qobject_cast<QQuickItem *>(object);
        if (!root) return nullptr;
        root->setParent(window.get());
        root->setParentItem(window->contentItem());
        root->setSize(QSizeF(390, 844));
        window->show();
        return QTest::qWaitForWindowExposed(window.get()) ? root : nullptr;
    }
    static void visibleTexts(QQuickItem *item, QList<QQuickItem *> &out)
    {
        // A hidden item's whole subtree is skipped, since none of its texts are drawn.
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible()) continue;
            if (child->inherits("QQuickText")) out << child;
            visibleTexts(child, out);
        }
    }

private slots:
    void init()
    {
        // Set before every test; with it, the scanner page shows its no-camera view, as asserted
        // below.
        CameraDevice::setFixtureFolder({});
        f.open();
        // The controllers are registered before each engine is created and prepared.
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
        // The window goes first so the pages parented to it are deleted while the engine that
        // created them still exists.
        window.reset();
        engine.reset();
        f.close();
    }

    void typedCodeIsLookedUp()
    {
        // The route is pushed first so the page carries a real route id. Lookups push onto the
        // fixture's navigator, which is where the top source is checked.
        const int route = f.nav()->push(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml"));
        show(QStringLiteral("qrc:/Nalvo/screens/camera/BarcodeScannerScreen.qml"), {{"routeId", route}, {"mealType", "lunch"}});
        QVERIFY(find("noCameraView")->isVisible());
        QVERIFY(!find("processingLayer")->isVisible());
        find("typedCode")->setProperty("text", "2999999999991");
        tap("lookUpButton");
        // The push happens at once; the processing layer becomes visible later, hence the retrying
        // check.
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
        // One tap from the default 1 serving gives 1.5.
        QCOMPARE(state.servings(), 1.5);
        // The full-package chip switches to amount mode with the package's 75 g. Minus then steps
        // by 5 g, giving 70.
        tap("fullPackageChip");
        QVERIFY(state.useCustomAmount());
        QCOMPARE(state.customAmount(), 75.0);
        tap("minusButton");
        QCOMPARE(state.customAmount(), 70.0);
        // 70 g over a 30 g serving times 140 calories is 326.7, shown as "327" followed by its
        // unit.
        QVERIFY(find("caloriesText")->property("text").toString().startsWith("327 "));
        tap("reportButton");
        QCOMPARE(f.topSource(), QString::fromLatin1(ProductReportSheetState::source));
    }

    // The issues start at the reading side; the details field (its hint
    // too) reads right to left in both languages.
    void reportSheetSides_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }
    void reportSheetSides()
    {
        QFETCH(bool, arabic);
        ProductReportSheetState state(ProductRecord(f.product("oat-biscuits-75")));
        // The alias exposes sheet.state on the root, which lets the initial property hand the
        // sheet its state.
        QVERIFY(showInLanguage("property alias sheetState: sheet.state\n"
                               "ProductReportSheet { id: sheet; width: parent.width }",
                               arabic, {{"sheetState", QVariant::fromValue<QObject *>(&state)}}));

        QQuickItem *mark = find("issueMark");
        QVERIFY(mark);
        const qreal markX = mark->mapToScene(QPointF(mark->width() / 2, 0)).x();
        // The mark's centre must sit within 60 px of the leading edge: x < 60 in English, x > 330
        // in a 390-wide window in Arabic.
        QVERIFY2(arabic ? markX > 390 - 60 : markX < 60, qPrintable(QString::number(markX)));

        QQuickItem *details = find("reportDetails");
        QVERIFY(details);
        const QString hint = details->property("placeholderText").toString();
        QQuickItem *hintText = nullptr;
        // The hint item is the child whose text equals the placeholder; if several match, the last
        // one wins.
        for (QQuickItem *child : details->childItems())
            if (child->property("text").toString() == hint) hintText = child;
        QVERIFY(hintText);
        // Right alignment is expected in both rows, so it must hold whether or not mirroring is
        // on.
        QCOMPARE(hintText->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
        QCOMPARE(details->property("effectiveHorizontalAlignment").toInt(), int(Qt::AlignRight));
    }

    // Every figure of the review's card keeps the card's padding, at both sides.
    void nutritionCardPadding_data() { reportSheetSides_data(); }
    void nutritionCardPadding()
    {
        QFETCH(bool, arabic);
        // 358 is the 390 window minus 16 on each side. The card is given four per-serving strings
        // and four totals.
        QQuickItem *root = showInLanguage("ProductNutritionCard { objectName: \"card\"; width: 358;"
                                          " perServing: [\"120\", \"4.5\", \"20\", \"3\"];"
                                          " totals: [1500, 56, 250, 38] }",
                                          arabic);
        QVERIFY(root);
        QQuickItem *card = find("card");
        QVERIFY(card);
        QList<QQuickItem *> texts;
        visibleTexts(card, texts);
        // Requiring at least 12 texts keeps the loop from passing just because nothing visible was
        // found.
        QVERIFY(texts.size() >= 12);
        for (QQuickItem *text : std::as_const(texts)) {
            const qreal width = text->property("contentWidth").toReal();
            const QRectF box = text->mapRectToItem(card, QRectF(0, 0, text->width(), text->height()));
            // The drawn text, wherever its alignment puts it in its box.
            const int align = text->property("effectiveHorizontalAlignment").toInt();
            // For example, a right-aligned box spanning 0 to 100 with contentWidth 40 gives left
            // 60. Any alignment other than left or right is treated as centred.
            const qreal left = align == Qt::AlignLeft ? box.left()
                             : align == Qt::AlignRight ? box.right() - width
                                                       : box.center().x() - width / 2;
            // The drawn text must stay 16 px inside both edges of the card.
            QVERIFY2(left >= 16 && left + width <= card->width() - 16,
                     qPrintable(text->property("text").toString() + ": " + QString::number(left) + ".." +
                                QString::number(left + width)));
        }
    }
};

QTEST_MAIN(ProductsViewTest)
#include "test_products_view.moc"

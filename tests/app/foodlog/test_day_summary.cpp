// The day summary: the card's data from the day's meals, the rendered PNG
// handed to the share sheet, and the temporary images left behind.

#include "FoodlogFixture.h"

#include "AppRuntime.h"
#include "device/ShareSheet.h"
#include "widgets/DaySummaryPreviewSheet.h"

#include <QImage>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickAsyncImageProvider>
#include <QQuickWindow>
#include <QTimer>

namespace {
// A photo that arrives only after the capture's own short settle.
class LatePhoto : public QQuickImageResponse {
public:
    // For 400 ms the Image has no picture. The capture must wait for the signal before it can show
    // the red square.
    LatePhoto() { QTimer::singleShot(400, this, [this] { emit finished(); }); }
    QQuickTextureFactory *textureFactory() const override
    {
        // 38 × 38, the size the QML Image declares, so the photo fills its box exactly.
        QImage red(38, 38, QImage::Format_RGB32);
        red.fill(Qt::red);
        return QQuickTextureFactory::textureFactoryForImage(red);
    }
};
class LatePhotos : public QQuickAsyncImageProvider {
public:
    // A new response for each request; the id and the requested size are ignored.
    QQuickImageResponse *requestImageResponse(const QString &, const QSize &) override { return new LatePhoto; }
};
} // namespace

class DaySummaryTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;

    // Status defaults to "completed"; only the groups test passes other statuses to check that
    // they are filtered out.
    static MealModel meal(const QString &name, double calories, double quantity = 1,
                          const QString &status = "completed")
    {
        MealModel m;
        m.name = name;
        m.calories = records::Num::real(calories);
        m.quantity = records::Num::real(quantity);
        m.status = status;
        return m;
    }
    static DaySummaryInput input(int mealsPerType)
    {
        DaySummaryInput in;
        in.day = QDate(2026, 3, 1);
        // Types are listed out of the order the card shows them in, so the order check in
        // moreItems tests sorting, not insertion. Three per type gives 12 meals of 100 kcal.
        for (const QString type : {"snack", "breakfast", "dinner", "lunch"})
            for (int i = 0; i < mealsPerType; ++i) in.mealsByType[type].append(meal(type + QString::number(i), 100));
        return in;
    }

private slots:
    void init()
    {
        f.open();
        // English texts, so the group labels can be compared with English strings.
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanup()
    {
        // Clears the recorded shares, so a later row's count of shared files starts at zero.
        ShareSheet::resetForTests();
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        f.close();
    }

    // Groups in meal-type order, completed meals only, calories x quantity rounded.
    void groups()
    {
        DaySummaryInput in;
        in.day = QDate(2026, 3, 1);
        // Rounding: 1234.5 becomes 1235 and 40.4 becomes 40 in the card.
        in.calories = 1234.5;
        in.protein = 40.4;
        // Soup is 150.25 × 2 = 300.5, shown as 301. Pending is still processing and is dropped, so
        // dinner shows one meal but still totals 301.
        in.mealsByType["dinner"] = {meal("Soup", 150.25, 2), meal("Pending", 300, 1, "processing")};
        in.mealsByType["breakfast"] = {meal("Eggs", 120.5)};
        // Lunch has only a failed meal, so it gets no group; that leaves two groups.
        in.mealsByType["lunch"] = {meal("Failed", 500, 1, "failed")};
        // With both flags false the plain meal-type labels are used; ramadanAndArabic passes both
        // as true.
        const DaySummaryData d = DaySummaryPreviewSheet::_buildSummaryData(in, false, false);
        QCOMPARE(d.calories, 1235);
        QCOMPARE(d.protein, 40);
        QCOMPARE(d.groups.size(), 2);
        QCOMPARE(d.groups[0].label, QString("Breakfast"));
        QCOMPARE(d.groups[0].emoji, QString("☀️"));
        QCOMPARE(d.groups[0].meals[0].calories, 121);
        QCOMPARE(d.groups[1].label, QString("Dinner"));
        QCOMPARE(d.groups[1].calories, 301);
        QCOMPARE(d.groups[1].meals.size(), 1);
        QVERIFY(!d.moreItemsLabel);
    }

    void moreItems_data()
    {
        QTest::addColumn<int>("perType");
        QTest::addColumn<int>("extra");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("pill");
        // 12 meals fit with no pill. Above 12, the card still places 12 and the pill counts the
        // rest: 13 gives "+1 more", 15 gives "+3 more".
        QTest::newRow("12") << 3 << 0 << 12 << "";
        QTest::newRow("13") << 3 << 1 << 12 << "+1 more";
        QTest::newRow("15") << 3 << 3 << 12 << "+3 more";
    }
    void moreItems()
    {
        QFETCH(int, perType);
        QFETCH(int, extra);
        QFETCH(int, shown);
        QFETCH(QString, pill);
        DaySummaryInput in = input(perType);
        // Extras go into the snack type, so the total grows while the group order stays the same.
        for (int i = 0; i < extra; ++i) in.mealsByType["snack"].append(meal("extra", 10));
        const QVariantMap card = DaySummaryPreviewSheet::_buildSummaryData(in, false, false).toCardMap();
        int placed = 0;
        QStringList order;
        // Adds up the meals placed across the card's groups and records the group labels in order.
        for (const QVariant &g : card.value("groups").toList()) {
            placed += g.toMap().value("meals").toList().size();
            order << g.toMap().value("label").toString();
        }
        QCOMPARE(placed, shown);
        QCOMPARE(order, (QStringList{"Breakfast", "Lunch", "Dinner", "Snacks"}));
        QCOMPARE(card.value("moreItemsLabel").toString(), pill);
    }

    void ramadanAndArabic()
    {
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        // One meal of each type, with both flags set, under the Arabic locale.
        const DaySummaryData d = DaySummaryPreviewSheet::_buildSummaryData(input(1), true, true);
        QCOMPARE(d.groups[0].label, AppTranslations::tr("meals.iftar"));
        QCOMPARE(d.groups[0].emoji, QString("🌙"));
        QCOMPARE(d.groups[1].label, AppTranslations::tr("meals.suhoor"));
        QCOMPARE(d.dateLabel, QString("الأحد، ١ مارس"));
        const QVariantMap card = d.toCardMap();
        const QVariantList chips = card.value("chips").toList();
        QCOMPARE(chips[0].toMap().value("label").toString(), QString("بروتين"));
        QCOMPARE(chips[1].toMap().value("label").toString(), QString("كارب"));
        // The input sets no fat, so this chip's value starts at 0.
        QCOMPARE(chips[2].toMap().value("value").toString(), QString("0ج"));
        QCOMPARE(card.value("brand").toString(), QString("تطبيق نالفو"));
        // With the flag false the day and month names and the digits are English, but the
        // separator still follows the current Arabic locale.
        QCOMPARE(DaySummaryPreviewSheet::dateLabelOf(QDate(2026, 3, 1), false), QString("Sunday، 1 March"));
    }

    // The card renders at three pixels per point into a PNG that the share
    // sheet copies, once its photos have loaded (not the stand-in shown while
    // they load); earlier temporary images go, the latest stays until start-up.
    void shareWritesAndCleans()
    {
        const QString tmp = DaySummaryPreviewSheet::temporaryDirectory();
        // A leftover image from an earlier share; sharing must delete it.
        QFile old(tmp + "/nelvo_day_summary_1.png");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        QQmlEngine engine;
        engine.addImageProvider("late", new LatePhotos);
        QQmlComponent component(&engine);
        // A teal 360 × 720 card holding one asynchronous image from the "late" provider.
        component.setData("import QtQuick\nRectangle { width: 360; height: 720; color: \"teal\"\n"
                          "Image { width: 38; height: 38; asynchronous: true; source: \"image://late/x\" } }",
                          QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY(item);
        QQuickWindow window;
        window.resize(360, 720);
        item->setParentItem(window.contentItem());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        DaySummaryPreviewSheet sheet;
        // An empty rect is passed, and the call returns true once the image has been handed to the
        // share sheet.
        QVERIFY(QCoro::waitFor(sheet._captureAndShare(item.get(), QRectF())));
        QVERIFY(!sheet.isSharing());
        QCOMPARE(ShareSheet::sharedFiles().size(), 1);
        const QImage shared(ShareSheet::sharedFiles().first());
        // 360 × 720 points at three pixels per point gives 1080 × 2160.
        QCOMPARE(shared.size(), QSize(1080, 2160));
        // Pixel (30, 30) is point (10, 10), inside the 38 × 38 image. Red rather than teal shows
        // the capture waited for the 400 ms photo.
        QCOMPARE(shared.pixelColor(30, 30), QColor(Qt::red));
        QVERIFY(!QFile::exists(old.fileName()));
        // Exactly one image remains: the one just shared.
        QCOMPARE(QDir(tmp).entryList({"nelvo_day_summary_*.png"}).size(), 1);
        DaySummaryPreviewSheet::removeTemporaryImages();
        // After removeTemporaryImages, even the latest image is gone.
        QVERIFY(QDir(tmp).entryList({"nelvo_day_summary_*.png"}).isEmpty());
    }

    // Dragging the sheet resizes it within half and 95 % of the screen.
    void sheetDrag_data()
    {
        QTest::addColumn<int>("dy");
        QTest::addColumn<double>("extent");
        // The sheet starts at extent 0.85. Dragging up 50 px on an 800 px screen adds 50 / 800 =
        // 0.0625, giving 0.9125. Dragging up 400 px would reach 1.35 and is capped at 0.95;
        // dragging down 600 px would fall to 0.1 and is held at 0.5.
        QTest::newRow("up a little") << -50 << 0.85 + 50.0 / 800;
        QTest::newRow("up to the top") << -400 << 0.95;
        QTest::newRow("down to half") << 600 << 0.5;
    }
    void sheetDrag()
    {
        QFETCH(int, dy);
        QFETCH(double, extent);
        QQmlEngine engine;
        AppRuntime::prepareEngine(&engine);
        QQmlComponent component(&engine, QUrl(DaySummaryPreviewSheet::source));
        std::unique_ptr<QQuickItem> sheet(qobject_cast<QQuickItem *>(component.create()));
        QVERIFY2(sheet, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(390, 800);
        sheet->setParentItem(window.contentItem());
        sheet->setWidth(390);
        // Kept on the bottom edge, as the route host does.
        auto place = [&] { sheet->setHeight(sheet->implicitHeight()); sheet->setY(800 - sheet->height()); };
        connect(sheet.get(), &QQuickItem::implicitHeightChanged, sheet.get(), place);
        place();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // 0.85 × 800 = 680, the starting extent in pixels.
        QCOMPARE(sheet->height(), 680.0);
        // The press lands 60 px below the sheet's top edge, inside the sheet.
        QPoint at(40, int(sheet->y()) + 60);
        QTest::mousePress(&window, Qt::LeftButton, {}, at);
        for (int step = 1; step <= 10; ++step) {
            // Ten steps of dy × step / 10 in integers; dy = −50 moves 5 px per step.
            const QPoint to = at + QPoint(0, dy * step / 10);
            // Built by hand so the left button is reported as held during each move, which makes
            // the sheet treat the moves as a drag.
            QMouseEvent move(QEvent::MouseMove, to, window.mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
            QGuiApplication::sendEvent(&window, &move);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, at + QPoint(0, dy));
        QCOMPARE(sheet->property("extent").toDouble(), extent);
    }

    void shareWithoutCardFails()
    {
        // The overlay flag lets the toast be recorded so that shownToast can read its message.
        AppToast::instance()->setHasOverlay(true);
        DaySummaryPreviewSheet sheet;
        // A null card makes the call return false; afterwards the sheet is no longer sharing and
        // nothing has reached the share sheet.
        QVERIFY(!QCoro::waitFor(sheet._captureAndShare(nullptr, QRectF())));
        QVERIFY(!sheet.isSharing());
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Couldn't generate the image, try again"));
        QVERIFY(ShareSheet::sharedFiles().isEmpty());
    }
};

QTEST_MAIN(DaySummaryTest)
#include "test_day_summary.moc"

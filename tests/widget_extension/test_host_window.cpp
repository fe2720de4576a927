// The host window as a user meets it, round after round, by input events:
// the wheel scrolls it through every card to the end, each card is tapped
// (its link, its water buttons, its tiles) as it comes on screen, the app's
// reload channel then redraws every widget with new figures (which remakes
// all cards), and a drag brings the page back to the top. Every tap must
// land once. Run many times under a checked allocator
// (scripts/widget-host-stress), it is where making and remaking the cards
// would show a write out of bounds.

#include "WidgetHost.h"
#include "WidgetModule.h"
#include "WidgetRecords.h"
#include "WidgetStore.h"
#include "facility/AppInstance.h"
#include "facility/FileLock.h"
#include "store/WidgetReload.h"

#include <QBuffer>
#include <QImage>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {
constexpr int kRounds = 3;

QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> out{root};
    for (QQuickItem *c : root->childItems()) out += allItems(c);
    return out;
}

QString keyOf(QQuickItem *card)
{
    const QVariantMap model = card->property("modelData").toMap();
    return model.value(QStringLiteral("kind")).toString() + u'/' + model.value(QStringLiteral("family")).toString();
}

QQuickItem *viewOf(QQuickItem *card) { return card->property("item").value<QQuickItem *>(); }

QString photoBase64()
{
    QImage image(48, 36, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return QString::fromLatin1(png.data().toBase64());
}

// What the app writes for the widgets; each round changes it, so that the
// views change shape (streak badge, workout pill, photo) as they are remade.
QVariantMap storeFor(const QString &lang, int round)
{
    const bool odd = round % 2;
    return {{"lang", lang},
            {"caloriesConsumed", 650 + 400 * round},
            {"calorieGoal", 2000},
            {"protein", 40 + 20 * round},
            {"carbs", 120 + 30 * round},
            {"fat", 30 + 10 * round},
            {"streak", odd ? 0 : 12},
            {"workoutType", odd ? "rest" : "workout"},
            {"workoutTitle", "Upper body strength and conditioning"},
            {"workoutExerciseCount", 6},
            {"waterGoal", 3000},
            {"friendName", odd ? "" : "Sara"},
            {"friendMeal", odd ? QStringLiteral("Chicken salad") : QStringLiteral("🥗 Chicken salad")},
            {"friendTimeMs", 0},
            {"friendFoodImage", odd ? QString() : photoBase64()}};
}
} // namespace

class TestHostWindow : public QObject {
    Q_OBJECT
    QQuickWindow *window = nullptr;
    QQuickItem *page = nullptr;
    QQuickItem *flick = nullptr;

    QList<QQuickItem *> cards() const
    {
        QList<QQuickItem *> out;
        for (QQuickItem *i : allItems(page))
            if (i->objectName() == QLatin1String("hostCard")) out.append(i);
        return out;
    }
    bool fullyOnScreen(QQuickItem *item) const
    {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRectF(QPointF(), window->size()).contains(r);
    }
    bool partlyOnScreen(QQuickItem *item) const
    {
        const QRectF r = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return r.intersects(QRectF(QPointF(), window->size()));
    }
    // Every card on screen has its view (made when it comes on screen).
    bool cardsOnScreenMade() const
    {
        for (QQuickItem *card : cards())
            if (partlyOnScreen(card) && !viewOf(card)) return false;
        return true;
    }
    QQuickItem *cardNamed(const QString &key) const
    {
        for (QQuickItem *card : cards())
            if (keyOf(card) == key) return card;
        return nullptr;
    }
    void click(QPointF scene) { QTest::mouseClick(window, Qt::LeftButton, {}, scene.toPoint()); }
    // A spin of the wheel: two notches close together (about most of a window).
    void wheelDown()
    {
        const QPointF at(window->width() - 5, window->height() / 2);
        for (int notch = 0; notch < 2; ++notch) {
            QWheelEvent wheel(at, window->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            // On the time line of QTest's mouse events: the Flickable's speed counts from the last one.
            QTest::lastMouseTimestamp += 30;
            wheel.setTimestamp(QTest::lastMouseTimestamp);
            QCoreApplication::sendEvent(window, &wheel);
        }
    }
    // A slow drag down beside the cards, by a third of the window: the page goes back up.
    void dragDown()
    {
        const int x = window->width() - 5;
        QTest::mousePress(window, Qt::LeftButton, {}, QPoint(x, 200));
        for (int y = 220; y <= 480; y += 20) QTest::mouseMove(window, QPoint(x, y), 5);
        QTest::mouseRelease(window, Qt::LeftButton, {}, QPoint(x, 480), 400);
    }
    bool still() const { return !flick->property("moving").toBool(); }

private slots:
    void scrolledTappedAndReloaded_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("english") << QStringLiteral("en");
        QTest::newRow("arabic") << QStringLiteral("ar");
    }
    void scrolledTappedAndReloaded()
    {
        QFETCH(QString, lang);
        WidgetModule::load();
        QTemporaryDir dir;
        const auto store = WidgetStore::open(dir.path());
        QVERIFY(store && store->set(storeFor(lang, 0)));
        // The running app, which every tap on a link reaches.
        AppInstance app;
        QVERIFY(app.listen(dir.path()));
        QSignalSpy links(&app, &AppInstance::linkReceived);
        WidgetHost host({dir.path(), QStringLiteral("/nonexistent/nalvo")});
        QSignalSpy logged(&host, &WidgetHost::waterLogged);
        QSignalSpy reloaded(&host, &WidgetHost::kindReloaded);

        // As the program opens it.
        QQmlEngine engine;
        QQuickWindow shown;
        window = &shown;
        shown.resize(390, 844);
        QString error;
        page = WidgetModule::createHost(engine, &host, shown, &error);
        QVERIFY2(page, qPrintable(error));
        flick = page->findChild<QQuickItem *>(QStringLiteral("hostScroll"));
        QVERIFY(flick);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));

        const qsizetype cardCount = host.cards().size();
        qsizetype expectedLinks = 0, expectedWater = 0, waterMl = 0;
        for (int round = 0; round < kRounds; ++round) {
            QSet<QString> tapped;
            for (;;) {
                QTRY_VERIFY(cardsOnScreenMade());
                QQuickItem *card = nullptr;
                for (QQuickItem *c : cards())
                    if (!tapped.contains(keyOf(c)) && fullyOnScreen(c)) {
                        card = c;
                        break;
                    }
                if (!card) {
                    if (flick->property("atYEnd").toBool()) break;
                    const qreal before = flick->property("contentY").toReal();
                    wheelDown();
                    QTRY_VERIFY(still() && flick->property("contentY").toReal() > before);
                    continue;
                }
                const QString key = keyOf(card);
                tapped.insert(key);
                QQuickItem *view = viewOf(card);
                QVERIFY(view);
                // Where to tap, taken before a tap remakes the cards: the
                // card's corner (its link), then each water button and tile.
                QList<std::pair<QPointF, int>> targets{{card->mapToScene(QPointF(4, 4)), 0}};
                for (QQuickItem *i : allItems(view))
                    if (i->property("ml").toInt() > 0 || i->property("link").toString().startsWith(QLatin1String("nalvo://log")))
                        targets.append({i->mapToScene(QPointF(i->width() / 2, i->height() / 2)), i->property("ml").toInt()});
                for (const auto &[at, ml] : targets) {
                    QPointer<QQuickItem> shownCard = cardNamed(key);
                    click(at);
                    if (ml > 0) {
                        ++expectedWater;
                        QTRY_COMPARE(logged.size(), expectedWater);
                        waterMl += ml;
                        // The water tap redraws the widget: every card is made anew.
                        QTRY_VERIFY(shownCard.isNull());
                        QTRY_VERIFY(cardNamed(key) && viewOf(cardNamed(key)));
                    } else {
                        ++expectedLinks;
                        QTRY_COMPARE(links.size(), expectedLinks);
                    }
                }
            }
            QCOMPARE(tapped.size(), cardCount);
            QTRY_COMPARE(host.record(QStringLiteral("NalvoWaterWidget")).value<WaterData>().consumed, waterMl);

            // The app writes new figures and asks for every kind to be redrawn.
            QVERIFY(store->set(storeFor(lang, round + 1)));
            reloaded.clear();
            for (const QString &kind : WidgetReload::kinds())
                QVERIFY(WidgetReload::reload(WidgetStore::folder(dir.path()), kind));
            QTRY_VERIFY(reloaded.size() >= WidgetReload::kinds().size());
            QTRY_COMPARE(host.record(QStringLiteral("NalvoCalorieWidget")).value<NalvoData>().consumed,
                         650 + 400 * (round + 1));

            // Back to the top by dragging.
            while (!flick->property("atYBeginning").toBool()) {
                const qreal before = flick->property("contentY").toReal();
                dragDown();
                QTRY_VERIFY(still() && flick->property("contentY").toReal() < before);
            }
        }
        QCOMPARE(links.size(), expectedLinks);
        QCOMPARE(logged.size(), expectedWater);
        QVERIFY(expectedWater >= 4 * kRounds);
        window = nullptr;
    }

    // A water tap while another process holds the shared store: the page
    // says the water was not logged (in the widgets' language) rather than
    // nothing; the saying goes after a while, and once the store is free
    // the same button logs and the page is quiet again.
    void aTapThatLogsNothingSaysSo_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("waitItOut");
        QTest::newRow("english") << QStringLiteral("en") << QStringLiteral("Water was not logged. Try again.") << true;
        QTest::newRow("arabic") << QStringLiteral("ar") << QStringLiteral("لم يُسجَّل الماء. حاول مرة أخرى.") << false;
    }
    void aTapThatLogsNothingSaysSo()
    {
        QFETCH(QString, lang);
        QFETCH(QString, said);
        QFETCH(bool, waitItOut);
        WidgetModule::load();
        QTemporaryDir dir;
        const auto store = WidgetStore::open(dir.path());
        QVERIFY(store && store->set(storeFor(lang, 0)));
        WidgetHost host({dir.path(), QStringLiteral("/nonexistent/nalvo")});
        QSignalSpy logged(&host, &WidgetHost::waterLogged);
        QSignalSpy notLogged(&host, &WidgetHost::waterNotLogged);
        QQmlEngine engine;
        QQuickWindow shown;
        window = &shown;
        shown.resize(390, 844);
        QString error;
        page = WidgetModule::createHost(engine, &host, shown, &error);
        QVERIFY2(page, qPrintable(error));
        flick = page->findChild<QQuickItem *>(QStringLiteral("hostScroll"));
        QQuickItem *notice = page->findChild<QQuickItem *>(QStringLiteral("hostNotice"));
        QVERIFY(flick && notice);
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        // The water button of the small water widget, brought on screen.
        const QString key = QStringLiteral("NalvoWaterWidget/small");
        const auto button = [&]() -> QQuickItem * {
            QQuickItem *card = cardNamed(key);
            QQuickItem *view = card ? viewOf(card) : nullptr;
            if (!view) return nullptr;
            for (QQuickItem *i : allItems(view))
                if (i->property("ml").toInt() == 250) return i;
            return nullptr;
        };
        while (!cardNamed(key) || !fullyOnScreen(cardNamed(key))) {
            const qreal before = flick->property("contentY").toReal();
            wheelDown();
            QTRY_VERIFY(still() && flick->property("contentY").toReal() > before);
        }
        QTRY_VERIFY(button());
        const auto tap = [&] {
            QQuickItem *b = button();
            click(b->mapToScene(QPointF(b->width() / 2, b->height() / 2)));
        };

        FileLock other(store->filePath() + QStringLiteral(".lock"));
        QVERIFY(other.tryLock(0));
        tap();
        QTRY_COMPARE_WITH_TIMEOUT(notLogged.size(), 1, 15000);
        QVERIFY(notice->isVisible());
        QCOMPARE(host.notice(), said);
        QCOMPARE(host.record(QStringLiteral("NalvoWaterWidget")).value<WaterData>().consumed, 0);
        if (waitItOut) QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), WidgetHost::kNoticeMs * 3);

        other.unlock();
        QTRY_VERIFY(button());
        tap();
        QTRY_COMPARE(logged.size(), 1);
        QVERIFY(!notice->isVisible());
        QCOMPARE(notLogged.size(), 1);
        QTRY_COMPARE(host.record(QStringLiteral("NalvoWaterWidget")).value<WaterData>().consumed, 250);
        window = nullptr;
    }
};

QTEST_MAIN(TestHostWindow)
#include "test_host_window.moc"

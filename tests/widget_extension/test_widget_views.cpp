// The entry views as drawn: what each shows for a record, per family and
// language, and where the links and buttons lead.

#include "WidgetHost.h"
#include "WidgetModule.h"
#include "WidgetRecords.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QJSValue>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

// Builds each widget view through WidgetModule in a real QQuickWindow and inspects its items by
// objectName: texts, visibility, widths, font size after fitting, tap targets and the signals they
// emit. show() replaces the single window member each time and cleanup drops it, so each test sees
// only its own view. The host test compares settled frames to show that making cards only as they
// come on screen changes nothing that is drawn.
Q_DECLARE_METATYPE(QVariant)

namespace {
// Builds a calorie record; the other NalvoData fields keep their defaults.
NalvoData calories(qint64 consumed, qint64 goal, bool arabic = false)
{
    NalvoData d;
    d.consumed = consumed, d.goal = goal, d.isArabic = arabic;
    return d;
}

// A small, solid-colour image, enough for a friend record to count as having a photo.
QImage photo()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

// Depth-first search by objectName, checking the root first; it returns nullptr when no item in
// the tree has the name.
QQuickItem *child(QQuickItem *root, const QString &name)
{
    if (root->objectName() == name) return root;
    for (QQuickItem *c : root->childItems())
        if (QQuickItem *found = child(c, name)) return found;
    return nullptr;
}

// Every item under root in pre-order, root included.
QList<QQuickItem *> allItems(QQuickItem *root)
{
    QList<QQuickItem *> out{root};
    for (QQuickItem *c : root->childItems()) out += allItems(c);
    return out;
}

// The host's cards are the items named "hostCard", in tree order.
QList<QQuickItem *> hostCards(QQuickItem *page)
{
    QList<QQuickItem *> out;
    for (QQuickItem *i : allItems(page))
        if (i->objectName() == QLatin1String("hostCard")) out.append(i);
    return out;
}

// A card counts as made once its "item" property holds a view.
bool isMade(QQuickItem *card) { return card->property("item").value<QQuickItem *>() != nullptr; }

// The card's rectangle in scene coordinates is compared with the window's rectangle; any overlap
// counts as on screen.
bool isOnScreen(QQuickItem *card, const QQuickWindow &window)
{
    return card->mapRectToScene(QRectF(0, 0, card->width(), card->height())).intersects(QRectF(QPointF(), window.size()));
}

// Only visible items count, and the search does not descend below a hidden item, so text inside a
// hidden part is not found.
bool showsText(QQuickItem *root, const QString &text)
{
    if (root->isVisible() && root->property("text").toString() == text) return true;
    for (QQuickItem *c : root->childItems())
        if (c->isVisible() && showsText(c, text)) return true;
    return false;
}
} // namespace

class TestWidgetViews : public QObject {
    Q_OBJECT
    QQmlEngine *engine = nullptr;
    // Only one window exists at a time; replacing it destroys the previous view with it.
    std::unique_ptr<QQuickWindow> window;

    // Makes the view as a child of a new 400×200 window; if creation fails, it logs the error and
    // returns nullptr.
    QQuickItem *show(const QString &kind, const QString &family, const QVariant &record)
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(400, 200);
        QString error;
        QQuickItem *view = WidgetModule::createView(*engine, kind, family, record, window->contentItem(), &error);
        if (!view) qWarning("%s", qPrintable(error));
        window->show();
        // One event pass lets the window show and lay out before the caller inspects it.
        QCoreApplication::processEvents();
        return view;
    }

private slots:
    void initTestCase()
    {
        // The module is loaded before the engine that will create the views exists.
        WidgetModule::load();
        engine = new QQmlEngine(this);
    }
    void cleanup() { window.reset(); }

    void shows_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QVariant>("record");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("property");
        QTest::addColumn<QVariant>("expected");

        const QString cal = QStringLiteral("NalvoCalorieWidget");
        QTest::newRow("nothing eaten: the whole goal left")
            << cal << "small" << QVariant::fromValue(calories(0, 2000)) << "ringFigure" << QByteArray("text") << QVariant("2,000");
        QTest::newRow("over the goal: the gauge shows 0 left")
            << cal << "accessoryCircular" << QVariant::fromValue(calories(2350, 2000)) << "gaugeValue" << QByteArray("text")
            << QVariant("0");
        QTest::newRow("no streak: no badge")
            << cal << "small" << QVariant::fromValue(calories(0, 2000)) << "streakBadge" << QByteArray("visible") << QVariant(false);
        NalvoData streak = calories(0, 2000);
        streak.streak = 12;
        QTest::newRow("a streak: the badge")
            << cal << "medium" << QVariant::fromValue(streak) << "streakBadge" << QByteArray("visible") << QVariant(true);
        for (const bool arabic : {false, true}) {
            NalvoData big = calories(2350, 2000, arabic);
            // Three-digit gram values, in both languages, must fit on the lock-screen line without
            // truncation.
            big.protein = 212, big.carbs = 286, big.fat = 108;
            QTest::addRow("three-figure grams: the lock-screen macro line shows whole (%s)", arabic ? "ar" : "en")
                << cal << "accessoryRectangular" << QVariant::fromValue(big) << "macroLine" << QByteArray("truncated")
                << QVariant(false);
        }
        QTest::newRow("an empty macro keeps a 4-point stub")
            << cal << "medium" << QVariant::fromValue(calories(0, 2000)) << "macroBar" << QByteArray("width") << QVariant(4.0);

        WorkoutData untitled;
        untitled.type = QStringLiteral("workout");
        untitled.isArabic = false;
        const QString workout = QStringLiteral("NalvoWorkoutWidget");
        QTest::newRow("untitled workout: the plan invitation as title")
            << workout << "small" << QVariant::fromValue(untitled) << "workoutTitle" << QByteArray("text") << QVariant("Browse plan");
        QTest::newRow("no exercises: no count line")
            << workout << "small" << QVariant::fromValue(untitled) << "workoutLine" << QByteArray("visible") << QVariant(false);
        QTest::newRow("a workout day shows the pill")
            << workout << "medium" << QVariant::fromValue(untitled) << "browsePill" << QByteArray("visible") << QVariant(true);
        WorkoutData rest = untitled;
        rest.type = QStringLiteral("rest");
        rest.title = QStringLiteral("Legs");
        QTest::newRow("a rest day has no pill")
            << workout << "small" << QVariant::fromValue(rest) << "browsePill" << QByteArray("visible") << QVariant(false);

        WaterData water;
        water.consumed = 1000, water.goal = 3000, water.isArabic = false;
        QTest::newRow("water gauge percentage")
            << "NalvoWaterWidget" << "medium" << QVariant::fromValue(water) << "waterPercent" << QByteArray("text") << QVariant("33%");
        water.consumed = 3000, water.goal = 2500;
        QTest::newRow("over the water goal: a full bar")
            << "NalvoWaterWidget" << "small" << QVariant::fromValue(water) << "waterBar" << QByteArray("width") << QVariant(138.0);

        FriendData nameless;
        nameless.image = photo();
        nameless.meal = QStringLiteral("Soup");
        // The subtitle mirrors the meal name and is checked in the medium family.
        nameless.subtitle = nameless.meal;
        const QString friends = QStringLiteral("NalvoFriendFoodWidget");
        QTest::newRow("a photo without a name: no name line")
            << friends << "small" << QVariant::fromValue(nameless) << "friendName" << QByteArray("visible") << QVariant(false);
        QTest::newRow("a photo: its subtitle")
            << friends << "medium" << QVariant::fromValue(nameless) << "friendSubtitle" << QByteArray("text") << QVariant("Soup");
        FriendData cleared;
        cleared.name = QStringLiteral("Sara");
        cleared.timeMs = 1'800'000'000'000;
        // A name and a time without an image still give the empty state.
        QTest::newRow("no photo: the empty state whatever else is stored")
            << friends << "small" << QVariant::fromValue(cleared) << "friendEmpty" << QByteArray("visible") << QVariant(true);
    }
    void shows()
    {
        QFETCH(QString, kind);
        QFETCH(QString, family);
        QFETCH(QVariant, record);
        QFETCH(QString, item);
        QFETCH(QByteArray, property);
        QFETCH(QVariant, expected);
        QQuickItem *view = show(kind, family, record);
        QVERIFY(view);
        QQuickItem *found = child(view, item);
        // A part that is not shown may not be made at all.
        if (!found && property == "visible" && expected == QVariant(false)) return;
        QVERIFY2(found, qPrintable(item));
        // The values are compared as QVariant, so the type must match too: 4.0 as a double,
        // "2,000" as a string.
        QCOMPARE(found->property(property), expected);
    }

    void fullMacroBar()
    {
        NalvoData d = calories(0, 2000);
        d.protein = 200, d.proteinGoal = 150;
        QQuickItem *view = show(QStringLiteral("NalvoCalorieWidget"), QStringLiteral("medium"), QVariant::fromValue(d));
        QQuickItem *bar = child(view, QStringLiteral("macroBar"));
        QVERIFY(bar);
        // 200 g of a 150 g goal fills the track exactly, and the bar grows no wider than its
        // parent.
        QCOMPARE(bar->width(), bar->parentItem()->width());
    }

    // A workout title keeps to two lines: a short one at its size, a longer
    // one shrunk (never below 70 %) before anything is cut, and only one too
    // long even then cut with an ellipsis. The rest and no-plan titles never
    // shrink.
    void workoutTitleShrinksBeforeItIsCut_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("fit"); // "full", "shrunk" or "cut"
        QTest::addColumn<QString>("type");
        // For the no-plan and rest types, an empty title in each family and language must stay at
        // full size.
        for (const QString type : {QStringLiteral("none"), QStringLiteral("rest")})
            for (const QString family : {QStringLiteral("small"), QStringLiteral("medium")})
                for (const bool arabic : {true, false})
                    QTest::addRow("%s, %s, %s", qPrintable(type), qPrintable(family), arabic ? "ar" : "en")
                        << family << arabic << QString() << "full" << type;
        QTest::newRow("short") << "small" << false << "Legs" << "full" << "workout";
        QTest::newRow("Arabic at full size") << "small" << true << QString::fromUtf8("صدر وترايسبس") << "full" << "workout";
        QTest::newRow("medium at full size") << "medium" << false << "Chest and triceps" << "full" << "workout";
        // Two lines at full size leave the count line and the pill no room.
        QTest::newRow("small, a line too long") << "small" << false << "Chest and triceps" << "shrunk" << "workout";
        QTest::newRow("shrinks to fit two lines") << "small" << false << "Upper body push and pull supersets" << "shrunk" << "workout";
        QTest::newRow("Arabic shrinks") << "small" << true << QString::fromUtf8("تمارين الجزء العلوي مع مجموعات مركبة") << "shrunk" << "workout";
        QTest::newRow("medium shrinks") << "medium" << false << "Upper body push and pull supersets with core" << "shrunk" << "workout";
        QTest::newRow("too long even at 70 %") << "small" << false
                                               << "Upper body push and pull supersets with a finisher circuit and core work"
                                               << "cut" << "workout";
        QTest::newRow("medium, too long even at 70 %") << "medium" << false
                                                       << "Upper body push and pull supersets with a finisher circuit, "
                                                          "mobility drills and a long core work block"
                                                       << "cut" << "workout";
    }
    void workoutTitleShrinksBeforeItIsCut()
    {
        QFETCH(QString, family);
        QFETCH(bool, arabic);
        QFETCH(QString, title);
        QFETCH(QString, fit);
        QFETCH(QString, type);
        WorkoutData d;
        d.type = type;
        d.title = title;
        d.exerciseCount = 6;
        d.isArabic = arabic;
        QQuickItem *view = show(QStringLiteral("NalvoWorkoutWidget"), family, QVariant::fromValue(d));
        QVERIFY(view);
        QQuickItem *text = child(view, QStringLiteral("workoutTitle"));
        QVERIFY(text);
        // Full sizes per family; the minimum is 70 % rounded up: ceil(19 × 0.7) = 14 for small and
        // ceil(22 × 0.7) = 16 for medium.
        const int full = family == QLatin1String("medium") ? 22 : 19;
        QQuickItem *box = text->parentItem();
        // The size drawn, after fitting, once the layout has settled on it.
        const auto drawn = [&] { return text->property("fontInfo").value<QJSValue>().property("pixelSize").toInt(); };
        const auto seen = [&] {
            return QStringLiteral("size %1, %2 lines, truncated %3, %4 high in %5")
                .arg(drawn())
                .arg(text->property("lineCount").toInt())
                .arg(text->property("truncated").toBool())
                .arg(text->height())
                .arg(box->height());
        };
        const int minimum = int(std::ceil(full * 0.7));
        // Every row needs at most two lines, a size between minimum and full, and the text inside
        // its box. Beyond that, "full" means full size and uncut, "shrunk" means smaller and
        // uncut, and "cut" means truncated at the minimum size.
        const auto holds = [&] {
            const int size = drawn();
            const bool truncated = text->property("truncated").toBool();
            if (text->property("lineCount").toInt() > 2 || size < minimum || size > full) return false;
            // Nothing drawn outside the room the layout gave, across or down
            // (the rest and no-plan titles are not elided: they must fit).
            if (text->height() > box->height() + 1) return false;
            if (text->property("contentWidth").toReal() > text->width() + 1) return false;
            if (fit == QLatin1String("full")) return size == full && !truncated;
            if (fit == QLatin1String("shrunk")) return size < full && !truncated;
            return size == minimum && truncated;
        };
        // Polled because the fit settles over several layout passes; on failure, the message shows
        // size, lines, truncation and heights.
        QTRY_VERIFY2(holds(), qPrintable(seen()));
    }

    void waterUnitIsArabicInEnglishToo()
    {
        WaterData d;
        d.isArabic = false;
        QQuickItem *view = show(QStringLiteral("NalvoWaterWidget"), QStringLiteral("small"), QVariant::fromValue(d));
        // The unit text is in Arabic script even with isArabic false, while the label stays
        // English.
        QVERIFY(showsText(view, QStringLiteral("مل")));
        QVERIFY(showsText(view, QStringLiteral("Water")));
    }

    // The tiles run camera, describe, barcode from the leading edge: from the
    // left in English, from the right in Arabic; each opens its own link.
    void quickLogTilesFollowTheLanguage_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("en") << false;
        QTest::newRow("ar") << true;
    }
    void quickLogTilesFollowTheLanguage()
    {
        QFETCH(bool, arabic);
        QuickLogData d;
        d.isArabic = arabic;
        QQuickItem *view = show(QStringLiteral("NalvoQuickLogWidget"), QStringLiteral("medium"), QVariant::fromValue(d));
        QVERIFY(view);
        // The string-based SIGNAL form is used because the view's signal is declared in QML.
        QSignalSpy opened(view, SIGNAL(open(QString)));
        QList<std::pair<double, QString>> tiles;
        const QList<QQuickItem *> all = allItems(view);
        for (QQuickItem *i : all)
            if (i->property("link").toString().startsWith(QLatin1String("nalvo://log")))
                tiles.append({i->mapToScene(QPointF(0, 0)).x(), i->property("link").toString()});
        QCOMPARE(tiles.size(), 3);
        std::sort(tiles.begin(), tiles.end());
        QStringList fromLeft;
        for (const auto &t : tiles) fromLeft << t.second;
        QStringList order{QStringLiteral("nalvo://log?method=camera"), QStringLiteral("nalvo://log?method=describe"),
                          QStringLiteral("nalvo://log?method=barcode")};
        // In Arabic the leading edge is on the right, so the expected left-to-right order is
        // reversed.
        if (arabic) std::reverse(order.begin(), order.end());
        QCOMPARE(fromLeft, order);

        // A tap on the middle tile opens "describe"; a tap beside the tiles opens the app without a link.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(int(tiles[1].first) + 20, 110));
        // Near the top centre, outside every tile; this tap must open with an empty link.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(200, 8));
        QCOMPARE(opened.size(), 2);
        QCOMPARE(opened[0][0].toString(), QStringLiteral("nalvo://log?method=describe"));
        QCOMPARE(opened[1][0].toString(), QString());
    }

    // The host window makes a card's view when the card first comes on
    // screen: the first frame is the picture it was with every card made, and
    // a card scrolled into view is made for its family and stays made.
    void hostMakesCardsAsTheyComeOnScreen()
    {
        QTemporaryDir dir;
        // Host and page run over an empty temporary data folder, in a phone-sized 390×844 window.
        WidgetHost host({dir.path(), {}});
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        QString error;
        QQuickItem *page = WidgetModule::createHost(*engine, &host, *window, &error);
        QVERIFY2(page, qPrintable(error));
        // The first settled frame, with only the on-screen cards made, is kept for comparison at
        // the end.
        const QImage lazy = WidgetModule::grabSettled(*window);

        QList<QQuickItem *> cards = hostCards(page);
        QCOMPARE(cards.size(), host.cards().size());
        qsizetype made = 0;
        for (QQuickItem *card : cards) {
            QCOMPARE(isMade(card), isOnScreen(card, *window));
            made += isMade(card);
        }
        // Some cards are made and some are not, so the list overflows the window and lazy making
        // is really exercised.
        QVERIFY(made > 0 && made < cards.size());

        // A reload makes the cards anew: again only those on screen.
        host.reload(QStringLiteral("NalvoWaterWidget"));
        WidgetModule::grabSettled(*window);
        const QList<QQuickItem *> remade = hostCards(page);
        QCOMPARE(remade.size(), cards.size());
        // After the reload the same number are made, again only the cards on screen.
        QCOMPARE(std::count_if(remade.begin(), remade.end(), isMade), made);
        for (QQuickItem *card : remade) QCOMPARE(isMade(card), isOnScreen(card, *window));
        cards = remade;

        // Scrolled to the end: every card that came on screen is made with its
        // own family and its kind's record, and those made before stay.
        auto *scroll = page->findChild<QQuickItem *>(QStringLiteral("hostScroll"));
        QVERIFY(scroll);
        QList<QQuickItem *> madeFirst;
        for (QQuickItem *card : cards)
            if (isMade(card)) madeFirst.append(card);
        for (int drag = 0; drag < 3; ++drag) {
            // x 385 lies beside the cards, so the press drags the scroll view instead of tapping a
            // card.
            QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(385, 800)); // beside the cards
            // The pointer moves upward in 20 px steps, 5 ms apart; three such drags reach the end
            // of the list.
            for (int y = 780; y >= 100; y -= 20) QTest::mouseMove(window.get(), QPoint(385, y), 5);
            QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(385, 100), 5);
            // Waits for any flick to stop before the next drag or the checks.
            QTRY_VERIFY(!scroll->property("moving").toBool());
        }
        QVERIFY(isMade(cards.last()));
        QVERIFY(!isOnScreen(cards.first(), *window));
        // Cards made before scrolling stay made after they leave the screen.
        for (QQuickItem *card : madeFirst) QVERIFY(isMade(card));
        for (QQuickItem *card : cards) {
            if (!isOnScreen(card, *window)) continue;
            QVERIFY(isMade(card));
            const QVariantMap model = card->property("modelData").toMap();
            auto *view = card->property("item").value<QQuickItem *>();
            QCOMPARE(view->property("family").toString(), model.value("family").toString());
            // Each view gets its card's family and a record of the type the host holds for that
            // card's kind.
            QCOMPARE(view->property("record").metaType(), host.record(model.value("kind").toString()).metaType());
        }

        // Back at the top with every card made, the picture is the first one.
        for (QQuickItem *card : cards) card->setProperty("active", true);
        scroll->setProperty("contentY", 0);
        QCOMPARE(WidgetModule::grabSettled(*window), lazy);
        // The page refers to host, a local variable destroyed when this function returns, while
        // window is a member, so the window must go first.
        window.reset(); // before the host it shows
    }

    void waterButtonsLogTheirAmount()
    {
        WaterData d;
        QQuickItem *view = show(QStringLiteral("NalvoWaterWidget"), QStringLiteral("medium"), QVariant::fromValue(d));
        QVERIFY(view);
        QSignalSpy logged(view, SIGNAL(logWater(int)));
        QSignalSpy opened(view, SIGNAL(open(QString)));
        const QList<QQuickItem *> all = allItems(view);
        for (QQuickItem *i : all)
            if (i->property("ml").toInt() == 750) {
                const QPointF c = i->mapToScene(QPointF(i->width() / 2, i->height() / 2));
                QTest::mouseClick(window.get(), Qt::LeftButton, {}, c.toPoint());
            }
        // A tap away from the buttons opens the water link.
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(30, 150));
        QCOMPARE(logged.size(), 1);
        QCOMPARE(logged[0][0].toInt(), 750);
        // Exactly one open and one log means the button tap did not also open the link.
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened[0][0].toString(), QStringLiteral("nalvo://water"));
    }
};

// QTEST_MAIN rather than the GUI-less form, because the views need a QGuiApplication and a window.
QTEST_MAIN(TestWidgetViews)
#include "test_widget_views.moc"

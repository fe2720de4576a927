#include "support/MessageLog.h"
#include "support/RoadKit.h"

#include <QQuickItem>
#include <QPointer>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest>

// The chat keeps the end of the conversation in sight: a thread whose last
// reply holds a recipe card opens at its end, a message sent from a little
// above the end scrolls to it, the reply is followed while it streams and
// when its recipe card takes the place of the code block, and the thread
// opens at its end again on the way back. A user reading above the end while
// the reply streams stays where they are.
class CoachFollowRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // A thread whose last reply holds cards; the coach pauses after its
    // tool starts and before its reply ends, so each stage can be seen.
    bool openHome(const QString &lang, int holdBeforeDoneMs = 1500)
    {
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("chat-cards.json"));
        scenario.remove(QStringLiteral("route"));
        scenario[QStringLiteral("backend")] = QJsonObject{
            {QStringLiteral("chat"),
             QJsonObject{{QStringLiteral("holdAfterToolMs"), 1500}, {QStringLiteral("holdBeforeDoneMs"), holdBeforeDoneMs}}}};
        return kit.startHome(scenario, lang);
    }
    // The coach tab, then the thread from its recent chats (its stored title
    // "New chat" is shown in the app's language).
    bool openThread()
    {
        return kit.tap(QStringLiteral("navItem3")) && kit.tap(RoadKit::tr("chat.thread.new"))
               && kit.waitFor(QStringLiteral("chatScreen"));
    }

    static QRectF sceneRect(QQuickItem *item)
    {
        return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    }
    // What the user sees of the conversation: under the bar, above the composer.
    QRectF seen() const
    {
        QQuickItem *bar = kit.find(QStringLiteral("chatBar"));
        QQuickItem *composer = kit.find(QStringLiteral("composer"));
        if (!bar || !composer) return {};
        return QRectF(QPointF(0, sceneRect(bar).bottom()), QPointF(kit.window()->width(), sceneRect(composer).top()));
    }
    bool fullyShown(const QString &name) const
    {
        QQuickItem *item = kit.find(name);
        if (!item) return false;
        const QRectF r = sceneRect(item), band = seen();
        return r.top() >= band.top() - 0.5 && r.bottom() <= band.bottom() + 0.5;
    }
    QQuickItem *list() const { return kit.find(QStringLiteral("chatList")); }
    // The list rests at its end: its last row ends its gap above the composer.
    bool atEnd() const
    {
        QQuickItem *view = list();
        if (!view || view->property("moving").toBool()) return false;
        QQuickItem *last = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, last),
                                  Q_ARG(int, view->property("count").toInt() - 1));
        return last && qAbs(sceneRect(last).bottom() + 8 - seen().bottom()) < 1;
    }
    bool waitAtRest() const
    {
        return kit.waitUntil([this] { return list() && !list()->property("moving").toBool(); });
    }
    // Turns the mouse wheel over the list, `notches` towards older messages.
    void wheel(int notches)
    {
        const QPointF at = seen().center();
        for (int i = 0; i < notches; ++i) {
            QWheelEvent e(at, kit.window()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
            QGuiApplication::sendEvent(kit.window(), &e);
        }
    }
    void scrollUp(const QString &how, qreal by)
    {
        if (how == QLatin1String("wheel")) wheel(1);
        else if (how == QLatin1String("drag")) kit.drag(seen().center(), QPointF(0, by));
    }
    // The row in the middle of what the user sees.
    QQuickItem *middleRow() const
    {
        QQuickItem *view = list();
        if (!view) return nullptr;
        const QPointF at = view->mapFromScene(seen().center());
        int index = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, at.x() + view->property("contentX").toReal()),
                                  Q_ARG(qreal, at.y() + view->property("contentY").toReal()));
        QQuickItem *row = nullptr;
        if (index >= 0) QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, index));
        return row;
    }

private slots:
    void cleanup() { kit.stop(); }

    void followsToTheEnd_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("scroll"); // how the user left the end first
        for (const char *scroll : {"none", "wheel", "drag"}) {
            QTest::addRow("en %s", scroll) << "en" << "A recipe for dinner?" << scroll;
            QTest::addRow("ar %s", scroll) << "ar" << "اقترح وصفة للعشاء" << scroll;
        }
    }
    void followsToTheEnd()
    {
        QFETCH(QString, lang);
        QFETCH(QString, question);
        QFETCH(QString, scroll);
        QVERIFY(openHome(lang));
        const QString disclaimer = RoadKit::tr(QStringLiteral("chat.disclaimer"));

        // The thread opens at its end, past its last reply's cards.
        QVERIFY(openThread());
        ROAD_VERIFY(kit, kit.waitUntil([&] { return atEnd() && fullyShown(disclaimer); }));

        // A little above the end, then a question by keys and send by mouse.
        scrollUp(scroll, 200);
        QVERIFY(waitAtRest());
        if (scroll != QLatin1String("none")) ROAD_VERIFY(kit, !atEnd());
        QVERIFY(kit.tap(QStringLiteral("composerField")));
        kit.type(question);
        QVERIFY(kit.tap(QStringLiteral("composerButton")));

        // The message shows at the end while the coach reads the meals.
        ROAD_VERIFY(kit, kit.waitUntil([&] { return atEnd() && fullyShown(question); }));
        QVERIFY(kit.find(QStringLiteral("■")));

        // The reply is followed while it streams, also once its recipe card
        // takes the code block's place: the card's buttons come above the
        // composer before the reply ends.
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return atEnd() && fullyShown(QStringLiteral("recipeSave")) && fullyShown(QStringLiteral("recipeAddToMeal"));
        }));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("■")));

        // Ended: the card's buttons and the disclaimer in sight.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("↑")));
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return atEnd() && fullyShown(disclaimer) && fullyShown(QStringLiteral("recipeSave"));
        }));

        // Back on the coach home, away to another tab and back: the thread
        // opens at the end of the reply just stored.
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(kit.tap(QStringLiteral("navItem0")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("chatButton")));
        QVERIFY(openThread());
        ROAD_VERIFY(kit, kit.waitUntil([&] {
            return atEnd() && fullyShown(disclaimer) && fullyShown(QStringLiteral("recipeSave"));
        }));
    }

    // Sent and left at once, again and again: the page goes while its reply
    // and its scrolling are still under way, and nothing it queued runs on
    // what is gone.
    void leavingRightAfterSending()
    {
        const MessageLog log;
        QVERIFY(openHome(QStringLiteral("en"), 300));
        for (int round = 0; round < 8; ++round) {
            QVERIFY(openThread());
            QVERIFY(kit.tap(QStringLiteral("composerField")));
            kit.type(QStringLiteral("How am I doing?"));
            QVERIFY(kit.tap(QStringLiteral("composerButton")));
            QVERIFY(kit.tap(QStringLiteral("backButton")));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        }
        // What the last page queued has had its turn.
        QVERIFY(openThread());
        QCOMPARE(log.containing(QStringLiteral("ChatScreen.qml")), QStringList());
    }

    // Read above the end while the reply streams: the list stays where the
    // user left it, card and all.
    void readingIsNotYanked_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("question");
        QTest::newRow("en") << "en" << "A recipe for dinner?";
        QTest::newRow("ar") << "ar" << "اقترح وصفة للعشاء";
    }
    void readingIsNotYanked()
    {
        QFETCH(QString, lang);
        QFETCH(QString, question);
        QVERIFY(openHome(lang, 4000));
        QVERIFY(openThread());
        ROAD_VERIFY(kit, kit.waitUntil([&] { return atEnd(); }));
        QVERIFY(kit.tap(QStringLiteral("composerField")));
        kit.type(question);
        QVERIFY(kit.tap(QStringLiteral("composerButton")));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return atEnd() && fullyShown(question); }));

        // Up by a drag while the coach reads the meals.
        kit.drag(seen().center(), QPointF(0, 300));
        QVERIFY(waitAtRest());
        QPointer<QQuickItem> row = middleRow();
        QVERIFY(row);
        const qreal place = sceneRect(row).top();

        // The text and the card come in below; what the user reads stays
        // put, some frames after the card too, while the reply is open.
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.findAnywhere(QStringLiteral("recipeSave")); }));
        QSignalSpy frames(kit.window(), &QQuickWindow::frameSwapped);
        ROAD_VERIFY(kit, kit.waitUntil([&] { return frames.count() >= 30; }));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("■")));
        QVERIFY(row);
        QCOMPARE(sceneRect(row).top(), place);
        QVERIFY(!atEnd());
    }
};

QTEST_MAIN(CoachFollowRoad)
#include "test_road_coach_follow.moc"

#include "QuestionnaireSteps.h"
#include "support/RoadKit.h"

#include "controllers/AssistantController.h"
#include "facility/Registry.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

// The coach as a user with a coach meets it: the coach tab opens on the
// coach home at any hour, never on the picker, and its history drawer on the
// start side; and the coach's picture shows wherever the coach does once it
// is chosen, on the coach tab and through the onboarding's last pages, the
// welcome sheet and the tour.
class CoachPicturesRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // Every coach avatar on screen draws the picture, not the sparkle.
    bool coachPicturesShown()
    {
        return kit.waitUntil([this] {
            const QList<QQuickItem *> avatars = kit.findAll(QStringLiteral("coachAvatar"));
            return !avatars.isEmpty() && std::all_of(avatars.cbegin(), avatars.cend(), [](QQuickItem *a) {
                       return a->property("showsPicture").toBool();
                   });
        });
    }
    bool assistantsLoaded()
    {
        return kit.waitUntil([] {
            auto *assistants = Registry::find<AssistantController>();
            return assistants && assistants->isLoaded() && !assistants->assistantList().isEmpty();
        });
    }
    bool press(const QString &label) { return questionnaire::press(kit, label); }
    bool press(const char *key) { return questionnaire::press(kit, key); }
    bool onPage(const char *key) { return questionnaire::onPage(kit, key); }

private slots:
    void cleanup() { kit.stop(); }

    // Whether the day's starters match those of no user or not, the coach
    // home shows from the first frame, also on coming back to the tab.
    void coachTabAtAnyHour_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("clock");
        for (const char *lang : {"en", "ar"}) {
            QTest::addRow("%s morning", lang) << lang << "2026-03-01T08:30:00";
            QTest::addRow("%s noon", lang) << lang << "2026-03-01T12:30:00";
            QTest::addRow("%s evening", lang) << lang << "2026-03-01T19:00:00";
        }
    }
    void coachTabAtAnyHour()
    {
        QFETCH(QString, lang);
        QFETCH(QString, clock);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("coach-home-morning.json"));
        scenario[QStringLiteral("clock")] = clock;
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        QVERIFY(assistantsLoaded());

        // Any frame that shows the picker is a fault.
        int pickerFrames = 0;
        const QMetaObject::Connection watch = connect(kit.window(), &QQuickWindow::frameSwapped, this, [&] {
            if (kit.find(QStringLiteral("inlinePicker"))) ++pickerFrames;
        });
        for (int visit = 0; visit < 2; ++visit) {
            QVERIFY(kit.tap(QStringLiteral("navItem3")));
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatButton")));
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("starter0")));
            ROAD_VERIFY(kit, coachPicturesShown());
            QVERIFY(!kit.find(QStringLiteral("inlinePicker")));
            QVERIFY(kit.tap(QStringLiteral("navItem0")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("chatButton")));
        }
        disconnect(watch);
        QCOMPARE(pickerFrames, 0);
    }

    // Chosen in the coach tab's inline picker: the picture on the coach
    // home and in the chat's bar, as in the navigation bar.
    void chooseInInlinePicker_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void chooseInInlinePicker()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        QVERIFY(kit.tap(QStringLiteral("navItem3")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("inlinePicker")));
        ROAD_VERIFY(kit, coachPicturesShown()); // the carousel's
        QVERIFY(kit.tap(QStringLiteral("coachSelect")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatButton")));
        ROAD_VERIFY(kit, coachPicturesShown());

        QVERIFY(kit.tap(QStringLiteral("chatButton")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatScreen")));
        ROAD_VERIFY(kit, coachPicturesShown());

        // Back, away and back to the tab: still the coach's picture.
        QVERIFY(kit.tap(QStringLiteral("backButton")));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        QVERIFY(kit.tap(QStringLiteral("navItem1")));
        ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("chatButton")));
        QVERIFY(kit.tap(QStringLiteral("navItem3")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("chatButton")));
        ROAD_VERIFY(kit, coachPicturesShown());
    }

    // The chat history drawer opens from the start side: on the left in
    // English, on the right in Arabic, against the screen's edge; again
    // after another tab.
    void historyDrawerOnTheStartSide_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void historyDrawerOnTheStartSide()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("coach-home-evening.json"));
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        const qreal screen = kit.window()->width();
        for (int visit = 0; visit < 2; ++visit) {
            QVERIFY(kit.tap(QStringLiteral("navItem3")));
            QVERIFY(kit.tap(QStringLiteral("historyButton")));
            QQuickItem *panel = kit.waitFor(QStringLiteral("historyPanel"));
            ROAD_VERIFY(kit, panel);
            const qreal width = qMin(screen * 0.86, 360.0);
            const qreal left = lang == QLatin1String("ar") ? screen - width : 0;
            ROAD_VERIFY(kit, kit.waitUntil([&] {
                const QRectF shown = panel->mapRectToScene(QRectF(0, 0, panel->width(), panel->height()));
                return qAbs(shown.left() - left) < 0.5 && qAbs(shown.width() - width) < 0.5;
            }));
            QVERIFY(kit.tap(QStringLiteral("closeDrawer")));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
            QVERIFY(kit.tap(QStringLiteral("navItem0")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("historyButton")));
        }
    }

    // The ＋ panel's hint shows the coach's round picture, in either language.
    void panelHintPicture_data() { historyDrawerOnTheStartSide_data(); }
    void panelHintPicture()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("input-quick-panel.json"));
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        QVERIFY(assistantsLoaded());
        QVERIFY(kit.tap(QStringLiteral("addButton")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("nav.nalvoAI")));
        ROAD_VERIFY(kit, coachPicturesShown());
        QCOMPARE(kit.find(QStringLiteral("coachAvatar"))->width(), 36.0);
    }

    // The ＋ panel's coach tile draws the coach's picture cut round: the
    // corners of the picture's square show the tile beside it, its middle
    // the picture. Again after closing the panel and opening it anew.
    void panelTilePictureIsRound_data() { historyDrawerOnTheStartSide_data(); }
    void panelTilePictureIsRound()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("input-quick-panel.json"));
        scenario.remove(QStringLiteral("route"));
        QVERIFY(kit.startHome(scenario, lang));
        QVERIFY(assistantsLoaded());
        for (int opening = 0; opening < 2; ++opening) {
            QVERIFY(kit.tap(QStringLiteral("addButton")));
            // The tile's picture box: the 30 by 30 square above its label
            // (the navigation bar's label says the same).
            QQuickItem *label = nullptr, *box = nullptr;
            ROAD_VERIFY(kit, kit.waitUntil([&] {
                for (QQuickItem *text : kit.findAll(RoadKit::tr("nav.nalvoAI")))
                    for (QQuickItem *child : text->parentItem()->childItems())
                        if (child->width() == 30 && child->height() == 30) {
                            label = text;
                            box = child;
                        }
                return box != nullptr;
            }));
            ROAD_VERIFY(kit, kit.settle(label));
            QQuickItem *emoji = nullptr;
            ROAD_VERIFY(kit, kit.waitUntil([&] {
                emoji = nullptr;
                for (QQuickItem *child : box->childItems())
                    if (child->property("emoji").isValid()) emoji = child;
                return emoji && !emoji->isVisible();
            }));
            QSignalSpy frame(kit.window(), &QQuickWindow::frameSwapped);
            kit.window()->update();
            QVERIFY(frame.wait());
            const QImage shot = kit.window()->grabWindow();
            const QRect square = box->mapRectToScene(QRectF(0, 0, 30, 30)).toAlignedRect();
            const qreal dpr = shot.devicePixelRatio();
            auto at = [&](qreal x, qreal y) { return QColor(shot.pixel(qRound(x * dpr), qRound(y * dpr))); };
            auto near = [](const QColor &a, const QColor &b) {
                return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
            };
            // Beside the square, a little left of it: the tile's own fill.
            const QColor tile = at(square.left() - 4, square.top() + 2);
            for (const QPointF corner : {QPointF(square.left() + 1, square.top() + 1),
                                         QPointF(square.right() - 1, square.top() + 1),
                                         QPointF(square.left() + 1, square.bottom() - 1),
                                         QPointF(square.right() - 1, square.bottom() - 1)}) {
                const QColor c = at(corner.x(), corner.y());
                QVERIFY2(near(c, tile), qPrintable(QStringLiteral("corner %1,%2 is %3, the tile %4")
                                                       .arg(corner.x()).arg(corner.y()).arg(c.name(), tile.name())));
            }
            QVERIFY2(!near(at(square.center().x(), square.center().y()), tile), "no picture in the middle");
            kit.capture(QStringLiteral("panel-tile-") + lang);

            // Closed by a tap outside its card, above it.
            QVERIFY(kit.tap(kit.window()->contentItem(), QPointF(kit.window()->width() / 2, 60)));
            ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        }
    }

    // The onboarding from the coach pick on: the intro, the reveal, the
    // welcome sheet and the tour's cards show the picked coach's picture.
    void onboardingCoachPictures_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void onboardingCoachPictures()
    {
        QFETCH(QString, lang);
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("onb-coach-pick.json"));
        QJsonObject docs = scenario[QStringLiteral("documents")].toObject();
        QJsonObject user = docs[QStringLiteral("users/$uid")].toObject();
        // What the questionnaire's earlier pages stored.
        const QJsonObject body = RoadKit::scenario(QStringLiteral("onb-reveal-coach.json"))[QStringLiteral("documents")]
                                     .toObject()[QStringLiteral("users/$uid")]
                                     .toObject();
        for (const char *field : {"goal", "activityLevel", "birthDate", "height", "currentWeight", "startingWeight",
                                  "targetWeight", "weightChangePerWeek"})
            user[QLatin1String(field)] = body[QLatin1String(field)];
        docs[QStringLiteral("users/$uid")] = user;
        scenario[QStringLiteral("documents")] = docs;
        QVERIFY(kit.start(scenario, lang));

        ROAD_VERIFY(kit, onPage("onboarding.coach_pick_title"));
        ROAD_VERIFY(kit, coachPicturesShown());
        QVERIFY(press(QStringLiteral("onbButton")));
        ROAD_VERIFY(kit, onPage("onboarding.coach_intro_title"));
        ROAD_VERIFY(kit, coachPicturesShown());
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.coach_chat_title"));
        QVERIFY(press("onboarding.coach_intro_cta"));

        ROAD_VERIFY(kit, onPage("onboarding.workout_optin_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.workout_optin_no")));
        ROAD_VERIFY(kit, onPage("onboarding.recipes_title"));
        QVERIFY(press("onboarding.recipes_cta"));
        ROAD_VERIFY(kit, onPage("onboarding.press_to_pledge"));
        QVERIFY(kit.tap(QStringLiteral("✓")));
        QVERIFY(press("onboarding.lets_start_rocket"));
        QVERIFY(press("onboarding.notif_show_how"));
        QVERIFY(press("onboarding.notif_allow_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.notif_mock_allow")));
        ROAD_VERIFY(kit, onPage("onboarding.welcome_nalvo"));
        QVERIFY(press("onboarding.lets_start_rocket"));

        ROAD_VERIFY(kit, onPage("onboarding.reveal_pillars_title"));
        ROAD_VERIFY(kit, onPage("onboarding.reveal_coach_label"));
        ROAD_VERIFY(kit, coachPicturesShown());
        QVERIFY(press("onboarding.lets_start_rocket"));
        ROAD_VERIFY(kit, onPage("onboarding.social_headline"));
        QVERIFY(press("onboarding.social_cta"));

        // Home greets with the welcome sheet; its tour's cards follow.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("startTour")));
        ROAD_VERIFY(kit, coachPicturesShown());
        QVERIFY(kit.tap(QStringLiteral("startTour")));
        for (int step = 0; step < 9; ++step) {
            ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("guide.tour.next")));
            ROAD_VERIFY(kit, coachPicturesShown());
            QVERIFY(kit.tap(RoadKit::tr("guide.tour.next")));
        }
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("guide.tour.start")));
        ROAD_VERIFY(kit, coachPicturesShown());
        QVERIFY(kit.tap(RoadKit::tr("guide.tour.start")));
        ROAD_VERIFY(kit, kit.waitGone(RoadKit::tr("guide.tour.start")));
    }
};

QTEST_MAIN(CoachPicturesRoad)
#include "test_road_coach_pictures.moc"

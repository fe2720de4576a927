#include "support/RoadKit.h"
#include "support/TestGround.h"

#include "services/AppToast.h"
#include "translations/AppTranslations.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// The home screen's vital-data tab by touch: water drunk and a weight
// recorded, shown on the tab and again after the next start; a weight the
// targets cannot be made from says so; the steps card follows the health
// store while it shows.
class VitalRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool openVitalTab()
    {
        return kit.tap(RoadKit::tr(QStringLiteral("home.tabHealth"))) && kit.waitFor(QStringLiteral("vitalTab"));
    }

    static QString litres(const QString &amount)
    {
        return AppTranslations::tr(QStringLiteral("steps.litersAmount"), {{QStringLiteral("amount"), amount}});
    }

    // Scrolls the home page by finger until `name` shows.
    QQuickItem *scrollTo(const QString &name)
    {
        for (int i = 0; i < 6 && !kit.find(name); ++i) kit.drag(kit.find(QStringLiteral("homeScroll")), QPointF(0, -300));
        return kit.waitFor(name);
    }

    bool weightShown(const QString &kg)
    {
        return kit.waitUntil([&] {
            QQuickItem *w = kit.find(QStringLiteral("currentWeight"));
            return w && w->property("text").toString() == kg;
        });
    }

    bool openVitalHome()
    {
        return kit.startHome(RoadKit::scenario(QStringLiteral("home-day.json"))) && openVitalTab();
    }

    // Types a weight on the sheet's keypad, confirms it, and answers the
    // question about the targets with Yes.
    bool recordWeightAndRecalculate(const QStringList &keys)
    {
        if (!kit.tap(scrollTo(QStringLiteral("recordWeight")))) return false;
        for (const QString &key : keys)
            if (!kit.tap(QStringLiteral("weightKey_") + key)) return false;
        return kit.tap(QStringLiteral("weightDone")) && kit.tap(RoadKit::tr(QStringLiteral("common.yes")));
    }

    bool toastShows(const QString &message)
    {
        return kit.waitUntil([&] { return shownToast(AppToast::MessageRole).toString() == message && kit.find(message); });
    }

    bool addWater(const QString &quickAmount)
    {
        return kit.tap(QStringLiteral("waterAdd")) && kit.tap(litres(quickAmount)) && kit.waitGone(QStringLiteral("waterInputSheet"));
    }

private slots:
    void cleanup() { kit.stop(); }

    // A water entry slid open in the day's log and deleted leaves the log
    // and the day's total.
    void waterLogDelete()
    {
        QVERIFY(openVitalHome());
        QVERIFY(addWater(QStringLiteral("0.25")));
        QVERIFY(addWater(QStringLiteral("1.00")));
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("1.25"))));

        QVERIFY(kit.tap(QStringLiteral("waterLog")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("waterLogSheet")));
        QQuickItem *litre = kit.waitFor(litres(QStringLiteral("1.00")));
        ROAD_VERIFY(kit, litre);
        ROAD_VERIFY(kit, kit.findAll(QStringLiteral("20:30")).size() == 2); // the user's clock
        kit.swipe(litre, -200);
        QVERIFY(kit.tap(QStringLiteral("🗑 ") + RoadKit::tr(QStringLiteral("common.delete"))));
        // The confirmation, its title and text centred.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("confirmText")));
        for (const char *name : {"confirmTitle", "confirmText"})
            QCOMPARE(kit.find(QLatin1String(name))->property("horizontalAlignment").toInt(), int(Qt::AlignHCenter));
        QVERIFY(kit.tap(QStringLiteral("confirmYes")));
        ROAD_VERIFY(kit, kit.waitGone(litres(QStringLiteral("1.00"))));
        ROAD_VERIFY(kit, kit.find(litres(QStringLiteral("0.25"))));

        QVERIFY(kit.tap(kit.window()->contentItem(), QPointF(195, 60))); // outside the sheet
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.25"))));
    }

    void stepsHistoryBars_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    // Each day's bar of the steps history fills from the start edge and its
    // count stands at the other end, clear of a fill that does not reach
    // it; so again when the history is opened a second time.
    void stepsHistoryBars()
    {
        QFETCH(QString, lang);
        const bool rtl = lang == QLatin1String("ar");
        QVERIFY(kit.startHome(RoadKit::scenario(QStringLiteral("vital-history.json")), lang));
        QVERIFY(openVitalTab());
        for (int round = 0; round < 2; ++round) {
            QVERIFY(kit.tap(scrollTo(QStringLiteral("stepsCount")))); // the card, away from its chips
            ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("dailyBreakdown")));
            QList<QQuickItem *> fills;
            ROAD_VERIFY(kit, kit.waitUntil([&] { return (fills = kit.findAll(QStringLiteral("stepsFill"))).size() >= 3; }));
            int partial = 0;
            for (QQuickItem *fill : fills) {
                QQuickItem *track = fill->parentItem();
                const QRectF f = fill->mapRectToScene(QRectF(0, 0, fill->width(), fill->height()));
                const QRectF t = track->mapRectToScene(QRectF(0, 0, track->width(), track->height()));
                QVERIFY2(rtl ? qAbs(f.right() - t.right()) < 1 : qAbs(f.left() - t.left()) < 1,
                         qPrintable(QStringLiteral("fill %1-%2, track %3-%4").arg(f.left()).arg(f.right()).arg(t.left()).arg(t.right())));
                if (f.width() < t.width() / 2) {
                    ++partial;
                    for (QQuickItem *child : track->childItems()) {
                        if (child == fill || !child->property("text").isValid()) continue;
                        const QRectF count = child->mapRectToScene(child->boundingRect());
                        QVERIFY2(!count.intersects(f), qPrintable(child->property("text").toString()));
                    }
                }
            }
            QVERIFY(partial > 0); // the scenario has days well below the goal
            QVERIFY(kit.tap(QStringLiteral("backButton")));
            ROAD_VERIFY(kit, kit.waitGone(QStringLiteral("dailyBreakdown")));
        }
    }

    void waterAndWeight()
    {
        ROAD_VERIFY(kit, openVitalHome());
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.00"))));

        // Half a litre as the sheet offers it, then a quick litre.
        QVERIFY(kit.tap(QStringLiteral("waterAdd")));
        QVERIFY(kit.tap(QStringLiteral("waterAddButton")));
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("0.50"))));
        QVERIFY(kit.tap(QStringLiteral("waterAdd")));
        QVERIFY(kit.tap(litres(QStringLiteral("1.00"))));
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("1.50"))));

        // 81.5 kg for today; the targets are left as they are.
        ROAD_VERIFY(kit, kit.tap(scrollTo(QStringLiteral("recordWeight"))));
        for (const char *key : {"8", "1", ".", "5"})
            QVERIFY(kit.tap(QStringLiteral("weightKey_") + QLatin1String(key)));
        QVERIFY(kit.tap(QStringLiteral("weightDone")));
        QVERIFY(kit.tap(RoadKit::tr(QStringLiteral("common.no"))));
        ROAD_VERIFY(kit, weightShown(QStringLiteral("81.5")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("steps.weightRecordedSuccess"))));

        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, openVitalTab());
        ROAD_VERIFY(kit, kit.waitFor(litres(QStringLiteral("1.50"))));
        ROAD_VERIFY(kit, scrollTo(QStringLiteral("currentWeight")));
        ROAD_VERIFY(kit, weightShown(QStringLiteral("81.5")));
        // The card around the Record button opens the weight history.
        QVERIFY(kit.tap(QStringLiteral("currentWeight")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("settings.weight_records"))));
    }

    // Steps added to the health store while home shows reach the card at
    // once, and stay after the app has been away and back.
    void stepsFollowTheStore()
    {
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("vital-steps.json"));
        ROAD_VERIFY(kit, kit.startHome(scenario) && openVitalTab());
        // Read where the user reads it: scrolled fully into view.
        const auto stepsShown = [&](const QString &count) {
            QQuickItem *shown = nullptr;
            return kit.waitUntil([&] { return (shown = kit.findAnywhere(QStringLiteral("stepsCount"))) != nullptr; })
                   && kit.scrollIntoView(shown)
                   && kit.waitUntil([&] { return shown->property("text").toString() == count; });
        };
        ROAD_VERIFY(kit, stepsShown(QStringLiteral("6,350")));

        // Another app writes a walk of 1,000 steps this evening.
        QJsonObject health = scenario.value(QStringLiteral("health")).toObject();
        QJsonArray steps = health.value(QStringLiteral("steps")).toArray();
        steps.append(QJsonObject{{QStringLiteral("start"), 0.8}, {QStringLiteral("end"), 0.82}, {QStringLiteral("count"), 1000}});
        health.insert(QStringLiteral("steps"), steps);
        QSaveFile file(QDir(kit.dataDir()).filePath(QStringLiteral("health.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(health).toJson());
        QVERIFY(file.commit());
        ROAD_VERIFY(kit, stepsShown(QStringLiteral("7,350")));

        kit.leaveAndReturn();
        ROAD_VERIFY(kit, stepsShown(QStringLiteral("7,350")));
    }

    // A health store made while the app runs is found: the first Connect
    // says there is none, the one after the store appeared connects, and the
    // card shows the day's steps, also after the app has been away and back.
    void healthStoreMadeWhileRunning()
    {
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("vital-steps.json"));
        QJsonObject health = scenario.take(QStringLiteral("health")).toObject();
        health.remove(QStringLiteral("permissions")); // the user is asked
        ROAD_VERIFY(kit, kit.startHome(scenario) && openVitalTab());

        QVERIFY(kit.tap(scrollTo(QStringLiteral("connectButton"))));
        ROAD_VERIFY(kit, toastShows(QStringLiteral("Health is not available on this device")));

        QSaveFile file(QDir(kit.dataDir()).filePath(QStringLiteral("health.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(health).toJson());
        QVERIFY(file.commit());
        QVERIFY(kit.tap(scrollTo(QStringLiteral("connectButton"))));
        ROAD_VERIFY(kit, toastShows(RoadKit::tr(QStringLiteral("steps.connectedSuccessDesc"))));
        const auto stepsShown = [&] {
            QQuickItem *shown = nullptr;
            return kit.waitUntil([&] { return (shown = kit.findAnywhere(QStringLiteral("stepsCount"))) != nullptr; })
                   && kit.scrollIntoView(shown)
                   && kit.waitUntil([&] { return shown->property("text").toString() == QLatin1String("6,350"); });
        };
        ROAD_VERIFY(kit, stepsShown());
        QVERIFY(!kit.find(QStringLiteral("connectCard")));

        kit.leaveAndReturn();
        ROAD_VERIFY(kit, stepsShown());
    }

    // 5 kg is recorded as typed, but no targets are made from it: the
    // toast that says so stays, not the one praising the record. A weight
    // the targets can be made from is praised as before.
    void implausibleWeightKeepsTargets()
    {
        QJsonObject scenario = RoadKit::scenario(QStringLiteral("home-day.json"));
        QJsonObject documents = scenario.value(QStringLiteral("documents")).toObject();
        QJsonObject profile = documents.value(QStringLiteral("users/$uid")).toObject();
        profile.insert(QStringLiteral("currentWeight"), 72.5);
        profile.insert(QStringLiteral("targetWeight"), 65.5);
        profile.insert(QStringLiteral("height"), 165.5);
        profile.insert(QStringLiteral("weightChangePerWeek"), -0.5);
        profile.insert(QStringLiteral("activityLevel"), QStringLiteral("1-2"));
        profile.insert(QStringLiteral("birthDate"), QJsonObject{{QStringLiteral("__timestamp"), QStringLiteral("1994-05-10T00:00:00")}});
        documents.insert(QStringLiteral("users/$uid"), profile);
        scenario.insert(QStringLiteral("documents"), documents);
        ROAD_VERIFY(kit, kit.startHome(scenario) && openVitalTab());

        QVERIFY(recordWeightAndRecalculate({QStringLiteral("5")}));
        ROAD_VERIFY(kit, weightShown(QStringLiteral("5.0")));
        ROAD_VERIFY(kit, toastShows(RoadKit::tr(QStringLiteral("user.recalculateMissingData"))));
        QVERIFY(!kit.find(RoadKit::tr(QStringLiteral("steps.weightRecordedSuccess"))));

        QVERIFY(recordWeightAndRecalculate({QStringLiteral("7"), QStringLiteral("1")}));
        ROAD_VERIFY(kit, weightShown(QStringLiteral("71.0")));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr(QStringLiteral("steps.weightRecordedSuccess"))));
    }
};

QTEST_MAIN(VitalRoad)
#include "test_road_vital.moc"

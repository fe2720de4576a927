#include "support/RoadKit.h"

#include "controllers/MealsController.h"
#include "facility/Registry.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

// Home as the app starts: the meal sections, from the first frame that shows
// any until the whole history is read, stand complete and in their order.
class HomeStartRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    // The meal types of the sections shown, top to bottom.
    static void collect(QQuickItem *item, QList<QPair<qreal, QString>> &out)
    {
        if (!item->isVisible()) return;
        if (item->property("labelKey").isValid() && item->property("mealType").isValid())
            out.append({item->mapToScene(QPointF()).y(), item->property("mealType").toString()});
        for (QQuickItem *child : item->childItems()) collect(child, out);
    }
    QString shownSections() const
    {
        QList<QPair<qreal, QString>> out;
        collect(kit.window()->contentItem(), out);
        std::sort(out.begin(), out.end());
        QStringList types;
        for (const auto &[y, type] : std::as_const(out)) types << type;
        return types.join(QLatin1Char(','));
    }

private slots:
    void cleanup() { kit.stop(); }

    void sectionsWholeFromTheFirstFrame_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void sectionsWholeFromTheFirstFrame()
    {
        QFETCH(QString, lang);
        const QString order = QStringLiteral("breakfast,lunch,dinner,snack");
        QStringList frames;
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("home-day.json")), lang));
        const auto c = connect(kit.window(), &QQuickWindow::frameSwapped, this, [&] {
            const QString shown = shownSections();
            if (!shown.isEmpty() && (frames.isEmpty() || frames.constLast() != shown)) frames << shown;
        });
        // Until the whole history (three older days) is in.
        ROAD_VERIFY(kit, kit.waitUntil([] {
            auto *meals = Registry::find<MealsController>();
            return meals && meals->allMeals().size() == 8;
        }, 20000));
        ROAD_VERIFY(kit, kit.waitUntil([&] { return !frames.isEmpty(); }));
        disconnect(c);
        QCOMPARE(frames, QStringList{order});
    }
};

QTEST_MAIN(HomeStartRoad)
#include "test_road_home_start.moc"

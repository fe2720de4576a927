// The analytics tab as a view against the local cloud: its figures, the
// period, touches on the calorie bars, and what follows writes made by
// another device while the tab is shown.

#include "support/LocalCloudFixture.h"
#include "support/Registered.h"

#include "AppRuntime.h"
#include "controllers/WeightLogController.h"
#include "app/kit/KitTestEnv.h"
#include "controllers/FitnessController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/ThemeController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "screens/analytics/AnalyticsScreenState.h"
#include "screens/analytics/CalorieTrendChartState.h"
#include "screens/analytics/MacroDistributionChartState.h"
#include "screens/analytics/WeightTrendChartState.h"
#include "services/HealthService.h"
#include "coordinators/MealInputHandler.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"

#include <QQmlComponent>
#include "facility/DataDir.h"
#include "facility/SyncWait.h"
#include "health/FileHealthSource.h"

#include <QQmlEngine>
#include <QSaveFile>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <memory>

namespace {
// The health file of the data folder, written when the test grants access.
class GrantableHealth : public HealthService {
public:
    GrantableHealth() : HealthService(std::make_shared<FileHealthSource>(DataDir::file(QStringLiteral("health.json")))) {}
    void grant()
    {
        QSaveFile file(DataDir::file(QStringLiteral("health.json")));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write the health file");
        file.write(R"({"status": "honest", "permissions": {"steps": "granted", "workouts": "granted",
                    "activeEnergy": "granted", "distance": "granted", "flightsClimbed": "granted",
                    "heartRate": "granted"}, "steps": [], "workouts": []})");
        file.commit();
        syncWait(init());
        syncWait(checkGranularPermissions());
    }
};
// A weighing `back` days before the test's today.
struct Weighing {
    int back;
    double weight;
    QTime at;
};
} // namespace
Q_DECLARE_METATYPE(Weighing)

class AnalyticsTest : public QObject {
    Q_OBJECT
    LocalCloudFixture f;
    std::unique_ptr<QQmlEngine> engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *screen = nullptr;
    GrantableHealth *health = nullptr;
    const QDateTime m_now{QDate(2026, 3, 14), QTime(20, 30), QTimeZone("Asia/Riyadh")};

    QDate day(int back) const { return m_now.date().addDays(-back); }
    void putMeal(const QString &id, int back, double calories, const QString &type = "lunch")
    {
        MealModel m;
        m.userId = f.uid;
        m.date = dayKey(day(back));
        m.mealType = type;
        m.name = id;
        m.calories = records::Num::real(calories);
        m.protein = records::Num::real(calories / 20);
        m.carbs = records::Num::real(calories / 10);
        m.fat = records::Num::real(calories / 40);
        m.quantity = records::Num::real(1.0);
        m.timestamp = QDateTime(day(back), QTime(13, 0), m_now.timeZone());
        f.put("meals/" + id, m.toFirestore());
    }
    void putWeight(const QString &id, int back, double weight, QTime at = QTime(7, 30))
    {
        WeightRecordModel r;
        r.userId = f.uid;
        r.date = dayKey(day(back));
        r.timestamp = QDateTime(day(back), at, m_now.timeZone());
        r.weight = weight;
        f.put("weight_records/" + id, r.toFirestore());
    }

    QQuickItem *find(const QString &name) { return KitTestEnv::find(window->contentItem(), name); }
    template <class T> T *figuresOf(const QString &chart)
    {
        QQuickItem *item = find(chart);
        return item ? qobject_cast<T *>(item->property("figures").value<QObject *>()) : nullptr;
    }
    AnalyticsScreenState *tab() { return screen->findChild<AnalyticsScreenState *>(); }

    // Every figure of the shown period against the same figures worked out
    // plainly from the logs: each day's weight found by walking the records
    // (the latest weighing of a day comes first), each day's meals summed.
    void compareWithPlainFigures(int days)
    {
        auto *weights = figuresOf<WeightTrendChartState>("weightChart");
        auto *calories = figuresOf<CalorieTrendChartState>("calorieChart");
        auto *macros = figuresOf<MacroDistributionChartState>("macroChart");
        QVERIFY(weights && calories && macros);
        // The sections out of view take the period once the switch is drawn.
        QTRY_VERIFY(weights->period() == days && macros->period() == days && calories->period() == days);
        const auto *log = Registry::find<WeightLogController>();
        const auto *meals = Registry::find<MealsController>();
        const QDate today = Clock::today();
        const QList<QDate> period = analytics::periodDays(today, days);

        const QList<analytics::WeightDataPoint> points = analytics::weightPoints(period, [log](const QString &key) {
            for (const WeightRecordModel &r : log->weightRecords())
                if (r.date == key) return r.weight;
            return 0.0;
        });
        QCOMPARE(weights->points().size(), points.size());
        for (int k = 0; k < points.size(); ++k) {
            QCOMPARE(weights->points().at(k).date, points.at(k).date);
            QCOMPARE(weights->points().at(k).weight, points.at(k).weight);
        }
        const analytics::WeightStats stats = analytics::weightStats(points);
        QCOMPARE(weights->stats().min, stats.min);
        QCOMPARE(weights->stats().max, stats.max);
        QCOMPARE(weights->stats().average, stats.average);
        QCOMPARE(weights->changeText(), analytics::signedChange(stats.change));
        QCOMPARE(weights->series().size(), points.size() > 1 ? 2 : 1);

        const auto mealsOf = [meals](const QString &key) { return meals->getMealsByDate(key); };
        QList<double> values;
        for (const analytics::CalorieDataPoint &p : analytics::caloriePoints(period, mealsOf)) values.append(p.calories);
        QCOMPARE(calories->values(), values);

        QList<MealModel> periodMeals;
        for (int i = 0; i < days; ++i) periodMeals += meals->getMealsByDate(dayKey(today.addDays(-i)));
        const analytics::MacroData macro = analytics::macroData(periodMeals, meals->getMacroDistribution(days));
        QCOMPARE(macros->data().avgCalories, macro.avgCalories);
        QCOMPARE(macros->data().avgProtein, macro.avgProtein);
        QCOMPARE(macros->shares(), (QList<double>{macro.proteinPercent, macro.carbsPercent, macro.fatPercent}));
        QCOMPARE(tab()->averageCaloriesText(), QString::number(meals->getAverageCalories(days)));
    }

    void showTab()
    {
        QQmlComponent component(engine.get(), QUrl("qrc:/Nalvo/screens/analytics/AnalyticsScreen.qml"));
        QObject *object = component.create();
        QVERIFY2(object, qPrintable(component.errorString()));
        screen = qobject_cast<QQuickItem *>(object);
        screen->setParent(window.get());
        screen->setParentItem(window->contentItem());
        screen->setSize(QSizeF(390, 844));
    }
    void leaveTab()
    {
        delete screen;
        screen = nullptr;
    }

private slots:
    void init()
    {
        f.openCloud();
        Clock::setZone(m_now.timeZone());
        Clock::setFixed(m_now);
        f.signUp();
        f.writeProfile(f.uid, {{"currentWeight", 70.0}, {"height", 170.0}, {"goal", "health"},
                               {"weightChangePerWeek", -0.5}});
        // Yesterday, a day of 0 calories, then a day; a gap; an older day.
        putMeal("y", 1, 500);
        putMeal("z", 2, 0);
        putMeal("t", 3, 801);
        putMeal("o", 5, 900);
        putWeight("w3", 3, 70.5);

        Registry::setCurrentPage(0);
        Registry::put(new ThemeController);
        Registry::put(new LanguageController);
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        const AppRuntime::UserControllers users = AppRuntime::registerUserControllers();
        auto *user = users.user;
        auto *meals = Registry::put(new MealsController);
        Registry::put(new SettingsController);
        Registry::put(new NavigationController);
        health = new GrantableHealth;
        Registry::put<HealthService>(health);
        registered::fitness(Registry::find<HealthService>());
        registered::mealInput();
        QTRY_VERIFY(user->hasProfile());
        QTRY_COMPARE(meals->allMeals().size(), 4);
        QTRY_COMPARE(users.weights->weightRecords().size(), 1);

        engine = std::make_unique<QQmlEngine>();
        AppRuntime::prepareEngine(engine.get());
        window = std::make_unique<QQuickWindow>();
        window->resize(390, 844);
        showTab();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup()
    {
        leaveTab();
        window.reset();
        engine.reset();
        Navigator::resetForTests();
        f.closeCloud();
    }

    // Another device logs a meal for today and a weight while the tab is
    // shown: the average, the streak, the bars and the weight line follow.
    void followsWritesOfAnotherDevice()
    {
        AnalyticsScreenState *state = tab();
        // (500 + 801 + 900) / 3 = 733.67, rounded as the daily average box
        // rounds it; the day of 0 calories does not count in the average but
        // keeps the streak from yesterday unbroken.
        QCOMPARE(state->averageCaloriesText(), QString("734"));
        QCOMPARE(state->streakText(), QString("3"));
        QCOMPARE(state->weightText(), QString("70.0"));
        auto *weights = figuresOf<WeightTrendChartState>("weightChart");
        QVERIFY(weights);
        QCOMPARE(weights->points().size(), 1);
        QCOMPARE(weights->changeTone(), QString("textSecondary"));
        // A lone weighed day stands in the middle of a range one step either side.
        QCOMPARE(weights->xMin(), -1.0);
        QCOMPARE(weights->xMax(), 1.0);
        QCOMPARE(weights->yMin(), 69.5);
        QCOMPARE(weights->yMax(), 71.5);
        QCOMPARE(weights->gridStep(), 1.0);
        QVERIFY(weights->series().size() == 1); // no trend through one point

        putMeal("today", 0, 700);
        // Two weighings today: the later one is the day's weight.
        putWeight("w0a", 0, 69.9, QTime(7, 0));
        putWeight("w0b", 0, 69.8, QTime(8, 0));
        f.writeProfile(f.uid, {{"currentWeight", 69.8}, {"height", 170.0}, {"goal", "health"},
                               {"weightChangePerWeek", -0.5}});
        QTRY_COMPARE(state->averageCaloriesText(), QString("725"));
        QTRY_COMPARE(state->streakText(), QString("4"));
        QTRY_COMPARE(state->weightText(), QString("69.8"));
        QTRY_COMPARE(weights->points().size(), 2);
        QCOMPARE(weights->points().last().weight, 69.8);
        QCOMPARE(weights->changeText(), QString("-0.7"));
        QCOMPARE(weights->changeTone(), QString("success")); // losing, as the profile plans
        QCOMPARE(weights->xMin(), 0.0);
        QCOMPARE(weights->series().size(), 2); // the trend under the line
        auto *calories = figuresOf<CalorieTrendChartState>("calorieChart");
        QCOMPARE(calories->values().last(), 700.0);
    }

    // A touch on a bar widens it and shows its calories and date; a touch
    // beside every bar clears it.
    void touchingTheBars()
    {
        auto *calories = figuresOf<CalorieTrendChartState>("calorieChart");
        QQuickItem *plot = find("barPlot");
        QVERIFY(calories && plot);
        QTRY_VERIFY(plot->width() > 0);
        // Seven equal slots; yesterday is the sixth.
        const double slot = plot->width() / 7;
        const QPoint onYesterday = plot->mapToScene(QPointF(slot * 5.5, plot->height() - 4)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, onYesterday);
        QTRY_COMPARE(calories->touchedIndex(), 5);
        QCOMPARE(calories->tooltipText(5), QString("500 calories\n13/03/2026"));
        QQuickItem *tooltip = find("barTooltip");
        QTRY_VERIFY(tooltip->isVisible());
        const QPoint between = plot->mapToScene(QPointF(slot * 5, plot->height() - 4)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, between);
        QTRY_COMPARE(calories->touchedIndex(), -1);
        QTRY_VERIFY(!tooltip->isVisible());
    }

    // Figures kept per period and days found through the weight log's index
    // read the same as worked out afresh: on every switch there and back,
    // after another device writes (the kept figures are dropped) and on the
    // next day (the periods end a day later).
    void keptFiguresMatchThePlainComputation_data()
    {
        QTest::addColumn<QList<Weighing>>("weighings");
        const QTime morning(7, 0), evening(21, 0);
        QTest::newRow("one weighing") << QList<Weighing>{};
        // The evening's is the day's weight whichever was written first.
        QTest::newRow("two on one day") << QList<Weighing>{{1, 70.2, evening}, {1, 70.9, morning}};
        // The first and last day of each period, and the days just before them.
        QTest::newRow("period edges") << QList<Weighing>{{0, 69.5, morning}, {2, 69.9, morning}, {3, 70.1, evening},
                                                         {6, 70.4, morning}, {7, 70.6, morning}, {13, 71.2, morning},
                                                         {14, 71.5, morning}};
        QTest::newRow("gaps") << QList<Weighing>{{9, 72.0, morning}, {12, 71.0, evening}};
    }
    void keptFiguresMatchThePlainComputation()
    {
        QFETCH(QList<Weighing>, weighings);
        const auto *log = Registry::find<WeightLogController>();
        for (int i = 0; i < weighings.size(); ++i)
            putWeight(QString("k%1").arg(i), weighings[i].back, weighings[i].weight, weighings[i].at);
        QTRY_COMPARE(log->weightRecords().size(), 1 + weighings.size());

        const QList<int> periods{3, 7, 14, 7, 3, 14};
        const auto walk = [&] {
            for (int days : periods) {
                tab()->setPeriod(days);
                compareWithPlainFigures(days);
                if (QTest::currentTestFailed()) return;
            }
        };
        walk();
        if (QTest::currentTestFailed()) return;

        // Another device weighs in on a day without a weight and logs a meal
        // on a day of the 14 only.
        putWeight("late", 4, 68.8, QTime(21, 0));
        putMeal("late", 10, 650);
        QTRY_COMPARE(log->weightRecords().size(), 2 + weighings.size());
        QTRY_COMPARE(Registry::find<MealsController>()->allMeals().size(), 5);
        walk();
        if (QTest::currentTestFailed()) return;

        Clock::setFixed(m_now.addDays(1));
        walk();
    }

    // Wherever the page is scrolled, a switch leaves no chart in view on the
    // old period: those in view, and those above it (whose new height would
    // move what is shown), take it at once; those below it by the time the
    // frame that shows the switch is drawn.
    void chartsInViewFollowAtOnce_data()
    {
        QTest::addColumn<double>("scrolled");
        QTest::newRow("top") << 0.0;
        QTest::newRow("middle") << 0.5;
        QTest::newRow("end") << 1.0;
    }
    void chartsInViewFollowAtOnce()
    {
        QFETCH(double, scrolled);
        QQuickItem *scroll = screen->findChild<QQuickItem *>("analyticsScroll");
        QTRY_VERIFY(scroll->property("contentHeight").toDouble() > scroll->height());
        scroll->setProperty("contentY", scrolled * (scroll->property("contentHeight").toDouble() - scroll->height()));
        const auto periodOf = [this](const char *chart) {
            return find(chart)->property("figures").value<QObject *>()->property("period").toInt();
        };
        const auto belowView = [this](const char *chart) {
            QQuickItem *item = find(chart);
            return item->mapToScene(QPointF(0, 0)).y() >= window->height();
        };
        for (int days : {14, 3, 7}) {
            tab()->setPeriod(days);
            int shown = 0;
            for (const char *chart : {"calorieChart", "weightChart", "macroChart"}) {
                if (belowView(chart)) continue;
                ++shown;
                QCOMPARE(periodOf(chart), days);
            }
            QVERIFY(shown > 0);
            QTRY_VERIFY(periodOf("calorieChart") == days && periodOf("weightChart") == days &&
                        periodOf("macroChart") == days);
        }
    }

    // The period switches every section; a new visit starts at 7 days.
    void periodSwitchesAndResetsOnReturn()
    {
        tab()->setPeriod(14);
        auto *calories = figuresOf<CalorieTrendChartState>("calorieChart");
        QTRY_COMPARE(calories->values().size(), 14);
        // Labels under even indices only: today (13) has none.
        const QVariantList labels = calories->xLabels();
        QCOMPARE(labels.size(), 7);
        QCOMPARE(labels.last().toMap().value("index").toInt(), 12);
        QCOMPARE(tab()->currentLabel(), QString("Last 14 days"));
        leaveTab();
        showTab();
        QCOMPARE(tab()->period(), 7);
        QTRY_COMPARE(figuresOf<CalorieTrendChartState>("calorieChart")->values().size(), 7);
    }

    // Without a weighed day the weight section invites a weight: its button
    // opens the weight sheet, not the weight records the card leads to
    // from anywhere else.
    void logWeightFromTheEmptyWeightChart()
    {
        tab()->setPeriod(3); // the only weight is 3 days old
        QQuickItem *button = find("logWeightButton");
        QTRY_VERIFY(button && button->isVisible());
        QQuickItem *scroll = screen->findChild<QQuickItem *>("analyticsScroll");
        scroll->setProperty("contentY", button->mapToItem(scroll->property("contentItem").value<QQuickItem *>(), {0, 0}).y() - 300);
        QTest::qWait(50);
        const QPoint centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2)).toPoint();
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(Navigator::instance()->depth(), 1);
        const QModelIndex top = Navigator::instance()->index(Navigator::instance()->rowCount() - 1);
        QCOMPARE(top.data(Navigator::KindRole).toInt(), int(Navigator::Sheet));
        Navigator::instance()->popToHome();
        QTRY_COMPARE(Navigator::instance()->depth(), 0);

        // Beside the content, the section leads to the weight records.
        QQuickItem *section = find("weightSection");
        QTest::mouseClick(window.get(), Qt::LeftButton, {}, section->mapToScene(QPointF(section->width() / 2, 40)).toPoint());
        QTRY_COMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(Navigator::instance()->index(0).data(Navigator::NameRole).toString(), QString("weight-records"));
    }

    // The steps section shows only while health data is available.
    void stepsSectionWithHealthData()
    {
        QQuickItem *steps = find("stepsSection");
        QVERIFY(steps);
        QVERIFY(!steps->isVisible());
        health->grant();
        QTRY_VERIFY(steps->isVisible());
        QCOMPARE(tab()->stepsLabels().size(), 7);
        QCOMPARE(tab()->stepsTop(), 12000.0); // no steps read yet: 20 % over the goal
    }
};

QTEST_MAIN(AnalyticsTest)
#include "test_analytics.moc"

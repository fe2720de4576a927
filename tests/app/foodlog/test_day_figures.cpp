// One day's figures as every reader shows them: home's card and macro cards,
// the coach's starters and its chat reply, the nutrition tab's header and
// fits-now line, the analytics tab's hero and daily average, and the widget
// feed. All round the same unrounded totals once, so they say one number.

#include "AppRuntime.h"
#include "FoodlogFixture.h"

#include "backend/ChatRoute.h"
#include "backend/MealFigures.h"
#include "controllers/UserController.h"
#include "coordinators/WidgetSync.h"
#include "http/Http.h"
#include "screens/analytics/AnalyticsScreenState.h"
#include "screens/analytics/MacroDistributionChartState.h"
#include "screens/coach/CoachHomeScreenState.h"
#include "screens/home/HomeScreenState.h"
#include "screens/suggestions/MealSuggestionScreenState.h"

#include <QJsonDocument>
#include <QJsonObject>

class DayFiguresTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    MealsController *meals = nullptr;
    AppRuntime::UserControllers users{};
    const QDateTime m_now{QDate(2026, 3, 1), QTime(19, 0), QTimeZone("Asia/Riyadh")};

    // A meal of `kcal` a serving, eaten `quantity` times; grams a tenth of it.
    void putMeal(const QString &id, const QDate &day, double kcal, double quantity)
    {
        QVariantMap m = FoodlogFixture::meal(f.uid, dayKey(day), "lunch", kcal, QDateTime(day, QTime(12, 0), Clock::zone()),
                                             quantity);
        m.insert("protein", kcal / 10);
        m.insert("status", "completed");
        f.put("meals/" + id, m);
    }

    // The coach's answer to "how am I doing", as it stores it.
    QString coachReply()
    {
        ChatResponder::of(*f.backend)->deltaGapMs = 0;
        const QString thread = f.uid + "_figures";
        http::Options options;
        options.headers = {{QByteArrayLiteral("Authorization"), ("Bearer " + QCoro::waitFor(f.auth->getIdToken())).toUtf8()}};
        const QJsonObject body{{"threadId", thread}, {"message", "how am I doing"}, {"assistantId", 1}, {"language", "en"}};
        auto stream = http::StreamedReply::post(QUrl(f.backend->baseUrl().toString() + "/chat"),
                                                QJsonDocument(body).toJson(QJsonDocument::Compact), options);
        const QByteArray events = QCoro::waitFor(stream->readAll());
        if (!events.contains("event: done")) return QString::fromUtf8(events);
        const cloud::QuerySnapshot replies = QCoro::waitFor(
            f.db->collection("messages").whereEqualTo("threadId", thread).whereEqualTo("role", "model").get());
        return replies.empty() ? QString() : replies.docs().first().get("text").toString();
    }

private slots:
    void init()
    {
        Clock::setZone(m_now.timeZone());
        Clock::setFixed(m_now);
        meals = f.openWithBackend([](BackendServer &server) { addChatRoutes(server); });
        f.writeProfile(f.uid, {{"dailyCalories", 2000}, {"dailyProtein", 150}, {"dailyCarbs", 200}, {"dailyFat", 65}});
        users = AppRuntime::registerUserControllers();
        QTRY_VERIFY(users.user->hasProfile());
    }
    void cleanup()
    {
        WidgetSync::resetForTests();
        meals = nullptr;
        f.closeWithBackend();
        Clock::reset();
    }

    // Today's four meals add up to 1445.5 kcal and 144.55 g of protein, and
    // yesterday's to 1000.4 kcal. Added in one order the calories come to
    // 1445.4999999999998, in the other to 1445.5.
    void everyReaderSaysOneNumber()
    {
        const QDate today = m_now.date();
        putMeal("a", today, 359.4, 1.0);
        putMeal("b", today, 142.6, 2.5);
        putMeal("c", today, 114.6, 3.0);
        putMeal("d", today, 128.6, 3.0);
        putMeal("y", today.addDays(-1), 1000.4, 1.0);
        QTRY_COMPARE(meals->allMeals().size(), 5);
        const double eaten = meals->getTotalDailyCalories(dayKey(today));
        QVERIFY(qAbs(eaten - 1445.5) < 1e-9);

        // Home: 1446 eaten and 554 left of 2000; 145 g of protein, 5 g left of 150.
        HomeScreenState home;
        home.setUser(users.user);
        home.setMeals(meals);
        QCOMPARE(home.eaten(), 1446);
        QCOMPARE(home.remaining(), 554);
        QCOMPARE(home.macroCards().first().eaten, qint64(145));
        QCOMPARE(home.macroCards().first().remaining, qint64(5));

        // The coach: its starter and its reply.
        const QList<ConversationStarter> starters = buildCoachStarters(users.user, meals);
        QCOMPARE(starters.first().params.value("count").toInt(), 554);
        const QString reply = coachReply();
        QVERIFY2(reply.contains("- **Calories:** 1446 of 2000 kcal (72 %), 554 kcal left\n"), qPrintable(reply));
        QVERIFY2(reply.contains("- **Protein:** 145 of 150 g\n"), qPrintable(reply));

        // The nutrition tab: its header and its fits-now line.
        MealSuggestionScreenState suggestions;
        suggestions.setUser(users.user);
        suggestions.setMeals(meals);
        QCOMPARE(suggestions.remainingCalories(), 554);
        QCOMPARE(suggestions.macros().first().toMap().value("remaining").toInt(), 5);
        RecipeModel light;
        light.nutrition.calories = 400;
        const MealSuggestionScreenState::FitsNow fits = MealSuggestionScreenState::_fitsNow(
            {light}, MealSuggestionScreenState::goalsOf(users.user), {eaten, meals->getTotalDailyProtein(dayKey(today))});
        QCOMPARE(fits.kind, MealSuggestionScreenState::FitsKind::Carousel);
        QCOMPARE(fits.kcal, 554);

        // Analytics over three days: (1445.5 + 1000.4) / 2 = 1222.95, in the
        // hero and in the daily average box alike.
        AnalyticsScreenState analytics;
        analytics.setUser(users.user);
        analytics.setMeals(meals);
        analytics.setPeriod(3);
        QCOMPARE(analytics.averageCaloriesText(), QString("1223"));
        MacroDistributionChartState macros;
        macros.setMeals(meals);
        macros.setPeriod(3);
        QCOMPARE(macros.averages().last().toMap().value("value").toString(), QString("1223"));

        // The widget feed: the widget says goal - consumed.
        WidgetSync::use({meals, users.user});
        const std::optional<QVariantMap> snapshot = WidgetSync::_buildSnapshot(dayKey(today), users.user->userModel());
        QVERIFY(snapshot);
        QCOMPARE(snapshot->value("caloriesConsumed").toLongLong(), 1446);
        QCOMPARE(snapshot->value("calorieGoal").toLongLong() - snapshot->value("caloriesConsumed").toLongLong(), 554);
        QCOMPARE(snapshot->value("protein").toLongLong(), 145);
    }

    // The shown figure of a sum does not depend on the order it was added in,
    // and what is left is the shown budget less the shown eaten figure.
    void roundingOnce_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<qint64>("whole");
        QTest::addColumn<qint64>("leftOf2000");
        QTest::newRow("a half") << 1445.5 << qint64(1446) << qint64(554);
        QTest::newRow("a half, added the other way") << 359.4 + 142.6 * 2.5 + 114.6 * 3 + 128.6 * 3 << qint64(1446)
                                                     << qint64(554);
        QTest::newRow("below a half") << 1445.4 << qint64(1445) << qint64(555);
        QTest::newRow("over, a half") << 2100.5 << qint64(2101) << qint64(-101);
        QTest::newRow("negative half") << -0.5 << qint64(-1) << qint64(2001);
        QTest::newRow("not finite") << qQNaN() << qint64(0) << qint64(2000);
    }
    void roundingOnce()
    {
        QFETCH(double, value);
        QTEST(mealfigures::whole(value), "whole");
        QTEST(mealfigures::left(2000, value), "leftOf2000");
    }
};

QTEST_MAIN(DayFiguresTest)
#include "test_day_figures.moc"

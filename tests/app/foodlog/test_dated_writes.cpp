// A document whose day or time stamp is not valid is refused with an error
// and nothing is stored: written, it would be passed over by every reader.
// The same writers store a valid one.

#include "FoodlogFixture.h"

#include "controllers/ActivityLogController.h"
#include "controllers/WeightLogController.h"
#include "models/HealthRecords.h"
#include "models/UserModel.h"
#include "services/HealthService.h"
#include "services/ProfileDocument.h"

#include <QCoroTimer>

#include <chrono>


// Each data row runs one writer through errorCode with a chosen day and moment, then compares the
// size of that writer's collection before and after. Refused rows must both report the error code
// and leave the count unchanged.
class DatedWritesTest : public QObject {
    Q_OBJECT
    FoodlogFixture f;
    // Set by init from startMeals, so each row gets the controller that the meal and water writers
    // call.
    MealsController *meals = nullptr;

    // 12:00 on 2026-03-01 in Asia/Riyadh, the same zone as the fixed clock. It falls on the
    // "2026-03-01" day key used by the valid rows, so the day and the moment agree.
    static QDateTime noon() { return QDateTime(QDate(2026, 3, 1), QTime(12, 0), QTimeZone("Asia/Riyadh")); }

    int stored(const QString &collection)
    {
        // Counts every document in the collection with one read. Rows compare against an earlier
        // count rather than a fixed number, so documents already in the store do not matter.
        return QCoro::waitFor(f.db->collection(collection).get()).size();
    }

    MealModel meal(const QString &date, const QDateTime &at)
    {
        // Only the user, day and moment come from the row; type, name and 600 kcal stay the same
        // in every meal row.
        MealModel m = dated<MealModel>(date, at);
        m.mealType = QStringLiteral("lunch");
        m.name = QStringLiteral("Kabsa");
        m.calories = records::Num::real(600);
        return m;
    }

    // A record of the user's, on that day at that moment.
    template <typename Record>
    Record dated(const QString &date, const QDateTime &at) const
    {
        // The Record type must have userId, date and timestamp members, the fields shared by meal,
        // weight, activity and steps records; all other fields keep their defaults.
        Record r;
        r.userId = f.uid;
        r.date = date;
        r.timestamp = at;
        return r;
    }

    // One write of each writer, with the day and the moment given. The
    // writers that stamp with the clock's now get a clock whose zone is not
    // valid for "no moment".
    using Write = QCoro::Task<void> (*)(DatedWritesTest *, QString, QDateTime);
    static void clockAt(const QDateTime &at)
    {
        // A valid moment leaves the Riyadh zone set by init. An invalid zone stays in place until
        // the next row's init sets Riyadh again.
        if (!at.isValid()) Clock::setZone(QTimeZone("Nowhere/Land"));
    }
    // QCoro::waitFor never returns from a task that throws, so the error is
    // caught here and its code returned; the write starts on a later turn.
    static QCoro::Task<QString> errorCode(Write write, DatedWritesTest *t, QString date, QDateTime at)
    {
        co_await QCoro::sleepFor(std::chrono::milliseconds(1));
        try {
            auto writing = write(t, date, at);
            co_await writing;
        } catch (const cloud::Error &e) {
            // Only the code is kept; the test compares it to "invalid-argument".
            co_return e.code();
        }
        // An empty code means the write finished without throwing, which is what the storing rows
        // expect.
        co_return QString();
    }
    static QCoro::Task<void> addMeal(DatedWritesTest *t, QString date, QDateTime at)
    {
        auto adding = t->meals->addMeal(t->meal(date, at));
        co_await adding;
    }
    static QCoro::Task<void> addMeals(DatedWritesTest *t, QString date, QDateTime at)
    {
        // One bad meal of two: the batch writes neither.
        auto adding = t->meals->addMeals({t->meal(QStringLiteral("2026-03-01"), noon()), t->meal(date, at)});
        // The first meal is valid at noon on 2026-03-01, so an unchanged count on a refused row
        // shows that the good meal was held back as well.
        co_await adding;
    }
    static QCoro::Task<void> addWater(DatedWritesTest *t, QString date, QDateTime at)
    {
        // These writers take no moment, so the row's moment reaches them only through the clock's
        // zone.
        clockAt(at);
        auto adding = t->meals->addWater(250, date);
        co_await adding;
    }
    static QCoro::Task<void> addWaterOnce(DatedWritesTest *t, QString date, QDateTime at)
    {
        clockAt(at);
        auto adding = t->meals->addWaterOnce(250, date, QStringLiteral("widget_1"));
        co_await adding;
    }
    static QCoro::Task<void> addWeight(DatedWritesTest *t, QString date, QDateTime at)
    {
        // A local controller; the coroutine frame keeps it alive until the awaited write ends.
        WeightLogController weights;
        WeightRecordModel record = t->dated<WeightRecordModel>(date, at);
        // Weight and unit are the same in every row, so only the day or moment can decide a
        // refusal.
        record.weight = 70;
        record.unit = QStringLiteral("kg");
        auto adding = weights.addWeightRecord(record);
        co_await adding;
    }
    static QCoro::Task<void> addActivity(DatedWritesTest *t, QString date, QDateTime at)
    {
        ActivityLogController activities;
        ActivityModel a = t->dated<ActivityModel>(date, at);
        a.name = QStringLiteral("Walking");
        a.activityType = QStringLiteral("walking");
        a.duration = 30;
        a.caloriesBurned = 120;
        auto adding = activities.addFitnessActivity(a);
        co_await adding;
    }
    static QCoro::Task<void> saveSteps(DatedWritesTest *t, QString date, QDateTime at)
    {
        HealthService health;
        StepsModel steps = t->dated<StepsModel>(date, at);
        steps.steps = 4200;
        steps.source = QStringLiteral("apple_health");
        auto saving = health.saveStepsToFirestore(steps);
        co_await saving;
    }
    // The day parameter is unnamed because a profile has no day field; only createdAt is varied.
    static QCoro::Task<void> createProfile(DatedWritesTest *t, QString, QDateTime at)
    {
        UserModel model;
        model.userId = t->f.uid;
        model.authProvider = QStringLiteral("firebase");
        model.createdAt = at;
        auto creating = ProfileDocument::createProfileIfAbsent(model, false);
        co_await creating;
    }

private slots:
    void init()
    {
        // Each row opens the fixture again, pins the clock and signs up, so no state carries over
        // from the row before.
        f.open();
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(noon());
        // Records built by dated take this uid, so they belong to the signed-in user.
        f.uid = f.signUp("sara@example.com");
        meals = f.startMeals();
    }
    // The zone is not reset here; init sets it at the start of the next row.
    void cleanup() { f.close(); }

    void refusedUnlessDated_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<bool>("stores");
        // A default-constructed QDateTime is invalid; it is the "no time stamp" moment.
        const QDateTime good = noon(), none;
        const QString day = QStringLiteral("2026-03-01");
        struct Writer { const char *name; const char *collection; bool dated; };
        // dated is false only for the profile, which gets no day rows because its writer ignores
        // the day.
        const Writer writers[] = {
            {"meal", "meals", true},          {"meals", "meals", true},
            {"water", "water", true},         {"widget water", "water", true},
            {"weight", "weight_records", true}, {"activity", "fitness_activities", true},
            {"steps", "steps", true},         {"profile", "users", false},
        };
        // Four rows for each dated writer and two for the profile: 7 × 4 + 2 = 30 rows.
        for (const Writer &w : writers) {
            const QString name = QString::fromLatin1(w.name), collection = QString::fromLatin1(w.collection);
            QTest::addRow("%s: valid", w.name) << name << collection << day << good << true;
            QTest::addRow("%s: no time stamp", w.name) << name << collection << day << none << false;
            if (!w.dated) continue;
            QTest::addRow("%s: empty day", w.name) << name << collection << QString() << good << false;
            // February 2026 has 28 days, so this key names a date that does not exist.
            QTest::addRow("%s: no such day", w.name) << name << collection << QStringLiteral("2026-02-30") << good << false;
        }
    }
    void refusedUnlessDated()
    {
        QFETCH(QString, writer);
        const QHash<QString, Write> writes{
            {"meal", &addMeal},     {"meals", &addMeals},       {"water", &addWater}, {"widget water", &addWaterOnce},
            {"weight", &addWeight}, {"activity", &addActivity}, {"steps", &saveSteps},
            {"profile", &createProfile},
        };
        // An unknown writer name yields a null pointer, and QVERIFY stops the row before the
        // pointer is called.
        const Write write = writes.value(writer);
        QVERIFY(write);
        QFETCH(QString, collection);
        QFETCH(QString, date);
        QFETCH(QDateTime, at);
        QFETCH(bool, stores);
        const int before = stored(collection);
        // errorCode never throws, so waitFor always returns here with either an empty code or an
        // error code.
        const QString code = QCoro::waitFor(errorCode(write, this, date, at));
        if (stores) {
            QCOMPARE(code, QString());
            // This checks for growth, not growth by one, because the batch writer stores two
            // meals.
            QVERIFY(stored(collection) > before);
        } else {
            QCOMPARE(code, QStringLiteral("invalid-argument"));
            QCOMPARE(stored(collection), before);
        }
    }
};

QTEST_MAIN(DatedWritesTest)
#include "test_dated_writes.moc"

// A logged lift's detail screen: steppers and their bounds, adding and
// removing sets, Cancel, and saving or deleting against the local cloud.

#include "GymFixture.h"
#include "support/Registered.h"

#include "controllers/FitnessController.h"
#include "controllers/SettingsController.h"
#include "facility/Navigator.h"
#include "health/FileHealthSource.h"
#include "screens/fitness/ExerciseSessionDetailScreenState.h"
#include "services/HealthService.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
// Tests the logged-lift detail screen state: each test opens it on an ExerciseSession with an
// opening calorie figure, enters editing with startEdit, then steps, adds, removes, cancels, saves
// or deletes and checks the sets, row model, calories, toasts and navigator. Every test first
// calls wire, which hands the screen the fixture's plans and sessions controllers and a fitness
// controller that init builds over a HealthService, after opening the fixture with a male 80 kg
// profile. Sessions built by session exist only in memory; tests that save or delete use stored,
// which writes the document and waits for the sessions controller to list it.
QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }
QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }

// The id is always "s1" and the slug doubles as the name; each pair becomes a WorkoutSet of reps
// and weight with its other two fields left default.
ExerciseSession session(const QString &slug, const QList<QPair<int, double>> &sets)
{
    ExerciseSession s;
    s.id = "s1";
    s.exerciseSlug = slug;
    s.exerciseName = slug;
    for (const auto &[reps, weight] : sets) s.sets.append(WorkoutSet{reps, weight, {}, {}});
    return s;
}

// Builds the SetData list in the shape the screen's sets() returns, so data rows and results
// compare directly.
QList<SetData> sets(const QList<QPair<int, double>> &list)
{
    QList<SetData> out;
    for (const auto &[reps, weight] : list) out.append({reps, weight});
    return out;
}
} // namespace

class LiftDetailTest : public QObject {
    Q_OBJECT
    GymFixture m_f;
    // Rebuilt in init for each test and cleared in cleanup, before the fixture closes.
    FitnessController *m_fitness = nullptr;

    // A stored older session "s1" of the user, as the training tab hands it on.
    ExerciseSession stored(const QString &slug, const QList<QPair<int, double>> &list)
    {
        QVariantList setMaps;
        for (const auto &[reps, weight] : list) setMaps.append(QVariantMap{{"reps", reps}, {"weight", weight}});
        m_f.put("exercise_sessions/s1", {{"uid", m_f.uid}, {"exercise_slug", slug}, {"exercise_name", slug},
                                         {"is_completed", true}, {"created_at", Clock::nowMs()}, {"sets", setMaps},
                                         {"plan_id", "p"}, {"phase_number", 1}, {"day_of_week", 2}, {"workout_title", "A"}});
        // The controller learns of the write asynchronously; if the wait times out, value(0)
        // yields a default-constructed session.
        QTest::qWaitFor([this] { return m_f.sessions->sessions().size() == 1; });
        return m_f.sessions->sessions().value(0);
    }

    // The fitness and sessions controllers are set by property name through the meta-object
    // system, the plans controller through its setter.
    void wire(ExerciseSessionDetailScreenState &s)
    {
        s.setPlans(m_f.plans);
        s.setProperty("fitness", QVariant::fromValue(m_fitness));
        s.setProperty("sessions", QVariant::fromValue(m_f.sessions));
    }
    // Reads each row's key rather than its content, so a test can tell which rows survived an
    // edit, not only how many.
    static QStringList keysOf(const SessionSetsModel *rows)
    {
        QStringList out;
        for (int i = 0; i < rows->rowCount(); ++i) out << rows->data(rows->index(i), SessionSetsModel::KeyRole).toString();
        return out;
    }

private slots:
    void init()
    {
        m_f.open({{"gender", "male"}, {"currentWeight", 80.0}});
        Registry::put(new HealthService(std::make_shared<FileHealthSource>(QString())));
        m_fitness = registered::fitness(Registry::find<HealthService>());
        // Waits until the profile's weight has reached the user model before any test runs.
        QTRY_VERIFY(m_f.user->userModel()->currentWeight);
    }
    void cleanup()
    {
        m_fitness = nullptr;
        m_f.close();
    }

    void steppers_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<int>("reps");
        QTest::addColumn<double>("weight");
        QTest::addColumn<QString>("step"); // reps, time or weight
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("repsAfter");
        QTest::addColumn<double>("weightAfter");
        // Worked bounds: reps stay within 0 to 999; weight steps by 2.5 (20 to 22.5), stops at
        // 1000 and falls from 1 to 0 rather than below; time steps by 5 (30 to 35) and falls from
        // 3 to 0.
        QTest::newRow("reps at 999, plus") << "barbell_bench_press" << 999 << 20.0 << "reps" << 1 << 999 << 20.0;
        QTest::newRow("reps at 0, minus") << "barbell_bench_press" << 0 << 20.0 << "reps" << -1 << 0 << 20.0;
        QTest::newRow("reps plus") << "barbell_bench_press" << 10 << 20.0 << "reps" << 1 << 11 << 20.0;
        QTest::newRow("weight at 1000, plus") << "barbell_bench_press" << 10 << 1000.0 << "weight" << 1 << 10 << 1000.0;
        QTest::newRow("weight at 1, minus") << "barbell_bench_press" << 10 << 1.0 << "weight" << -1 << 10 << 0.0;
        QTest::newRow("weight plus") << "barbell_bench_press" << 10 << 20.0 << "weight" << 1 << 10 << 22.5;
        QTest::newRow("time plus") << "plank" << 30 << 0.0 << "time" << 1 << 35 << 0.0;
        QTest::newRow("time at 3, minus") << "plank" << 3 << 0.0 << "time" << -1 << 0 << 0.0;
    }
    // Each stepper moves by its step within its bounds, and the calories
    // follow the edit.
    void steppers()
    {
        QFETCH(QString, slug);
        QFETCH(int, reps);
        QFETCH(double, weight);
        QFETCH(QString, step);
        QFETCH(int, direction);
        ExerciseSessionDetailScreenState s;
        wire(s);
        // The second set (10, 40) is a control: a step on index 0 must leave it unchanged; the
        // opening calories of 1 must be replaced by a recomputed figure.
        s.open(session(slug, {{reps, weight}, {10, 40.0}}), 1);
        s.startEdit();
        if (step == "reps") s.stepReps(0, direction);
        else if (step == "time") s.stepTime(0, direction);
        else s.stepWeight(0, direction);
        QTEST(s.sets().at(0).reps, "repsAfter");
        QTEST(s.sets().at(0).weight, "weightAfter");
        QCOMPARE(s.sets().at(1), (SetData{10, 40.0}));
        ExerciseSession edited = session(slug, {{s.sets().at(0).reps, s.sets().at(0).weight}, {10, 40.0}});
        // The expected calories come from the same fitness controller applied to a session holding
        // the edited sets.
        QCOMPARE(s.currentCalories(), m_fitness->calculateSessionCalories(edited));
        // An index past the last set is ignored.
        s.stepReps(5, 1); // no such set
        QCOMPARE(s.setCount(), 2);
    }

    void addSet_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<QList<SetData>>("before");
        QTest::addColumn<QList<SetData>>("after");
        // An empty lift starts at 10 reps and 0 kg, a timed one at 30 in the reps field, and an
        // unknown slug falls back to the repetition default.
        QTest::newRow("none, reps") << "barbell_bench_press" << QList<SetData>() << sets({{10, 0}});
        QTest::newRow("none, timed") << "plank" << QList<SetData>() << sets({{30, 0}});
        QTest::newRow("copies the last") << "barbell_bench_press" << sets({{5, 60}, {8, 50}}) << sets({{5, 60}, {8, 50}, {8, 50}});
        QTest::newRow("unknown exercise") << "gone" << QList<SetData>() << sets({{10, 0}});
    }
    void addSet()
    {
        QFETCH(QString, slug);
        QFETCH(QList<SetData>, before);
        ExerciseSession es = session(slug, {});
        for (const SetData &d : before) es.sets.append(WorkoutSet{d.reps, d.weight, {}, {}});
        ExerciseSessionDetailScreenState s;
        wire(s);
        s.open(es, 0);
        s.startEdit();
        s.addSet();
        QTEST(s.sets(), "after");
    }

    // The last set stays (with a warning); removing one of four keeps the
    // others in order; Cancel brings back the opening sets and calories.
    void removeAndCancel()
    {
        ExerciseSessionDetailScreenState s;
        wire(s);
        s.open(session("barbell_bench_press", {{10, 22.5}}), 77);
        s.startEdit();
        // Removing the only set is refused with a warning toast, so a session never ends up with
        // no sets.
        s.removeSet(0);
        QCOMPARE(toastTitle(), QStringLiteral("Warning"));
        QCOMPARE(toastMessage(), QStringLiteral("The exercise must have at least one set"));
        QCOMPARE(s.setCount(), 1);

        s.open(session("barbell_bench_press", {{10, 22.5}, {8, 25}, {6, 30}, {4, 35}}), 77);
        // 10×22.5 + 8×25 + 6×30 + 4×35 = 225 + 200 + 180 + 140 = 745.
        QCOMPARE(s.totalVolume(), 225 + 200 + 180 + 140);
        // The cards are rows keyed per set: a removal takes only its own row,
        // a step changes only its own, Cancel brings the row back.
        SessionSetsModel *rows = s.setsModel();
        // Checks the row model's signals and indexes for consistency during every later edit.
        QAbstractItemModelTester tester(rows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QStringList opened = keysOf(rows);
        QCOMPARE(opened.size(), 4);
        QSignalSpy removed(rows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        QSignalSpy reset(rows, &QAbstractItemModel::modelReset);
        // One rowsRemoved and no dataChanged shows the removal touched only the second row.
        s.removeSet(1);
        QCOMPARE(keysOf(rows), QStringList({opened[0], opened[2], opened[3]}));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(changed.count(), 0);
        // Row 2 is now the set that opened at 4 reps, so one step makes it 5 and signals only that
        // row.
        s.stepReps(2, 1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 2);
        QCOMPARE(rows->data(rows->index(2), SessionSetsModel::RepsRole).toInt(), 5);
        s.stepReps(2, -1);
        QCOMPARE(s.sets(), sets({{10, 22.5}, {6, 30}, {4, 35}}));
        QCOMPARE(s.currentCalories(), m_fitness->calculateSessionCalories(session("barbell_bench_press", {{10, 22.5}, {6, 30}, {4, 35}})));
        QVERIFY(s.currentCalories() != 77);
        // An out-of-range removal is ignored.
        s.removeSet(7);
        QCOMPARE(s.setCount(), 3);
        // Cancel restores the four opening sets, the 77 calories and the original row keys without
        // a model reset.
        s.cancelEdit();
        QVERIFY(!s.editing());
        QCOMPARE(s.setCount(), 4);
        QCOMPARE(s.currentCalories(), 77);
        QCOMPARE(keysOf(rows), opened);
        QCOMPARE(reset.count(), 0);
    }

    // A failed save keeps the edit and says so; a good one writes the sets,
    // closes the screen and says so.
    void save()
    {
        ExerciseSessionDetailScreenState s;
        wire(s);
        s.open(stored("barbell_bench_press", {{10, 20}, {8, 20}}), 50);
        // The route id lets a successful save close this screen; before saving, the depth is 1.
        const int route = Navigator::instance()->push("exercise-session-detail");
        s.setProperty("routeId", route);
        s.startEdit();
        // The first set's weight goes from 20 to 22.5, and addSet copies the last set (8, 20),
        // giving three sets.
        s.stepWeight(0, 1);
        s.addSet();
        // The next commit fails, so the first save must show the error toast, keep editing with
        // all three sets, clear the saving flag and leave the route open.
        m_f.db->failNextCommit();
        QCoro::waitFor(s._saveChanges());
        QCOMPARE(toastMessage(), QStringLiteral("An error occurred while saving changes"));
        QVERIFY(s.editing());
        QVERIFY(!s.saving());
        QCOMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(s.setCount(), 3);

        // The second save succeeds: the route is popped, and the stored document holds three sets
        // with 22.5 kg first and the copied 8 reps last.
        QCoro::waitFor(s._saveChanges());
        QCOMPARE(Navigator::instance()->depth(), 0);
        QCOMPARE(toastTitle(), QStringLiteral("Saved"));
        const QVariantList written = m_f.read("exercise_sessions/s1").value("sets").toList();
        QCOMPARE(written.size(), 3);
        QCOMPARE(written.at(0).toMap().value("weight").toDouble(), 22.5);
        QCOMPARE(written.at(2).toMap().value("reps").toInt(), 8);
    }

    // Declining the confirmation deletes nothing; a deletion removes the
    // document and closes the screen.
    // The muscle chip is readable in either language and name setting,
    // never the stored lower-case key.
    void muscleChip_data()
    {
        QTest::addColumn<QString>("slug");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<bool>("englishNames");
        QTest::addColumn<QString>("chip");
        // Rows cover English and Arabic, with the English-names setting on or off; in Arabic with
        // English names the chip is still English, and a two-word muscle shows title-cased.
        QTest::newRow("en") << "dumbbell_bench_press" << false << false << "Chest";
        QTest::newRow("en, English names") << "dumbbell_bench_press" << false << true << "Chest";
        QTest::newRow("en, two words") << "barbell_row" << false << false << "Upper Back";
        QTest::newRow("ar") << "dumbbell_bench_press" << true << false << "الصدر";
        QTest::newRow("ar, English names") << "dumbbell_bench_press" << true << true << "Chest";
    }
    void muscleChip()
    {
        QFETCH(QString, slug);
        QFETCH(bool, arabic);
        QFETCH(bool, englishNames);
        QFETCH(QString, chip);
        // The switch lasts only for this row, since the next init reopens the fixture, which sets
        // English again.
        if (arabic) AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic, QLocale::SaudiArabia));
        SettingsController settings;
        // The setting is awaited so the screen reads its final value when it opens.
        QCoro::waitFor(settings.toggleExerciseLanguage(englishNames));
        ExerciseSessionDetailScreenState s;
        wire(s);
        s.setSettings(&settings);
        s.open(stored(slug, {{10, 20}}), 5);
        QCOMPARE(s.primaryMuscle(), chip);
    }

    void deleteSession()
    {
        ExerciseSessionDetailScreenState s;
        wire(s);
        s.open(stored("plank", {{45, 0}}), 5);
        // A plank is judged time-based, so its sets count seconds.
        QVERIFY(s.isTimeBased());
        const int route = Navigator::instance()->push("exercise-session-detail");
        s.setProperty("routeId", route);
        // Asks for confirmation: a dialog route goes on top of the screen, making the depth 2.
        s.confirmDelete();
        QCOMPARE(Navigator::instance()->depth(), 2);
        Navigator *nav = Navigator::instance();
        QCOMPARE(nav->data(nav->index(nav->rowCount() - 1), Navigator::KindRole).toInt(), int(Navigator::Dialog));
        // Declining closes only the dialog and leaves the stored document in place.
        Navigator::instance()->pop(false);
        QVERIFY(!m_f.read("exercise_sessions/s1").isEmpty());
        s.confirmDelete();
        // Accepting starts the deletion; QTRY waits because the dialog and the screen close
        // asynchronously.
        Navigator::instance()->pop(true);
        QTRY_COMPARE(Navigator::instance()->depth(), 0);
        QVERIFY(m_f.read("exercise_sessions/s1").isEmpty());
        QCOMPARE(toastTitle(), QStringLiteral("Deleted"));
        // The sessions controller drops the removed document on its own schedule, hence the wait.
        QTRY_VERIFY(m_f.sessions->sessions().isEmpty());
    }
};

// Builds the application object and runs each private slot, with init before and cleanup after
// every test function.
QTEST_MAIN(LiftDetailTest)
#include "test_lift_detail.moc"

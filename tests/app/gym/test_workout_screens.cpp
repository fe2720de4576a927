/*
 * Checks the workout screens' helpers and states: text formatting, set pre-fill and save
 * filtering, stepper limits, the picker's filter and swap ranking, the target editor's limits and
 * the daily message key, then logs exercises end to end against the local cloud through
 * GymFixture. Pure helpers are called straight on their types with values from planExercise and
 * catalogueExercise. Fixture tests open m_f themselves and hand the same m_f.plans and
 * m_f.sessions to every screen state, so a save made through one state shows in another. A log
 * state needs setPlans and setSessions before openLog, which looks the exercise up in m_f.plans.
 */
#include "GymFixture.h"

#include "facility/Navigator.h"
#include "screens/fitness/ExerciseMediaState.h"
#include "screens/gym/DailyMessageCardState.h"
#include "screens/gym/ExerciseLogScreenState.h"
#include "screens/gym/ExercisePickerScreenState.h"
#include "screens/gym/TargetEditorSheetState.h"
#include "screens/gym/WorkoutDayScreenState.h"

#include <QtTest>

// Registers std::optional<double> with the meta-type system so the prescription table can use it
// as a column.
Q_DECLARE_METATYPE(std::optional<double>)

namespace {
// Defaults to a 90-second rest and the "push-up" id, the seeded exercise most fixture tests log.
// An empty weight means the plan sets no target weight.
PlanExercise planExercise(int sets, const QString &reps, std::optional<double> weight = std::nullopt,
                          std::optional<int> rest = 90, const QString &id = QStringLiteral("push-up"))
{
    PlanExercise e;
    e.exerciseId = id;
    e.targetSets = sets;
    e.targetReps = reps;
    e.targetWeightKg = weight;
    e.restSeconds = rest;
    return e;
}

// Both names are the id, so the picker's order by name is an order by id. Other fields default to
// a weighted beginner push move at the gym.
ExerciseModel catalogueExercise(const QString &id, const QString &muscle, const QString &pattern = "push",
                                const QString &level = "beginner", bool bodyweight = false, const QString &location = "gym")
{
    ExerciseModel e;
    e.id = id;
    e.slug = id;
    e.nameEn = id;
    e.nameAr = id;
    e.primaryMuscleEn = muscle;
    e.primaryPattern = pattern;
    e.level = level;
    e.isBodyweightOnly = bodyweight;
    e.location = location;
    return e;
}

// Keeps the list's order, so comparing ids also checks ranking.
QStringList ids(const QList<ExerciseModel> &list)
{
    QStringList out;
    for (const ExerciseModel &e : list) out.append(e.id);
    return out;
}

QList<int> repsOf(const QList<EditableSet> &sets)
{
    QList<int> out;
    for (const EditableSet &s : sets) out.append(s.reps);
    return out;
}

// Title and message of the last toast shown, read through AppToast's roles.
QString toastTitle() { return shownToast(AppToast::TitleRole).toString(); }
QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }
} // namespace

// The workout screens' logic: texts, pre-fill, steppers, picker, target
// editor, and one exercise logged end to end against the local cloud.
class WorkoutScreensTest : public QObject {
    Q_OBJECT
    GymFixture m_f;

    // One day row as its map, read through RowRole.
    QVariantMap row(WorkoutDayScreenState &s, int i) { return s.rows()->data(s.rows()->index(i), KeyedMapModel::RowRole).toMap(); }
    // A log screen state opened on the seeded exercise with that id.
    void openLog(ExerciseLogScreenState &log, const PlanExercise &pe, const QString &date = "2026-03-03")
    {
        // The lookup's result is dereferenced, so the plan exercise's id must be in the fixture's
        // catalogue.
        log.open(QStringLiteral("p1"), date, pe, *m_f.plans->getExerciseById(pe.exerciseId));
        QVERIFY(log.ready());
    }
    // Steppers and typing address a set by its id as text; this reads the id of the set now at
    // position i.
    QString key(ExerciseLogScreenState &log, int i) { return QString::number(log.sets().at(i).id); }

private slots:
    void init() { AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup()
    {
        // The table-driven tests never open the fixture, so it is closed only when a database
        // exists.
        if (m_f.db) m_f.close();
    }

    void fmtKgTable_data()
    {
        QTest::addColumn<double>("kg");
        QTest::addColumn<QString>("text");
        // One decimal at most, with whole values printed bare. 42.25 and 42.75 are exact in
        // binary, so they test true ties, and both round up.
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole real") << 100.0 << "100";
        QTest::newRow("half") << 2.5 << "2.5";
        QTest::newRow("rounds") << 42.26 << "42.3";
        QTest::newRow("tie goes up") << 42.25 << "42.3";
        QTest::newRow("upper tie") << 42.75 << "42.8";
        QTest::newRow("just below a tie") << 0.15 << "0.1"; // 0.1499999…
    }
    void fmtKgTable()
    {
        QFETCH(double, kg);
        QTEST(fmtKg(kg), "text");
    }

    void prescriptionTable_data()
    {
        QTest::addColumn<int>("sets");
        QTest::addColumn<QString>("reps");
        QTest::addColumn<std::optional<double>>("weight");
        QTest::addColumn<QString>("text");
        // Printed as sets × reps @ weight kg. Empty reps print a dash and no weight drops the "@"
        // part, while 0 kg is still printed.
        QTest::newRow("full") << 3 << "8-12" << std::optional<double>(40.0) << "3 × 8-12 @ 40 kg";
        QTest::newRow("no reps, no weight") << 4 << "" << std::optional<double>() << "4 × —";
        QTest::newRow("no sets") << 0 << "10" << std::optional<double>() << "0 × 10";
        QTest::newRow("zero weight") << 3 << "5" << std::optional<double>(0.0) << "3 × 5 @ 0 kg";
    }
    void prescriptionTable()
    {
        QFETCH(int, sets);
        QFETCH(QString, reps);
        QFETCH(std::optional<double>, weight);
        QTEST(prescriptionSummary(planExercise(sets, reps, weight)), "text");
    }

    void progressRounding_data()
    {
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("percent");
        // 2/3 = 66.7 becomes 67, and 1/8 = 12.5 becomes 13, so halves round up. 0 of 0 gives 0.
        QTest::newRow("2 of 3") << 2 << 3 << 67;
        QTest::newRow("1 of 8") << 1 << 8 << 13;
        QTest::newRow("none planned") << 0 << 0 << 0;
    }
    void progressRounding()
    {
        QFETCH(int, completed);
        QFETCH(int, total);
        QTEST(WorkoutDayScreenState::progressPercent(completed, total), "percent");
    }

    void prefillTable_data()
    {
        QTest::addColumn<PlanExercise>("pe");
        QTest::addColumn<QList<int>>("storedReps");
        QTest::addColumn<QList<int>>("reps");
        QTest::addColumn<double>("weight");
        // Each set starts at the first number of the reps text ("8-12" gives 8) and the target
        // weight, or 0 without one. 0 target sets still give three sets, and a text with no digit
        // gives 0 reps. A stored session's sets replace the plan's count, reps and weight.
        QTest::newRow("plan targets") << planExercise(4, "8-12", 40.0) << QList<int>() << QList<int>{8, 8, 8, 8} << 40.0;
        QTest::newRow("no target sets") << planExercise(0, "12") << QList<int>() << QList<int>{12, 12, 12} << 0.0;
        QTest::newRow("no digit") << planExercise(2, "AMRAP") << QList<int>() << QList<int>{0, 0} << 0.0;
        QTest::newRow("stored sets win") << planExercise(4, "8-12", 40.0) << QList<int>{5, 6} << QList<int>{5, 6} << 20.0;
    }
    void prefillTable()
    {
        QFETCH(PlanExercise, pe);
        QFETCH(QList<int>, storedReps);
        std::optional<ExerciseSessionV2> session;
        if (!storedReps.isEmpty()) {
            session = ExerciseSessionV2();
            for (int r : storedReps) session->sets.append(SetEntryV2{r, 20.0, {}, {}, false, {}, {}});
        }
        const QList<EditableSet> sets = ExerciseLogScreenState::prefill(session, pe);
        QTEST(repsOf(sets), "reps");
        // constFirst needs at least one set, which every row yields.
        QTEST(sets.constFirst().weightKg, "weight");
    }

    // Steppers clamp, typed text is read or ignored; duplicate copies onto
    // the next set or appends after the last; add copies the last set.
    void stepsAndTyping()
    {
        m_f.open();
        ExerciseLogScreenState log;
        log.setPlans(m_f.plans);
        log.setSessions(m_f.sessions);
        // A 299.8 kg target, just below the weight stepper's top.
        openLog(log, planExercise(3, "8-12", 299.8));
        // One step up from 299.8 is clamped to 300.
        log.stepWeight(key(log, 0), 1);
        QCOMPARE(log.sets()[0].weightKg, 300.0);
        // A typed 450 is above the top and is ignored rather than clamped, unlike typed reps
        // below. "1.2.3" does not parse and is ignored too.
        log.typeWeight(key(log, 1), "450");
        QCOMPARE(log.sets()[1].weightKg, 300.0);
        log.typeWeight(key(log, 1), "1.2.3");
        QCOMPARE(log.sets()[1].weightKg, 300.0);
        // 0.3 minus one step is clamped at 0.
        log.typeWeight(key(log, 2), "0.3");
        log.stepWeight(key(log, 2), -1);
        QCOMPARE(log.sets()[2].weightKg, 0.0);
        // Typed reps above the top are clamped to 999. A step up from 999 stays there, and blank
        // text leaves the value as it was.
        log.typeReps(key(log, 0), "1500");
        QCOMPARE(log.sets()[0].reps, 999);
        log.stepReps(key(log, 0), 1);
        QCOMPARE(log.sets()[0].reps, 999);
        log.typeReps(key(log, 0), " ");
        QCOMPARE(log.sets()[0].reps, 999);

        // Duplicate the middle set: the last one takes its values.
        log.typeReps(key(log, 1), "5");
        // With three sets, duplicating set 1 copies its 5 reps and 300 kg onto set 2 instead of
        // adding a fourth.
        log.duplicate(key(log, 1));
        QCOMPARE(repsOf(log.sets()), (QList<int>{999, 5, 5}));
        QCOMPARE(log.sets()[2].weightKg, 300.0);
        // Duplicate the last set: one more.
        log.typeReps(key(log, 2), "7");
        // Set 2 is the last one, so its copy is appended, giving four sets.
        log.duplicate(key(log, 2));
        QCOMPARE(repsOf(log.sets()), (QList<int>{999, 5, 7, 7}));
        // Remove all, then add: the target's first number and no weight.
        while (log.setCount() > 0) log.remove(key(log, 0));
        // With no set left to copy, the new set takes the first number of "8-12" and 0 kg, not the
        // plan's 299.8.
        log.addSet();
        QCOMPARE(repsOf(log.sets()), QList<int>{8});
        QCOMPARE(log.sets()[0].weightKg, 0.0);
    }

    void setsToSaveTable()
    {
        // Each set is {id, reps, weight}. Sets with 0 reps are dropped, so only the 5-rep set is
        // saved, with the given rest and timestamp.
        const QList<EditableSet> sets{{1, 0, 20}, {2, 5, 22.5}, {3, 0, 30}};
        const QList<SetEntryV2> weighted = ExerciseLogScreenState::setsToSave(sets, false, 90, 1000);
        QCOMPARE(weighted.size(), 1);
        QCOMPARE(weighted[0].toMap(), (QVariantMap{{"reps", 5}, {"weight_kg", 22.5}, {"rest_seconds", 90}, {"timestamp", 1000}}));
        // A bodyweight save drops weight_kg and an empty rest drops rest_seconds, leaving reps and
        // the timestamp.
        const QList<SetEntryV2> bodyweight = ExerciseLogScreenState::setsToSave(sets, true, std::nullopt, 1000);
        QCOMPARE(bodyweight[0].toMap(), (QVariantMap{{"reps", 5}, {"timestamp", 1000}}));
    }

    // Logged through the log screen's state: the document holds exactly the
    // stored fields; the day's row and progress follow; another account
    // sees none of it.
    void logEndToEnd()
    {
        // The profile's current plan is p1, the plan the day and the log below use.
        m_f.open({{"currentPlanId", "p1"}});
        m_f.putPlan("p1");
        // The third exercise has no catalogue entry.
        m_f.putDay("p1", "2026-03-03", {GymFixture::exercise(0, "barbell-bench-press", 3, "8-12", 40.0),
                                        GymFixture::exercise(1, "push-up", 3, "10"),
                                        GymFixture::exercise(2, "gone-from-catalogue")});
        WorkoutDayScreenState day;
        day.setPlans(m_f.plans);
        day.setSessions(m_f.sessions);
        day.setPlanId("p1");
        day.setDate("2026-03-03");
        // The day fills asynchronously from the cloud, so the test waits for it.
        QTRY_COMPARE(day.total(), 3);
        QCOMPARE(day.title(), QStringLiteral("Push day"));
        QCOMPARE(row(day, 0).value("name").toString(), QStringLiteral("Barbell Bench Press"));
        QCOMPARE(row(day, 0).value("prescription").toString(), QStringLiteral("3 × 8-12 @ 40 kg"));
        // An exercise missing from the catalogue shows its raw id and cannot be opened.
        QCOMPARE(row(day, 2).value("name").toString(), QStringLiteral("gone-from-catalogue"));
        QVERIFY(!row(day, 2).value("canOpen").toBool());

        ExerciseLogScreenState log;

        log.setPlans(m_f.plans);

        log.setSessions(m_f.sessions);
        openLog(log, planExercise(3, "8-12", 40.0, 90, "barbell-bench-press"));
        // Set 0 goes from 8 to 9 reps, and set 2 to 0 reps, which the save drops; the document
        // therefore holds two sets, 9 then 8.
        log.stepReps(key(log, 0), 1);
        log.typeReps(key(log, 2), "0");
        // The note is stored trimmed.
        log.setNote("  grip felt wide ");
        log.chooseDifficulty("hard");
        QVERIFY(QCoro::waitFor(log.saveNow()));

        // The document id is uid, date and exercise id joined by underscores.
        const QString id = m_f.uid + "_2026-03-03_barbell-bench-press";
        const qint64 now = GymFixture::now().toMSecsSinceEpoch();
        const QVariantMap set{{"reps", 8}, {"weight_kg", 40.0}, {"rest_seconds", 90}, {"timestamp", now}};
        // The whole map is compared, so any extra stored field fails; every time field is the
        // fixture's now.
        QCOMPARE(m_f.read("exercise_sessions/" + id),
                 (QVariantMap{{"schema_version", 2}, {"uid", m_f.uid}, {"plan_id", "p1"}, {"date", "2026-03-03"},
                              {"exercise_id", "barbell-bench-press"},
                              {"sets", QVariantList{QVariantMap{{"reps", 9}, {"weight_kg", 40.0}, {"rest_seconds", 90}, {"timestamp", now}}, set}},
                              {"is_completed", true}, {"created_at", now}, {"completed_at", now},
                              {"notes", "grip felt wide"}, {"difficulty", "hard"}}));
        QCOMPARE(day.completed(), 1);
        // One of three exercises done: 1/3 = 33.3, shown as 33.
        QCOMPARE(day.percent(), 33);
        QVERIFY(row(day, 0).value("done").toBool());

        // Sets without the completed flag show as a count.
        m_f.put("exercise_sessions/" + m_f.uid + "_2026-03-03_push-up",
                {{"schema_version", 2}, {"uid", m_f.uid}, {"sets", QVariantList{QVariantMap{{"reps", 3}}}}, {"is_completed", false},
                 {"created_at", now}});
        QVERIFY(!row(day, 1).value("done").toBool());
        QCOMPARE(row(day, 1).value("setsText").toString(), QStringLiteral("1 sets"));

        // Reopened: the stored sets, note and difficulty come back.
        ExerciseLogScreenState again;
        // A second state on the same sessions reads back what the first one saved.
        again.setPlans(m_f.plans);
        again.setSessions(m_f.sessions);
        openLog(again, planExercise(3, "8-12", 40.0, 90, "barbell-bench-press"));
        QCOMPARE(repsOf(again.sets()), (QList<int>{9, 8}));
        QCOMPARE(again.note(), QStringLiteral("grip felt wide"));
        QCOMPARE(again.difficulty(), QStringLiteral("hard"));

        // Another account must see no plans, days or sessions of the first, and the day state
        // drops to 0, while the shared catalogue loads again.
        m_f.signOut();
        m_f.signUp("omar@example.com");
        QTRY_VERIFY(m_f.plans->planDays().isEmpty());
        QTRY_VERIFY(m_f.sessions->isLoaded());
        QVERIFY(m_f.sessions->sessionsV2().isEmpty());
        QVERIFY(m_f.plans->plansV2().isEmpty());
        QVERIFY(!m_f.plans->currentPlan());
        QCOMPARE(day.total(), 0);
        QTRY_VERIFY(!m_f.plans->exerciseCatalog().isEmpty());
    }

    // Nothing with reps: a warning and nothing stored. A failed write: the
    // error toast, the screen and its input stay. Taps during a save are
    // ignored. A value still being typed is saved.
    void saveMends()
    {
        m_f.open();
        ExerciseLogScreenState log;
        log.setPlans(m_f.plans);
        log.setSessions(m_f.sessions);
        // "none" has no digit, so both sets start at 0 reps and nothing can be saved.
        openLog(log, planExercise(2, "none"));
        QVERIFY(!QCoro::waitFor(log.saveNow()));
        QCOMPARE(toastMessage(), QStringLiteral("Add at least one set with reps."));

        // The drafted value has not been committed to the set yet; the save must still read it.
        log.draft(key(log, 0), "reps", "6"); // typed, focus still in the field
        // Only the next commit fails: the save returns false with the error toast, saving ends,
        // and the 6 reps stay for a retry.
        m_f.db->failNextCommit();
        QVERIFY(!QCoro::waitFor(log.saveNow()));
        QCOMPARE(toastTitle(), QStringLiteral("Error"));
        QVERIFY(!log.saving());
        QCOMPARE(log.sets()[0].reps, 6);

        // Two pages are pushed so that a successful save's pop can be seen.
        Navigator::instance()->push("workout-day");
        Navigator::instance()->push("exercise-log");
        // The second call starts while the first runs and returns false without writing. The first
        // pops the log page, leaving depth 1, and stores one set, the 6-rep one, since the other
        // has 0 reps.
        auto first = log.saveNow();
        auto second = log.saveNow();
        QVERIFY(QCoro::waitFor(first));
        QVERIFY(!QCoro::waitFor(second));
        QCOMPARE(Navigator::instance()->depth(), 1);
        QCOMPARE(m_f.sessions->v2SessionFor("2026-03-03", "push-up")->sets.size(), 1);
    }

    // A day still to come opens for reading and says so; its save stores
    // nothing, so the day is not done ahead of time.
    void futureDayIsNotLogged()
    {
        m_f.open({{"currentPlanId", "p1"}});
        m_f.putPlan("p1");
        // The 6th comes after the 3rd, the date openLog uses by default, which stands for today
        // here.
        m_f.putDay("p1", "2026-03-06", {GymFixture::exercise(0, "push-up", 3, "10")});
        WorkoutDayScreenState friday;
        friday.setPlans(m_f.plans);
        friday.setSessions(m_f.sessions);
        friday.setDate("2026-03-06");
        QTRY_COMPARE(friday.total(), 1);
        ExerciseLogScreenState log;
        log.setPlans(m_f.plans);
        log.setSessions(m_f.sessions);
        openLog(log, planExercise(3, "10"), "2026-03-06");
        // The log opens for reading, but the save is refused with a message, nothing is written,
        // and friday stays at 0 completed.
        QVERIFY(log.futureDay());
        QVERIFY(!QCoro::waitFor(log.saveNow()));
        QCOMPARE(toastMessage(), QStringLiteral("This day hasn't come yet — log it on the day you train."));
        QVERIFY(!log.saving());
        QVERIFY(m_f.read("exercise_sessions/" + m_f.uid + "_2026-03-06_push-up").isEmpty());
        QCOMPARE(friday.completed(), 0);

        ExerciseLogScreenState today;

        today.setPlans(m_f.plans);

        today.setSessions(m_f.sessions);
        // The same exercise on the default date, today, saves normally.
        openLog(today, planExercise(3, "10"));
        QVERIFY(!today.futureDay());
        QVERIFY(QCoro::waitFor(today.saveNow()));
        QVERIFY(m_f.sessions->v2SessionFor("2026-03-03", "push-up"));
        // Saving today's exercise does not mark the 6th.
        QVERIFY(!m_f.sessions->v2SessionFor("2026-03-06", "push-up"));
    }

    void bodyweightSaveHasNoWeight()
    {
        m_f.open();
        ExerciseLogScreenState log;
        log.setPlans(m_f.plans);
        log.setSessions(m_f.sessions);
        // Push-up is seeded as bodyweight, so the plan's 20 kg target must not reach the stored
        // sets.
        openLog(log, planExercise(1, "10", 20.0));
        QVERIFY(log.bodyweight());
        QVERIFY(QCoro::waitFor(log.saveNow()));
        QVERIFY(!m_f.sessions->v2SessionFor("2026-03-03", "push-up")->sets.constFirst().weightKg);
    }

    void pickerFilters_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("muscle");
        QTest::addColumn<bool>("bodyweight");
        QTest::addColumn<QStringList>("related");
        QTest::addColumn<QStringList>("expected");
        // Results come back ordered by name. A blank or space-only query filters nothing, and
        // matching ignores case and covers muscle labels too ("upper" finds "Upper back"). The
        // muscle filter uses the primary muscle, bodyweight keeps only the plank, and related
        // muscles match the muscles list, so triceps finds only the press.
        QTest::newRow("all, by name") << "" << "" << false << QStringList() << QStringList{"a-row", "b-press", "c-fly", "d-plank"};
        QTest::newRow("spaces only") << "   " << "" << false << QStringList() << QStringList{"a-row", "b-press", "c-fly", "d-plank"};
        QTest::newRow("capitals") << "PRESS" << "" << false << QStringList() << QStringList{"b-press"};
        QTest::newRow("muscle label") << "upper" << "" << false << QStringList() << QStringList{"a-row"};
        QTest::newRow("muscle") << "" << "chest" << false << QStringList() << QStringList{"b-press", "c-fly"};
        QTest::newRow("bodyweight") << "" << "" << true << QStringList() << QStringList{"d-plank"};
        QTest::newRow("focus muscles") << "" << "" << false << QStringList{"triceps"} << QStringList{"b-press"};
    }
    void pickerFilters()
    {
        QFETCH(QString, query);
        QFETCH(QString, muscle);
        QFETCH(bool, bodyweight);
        QFETCH(QStringList, related);
        ExerciseModel row = catalogueExercise("a-row", "upper_back", "pull");
        row.muscleLabelsEn = {"Upper back"};
        ExerciseModel press = catalogueExercise("b-press", "chest");
        press.muscles = {"chest", "triceps"};
        // The catalogue is listed out of name order, so each result's order has to come from
        // sorting.
        const QList<ExerciseModel> catalog{catalogueExercise("d-plank", "", "core", "beginner", true), press,
                                           catalogueExercise("c-fly", "chest"), row};
        ExercisePickerScreenState::Filter f;
        f.query = query;
        if (!muscle.isEmpty()) f.muscle = muscle;
        f.bodyweightOnly = bodyweight;
        f.related = !related.isEmpty();
        f.relatedMuscles = related;
        QTEST(ids(ExercisePickerScreenState::filtered(catalog, f, true)), "expected");
    }

    // Swap mode hides the replaced exercise and ranks by likeness, ties by name.
    void swapRanking()
    {
        const ExerciseModel replaced = catalogueExercise("r", "chest", "push", "beginner", false, "gym");
        const QList<ExerciseModel> catalog{catalogueExercise("z-twin", "chest", "push", "beginner", false, "gym"), replaced,
                                           catalogueExercise("a-twin", "chest", "push", "beginner", false, "gym"),
                                           catalogueExercise("legs", "quads", "squat", "advanced", true, "home"),
                                           catalogueExercise("half", "chest", "pull", "advanced", false, "home")};
        // A twin of the replaced exercise in muscle, pattern, level, weight and location scores
        // 280; "legs" differs in all five and scores 0.
        QCOMPARE(ExercisePickerScreenState::score(catalog[0], replaced), 280);
        QCOMPARE(ExercisePickerScreenState::score(catalog[3], replaced), 0);
        ExercisePickerScreenState::Filter f;
        f.replacing = replaced;
        // The replaced "r" is left out, the equal twins are ordered a before z by name, and
        // "half", which shares only the muscle, ranks above "legs".
        QCOMPARE(ids(ExercisePickerScreenState::filtered(catalog, f, true)), (QStringList{"a-twin", "z-twin", "half", "legs"}));
        // Underscores become spaces, extra spaces go, and each word is capitalised.
        QCOMPARE(ExercisePickerScreenState::formatMuscle("front_delts"), QStringLiteral("Front Delts"));
        QCOMPARE(ExercisePickerScreenState::formatMuscle(" upper  back_"), QStringLiteral("Upper Back"));
    }

    // The selection keeps its order, skips added exercises and drops ids
    // gone from the catalogue.
    void multiSelect()
    {
        m_f.open();
        ExercisePickerScreenState picker;
        picker.setPlans(m_f.plans);
        picker.setProperty("multiSelect", true);
        picker.setProperty("alreadyAddedIds", QStringList{"plank"});
        picker.setProperty("relatedMuscles", QStringList{"chest"});
        // Called after the properties are set, as a QML load would call it.
        picker.componentComplete();
        QVERIFY(picker.related());
        // Plank is already added, so toggling it selects nothing. Push-up, toggled off and on
        // again, moves to the end, so the order is that of the last selection.
        for (const char *id : {"push-up", "crunch", "plank", "deadlift"}) picker.toggle(id);
        picker.toggle("push-up");
        picker.toggle("push-up");
        QCOMPARE(picker.selectedIds(), (QStringList{"crunch", "deadlift", "push-up"}));
        // Deactivating crunch in the cloud makes confirmedSelection drop it while keeping the
        // others' order.
        QVariantMap doc = m_f.read("workouts/crunch");
        doc.insert("is_active", false);
        m_f.put("workouts/crunch", doc);
        QCOMPARE(ids(ExercisePickerScreenState::confirmedSelection(picker.selectedIds(), m_f.plans->exerciseCatalog())),
                 (QStringList{"deadlift", "push-up"}));
    }

    void targetEditorSteps_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("lowest");
        QTest::addColumn<double>("highest");
        // Both rows fit steps of 2.5 kg from the start: 20 stops at 2.5 above and 500 below the
        // limits, and 21 stops at 1 and 501.
        QTest::newRow("from 20 kg") << 20.0 << 2.5 << 500.0;
        QTest::newRow("from 21 kg") << 21.0 << 1.0 << 501.0;
    }
    void targetEditorSteps()
    {
        QFETCH(double, start);
        TargetEditorSheetState editor;
        editor.setPlanExercise(planExercise(12, "8-12", start));
        // 12 sets is already the top.
        QVERIFY(!editor.canIncreaseSets());
        while (editor.canDecreaseWeight()) editor.stepWeight(-1);
        QTEST(editor.weight(), "lowest");
        while (editor.canIncreaseWeight()) editor.stepWeight(1);
        QTEST(editor.weight(), "highest");
        while (editor.canDecreaseSets()) editor.stepSets(-1);
        // Sets can be stepped down to 1, not 0.
        QCOMPARE(editor.sets(), 1);
    }

    void targetEditorResult()
    {
        TargetEditorSheetState editor;
        editor.setPlanExercise(planExercise(0, "8-12"));
        // 0 target sets open at 3, and no target weight opens with the no-weight switch on.
        QCOMPARE(editor.sets(), 3);
        QVERIFY(editor.noWeight());
        // Blank reps text keeps the plan's "8-12".
        editor.setRepsText("   ");
        QCOMPARE(editor.result().targetReps, QStringLiteral("8-12"));
        QVERIFY(!editor.result().targetWeightKg);
        // Turning weight on starts at 20 kg. The reps text is trimmed, and the plan's 90-second
        // rest carries through.
        editor.toggleNoWeight();
        QCOMPARE(editor.weightText(), QStringLiteral("20"));
        editor.setRepsText(" 5 ");
        const PlanExercise out = editor.result();
        QCOMPARE(out.targetReps, QStringLiteral("5"));
        QCOMPARE(out.targetWeightKg, std::optional<double>(20.0));
        QCOMPARE(out.restSeconds, std::optional<int>(90));
    }

    // A clip opens only once its player is ready; before that, and for a
    // link that is no address, the loading notice.
    void videoOpensWhenReady()
    {
        AppToast::instance()->setHasOverlay(true);
        ExerciseMediaState media;
        // A link that is no address still counts as a video, but it has no URL. Opening it, like
        // opening any video whose player is not ready, shows the loading warning.
        media.setVideoLink("not a link");
        QVERIFY(media.hasVideo());
        QVERIFY(media.videoUrl().isEmpty());
        QObject player;
        QVERIFY(!media.openVideo(&player, false));
        QCOMPARE(toastTitle(), QStringLiteral("Warning"));
        QCOMPARE(toastMessage(), QStringLiteral("Video is loading, please wait..."));
        media.setVideoLink("qrc:/exercise-media/push-up-clip.avi");
        QCOMPARE(media.videoUrl(), QUrl("qrc:/exercise-media/push-up-clip.avi"));
        QSignalSpy closed(&media, &ExerciseMediaState::videoClosed);
        // With a ready player, opening pushes one page, and popping that page emits videoClosed
        // once.
        QVERIFY(media.openVideo(&player, true));
        QCOMPARE(Navigator::instance()->depth(), 1);
        Navigator::instance()->pop(); // swiped away
        QCOMPARE(closed.count(), 1);    // the card pauses its player
    }

    void dailyMessage_data()
    {
        QTest::addColumn<bool>("hasPlan");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("exercises");
        QTest::addColumn<QString>("key");
        // Without a plan the key is always the no-plan one. With a plan, a rest day and a workout
        // day with no exercises both give the rest key, and only a workout day with exercises
        // gives the workout key.
        QTest::newRow("no plan") << false << "workout" << 1 << "gym.ai_message_noplan";
        QTest::newRow("workout") << true << "workout" << 1 << "gym.ai_message_workout";
        QTest::newRow("rest with exercises") << true << "rest" << 1 << "gym.ai_message_rest";
        QTest::newRow("empty day") << true << "workout" << 0 << "gym.ai_message_rest";
    }
    void dailyMessage()
    {
        QFETCH(bool, hasPlan);
        QFETCH(QString, type);
        QFETCH(int, exercises);
        PlanDay day;
        day.type = type;
        for (int i = 0; i < exercises; ++i) day.exercises.append(planExercise(3, "8"));
        QTEST(DailyMessageCardState::keyFor(hasPlan ? std::optional<QString>("p1") : std::nullopt, day), "key");
    }
};

QTEST_MAIN(WorkoutScreensTest)
#include "test_workout_screens.moc"

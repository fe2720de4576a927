// The training log: lift calories and durations, the day's merge, the
// manual activity estimate, the activity sheet's atomic edit, the banner.

#include "controllers/ActivityLogController.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "support/Registered.h"
#include "GymFixture.h"

#include "cloud/Value.h"
#include "controllers/FitnessController.h"
#include "health/FileHealthSource.h"
#include "screens/fitness/AddWorkoutScreenState.h"

#include <QAbstractItemModelTester>
#include "screens/home/TrainingWidgetState.h"
#include "services/HealthService.h"
#include "widgets/ActivityBottomSheetState.h"

#include <QCoroTask>

namespace {
// Builds one catalogue document. The English name is the slug and the Arabic name is "تمرين " plus
// the slug, which is the text the language checks below expect. By default the lift is weighted,
// repetition-based and an isolation move.
QVariantMap catalogue(const QString &slug, const QString &structure = "repetition_based", bool bodyweight = false,
                      const QString &pattern = "isolation")
{
    return {{"slug", slug}, {"structure", structure}, {"is_bodyweight_only", bodyweight},
            {"primary_pattern", pattern}, {"is_active", true}, {"name_en", slug}, {"name_ar", "تمرين " + slug}};
}

// Builds an unsaved lift of identical sets with the same reps and weight, so a row's volume is
// sets × reps × weight. Structure and bodyweight come from the catalogue entry its slug names.
ExerciseSession lift(const QString &slug, int sets, int reps, double weight)
{
    ExerciseSession s;
    s.id = "s1";
    s.exerciseSlug = slug;
    for (int i = 0; i < sets; ++i) s.sets.append(WorkoutSet{reps, weight, {}, {}});
    return s;
}
} // namespace

class TestTrainingLog : public QObject {
    Q_OBJECT
    GymFixture m_f;
    FitnessController *m_fitness = nullptr;

    // Writes the profile, then waits until the user model shows the new gender, so the next
    // calculation reads this row's profile and not the previous one's.
    void profile(const QVariantMap &fields)
    {
        m_f.writeProfile(m_f.uid, fields);
        // Compared against the string as stored, which lets the Arabic gender row check that it
        // reaches the model unchanged.
        QTRY_COMPARE(m_f.user->userModel()->genderText(), fields.value("gender").toString());
    }

private slots:
    void init()
    {
        m_f.open({}, false);
        // One entry per shape the calorie rows need: a weighted squat, a timed bodyweight plank, a
        // bodyweight push-up, a weighted isolation curl and a compound press.
        m_f.put("workouts/ex-squat", catalogue("barbell_squat"));
        m_f.put("workouts/ex-plank", catalogue("plank", "time_based", true));
        m_f.put("workouts/ex-pushup", catalogue("push_up", "repetition_based", true));
        m_f.put("workouts/ex-curl", catalogue("curl"));
        m_f.put("workouts/ex-press", catalogue("press", "repetition_based", false, "compound"));
        // Waits for all five; a calculation that ran earlier would find no catalogue entry for its
        // slug.
        QTRY_COMPARE(m_f.plans->exerciseCatalog().size(), 5);
        // The fitness controller below is built from the registered health service, so this must
        // be registered first.
        Registry::put(new HealthService(std::make_shared<FileHealthSource>(QString())));
        // The language starts from the device's choice: English here, as the fixture's.
        QCoro::waitFor(Registry::put(new LanguageController)->changeLanguage("en_US"));
        Registry::put(new SettingsController);
        // Kept as a raw pointer to the registered controller; cleanup clears it before the fixture
        // closes.
        m_fitness = registered::fitness(Registry::find<HealthService>());
    }
    void cleanup()
    {
        // Cleared first, so no pointer into the closed fixture outlives the test.
        m_fitness = nullptr;
        m_f.close();
    }

    void sessionCalories_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<int>("birthYear"); // 0: none
        QTest::addColumn<double>("bodyWeight");
        QTest::addColumn<QString>("slug");
        QTest::addColumn<int>("sets");
        QTest::addColumn<int>("reps");
        QTest::addColumn<double>("weight");
        QTest::addColumn<int>("kcal");
        // Squat, 3 × 10 × 60 kg = 1 800 kg of volume for a 70 kg man, expected as 68 kcal.
        QTest::newRow("squat, man of 28") << "male" << 1998 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 68;
        QTest::newRow("timed bodyweight, woman of 45") << "female" << 1981 << 70.0 << "plank" << 3 << 60 << 0.0 << 19;
        QTest::newRow("أنثى counts as a woman") << "أنثى" << 1981 << 70.0 << "plank" << 3 << 60 << 0.0 << 19;
        QTest::newRow("bodyweight, man of 22") << "male" << 2004 << 80.0 << "push_up" << 3 << 12 << 0.0 << 45;
        // The age rows sit on both sides of two steps: 71 at 24, 68 from 25 through 39, 67 at 40
        // and 65 at 50. A missing birth date gives the 68 of the middle band.
        QTest::newRow("age 24") << "male" << 2002 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 71;
        QTest::newRow("age 25") << "male" << 2001 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 68;
        QTest::newRow("age 39") << "male" << 1987 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 68;
        QTest::newRow("age 40") << "male" << 1986 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 67;
        QTest::newRow("age 50") << "male" << 1976 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 65;
        QTest::newRow("no birth date") << "male" << 0 << 70.0 << "barbell_squat" << 3 << 10 << 60.0 << 68;
        // The curl load over the 70 kg body weight: 21/70 = 0.3, 35/70 = 0.5, 42/70 = 0.6, 70/70 =
        // 1.0 and 105/70 = 1.5, expected as 26, 42, 57, 80 and 94 kcal.
        QTest::newRow("relative 0.3") << "male" << 1998 << 70.0 << "curl" << 3 << 10 << 21.0 << 26;
        QTest::newRow("relative 0.5") << "male" << 1998 << 70.0 << "curl" << 3 << 10 << 35.0 << 42;
        QTest::newRow("relative 0.6") << "male" << 1998 << 70.0 << "curl" << 3 << 10 << 42.0 << 57;
        QTest::newRow("relative 1.0") << "male" << 1998 << 70.0 << "curl" << 3 << 10 << 70.0 << 80;
        QTest::newRow("relative 1.5") << "male" << 1998 << 70.0 << "curl" << 3 << 10 << 105.0 << 94;
        // The same 42 kg (0.6) on the compound press gives 68 instead of the curl's 57.
        QTest::newRow("compound pattern boosts") << "male" << 1998 << 70.0 << "press" << 3 << 10 << 42.0 << 68;
        // Three sets of 0 reps still give 11 kcal, while no sets at all give 0.
        QTest::newRow("0-rep sets") << "male" << 1998 << 70.0 << "curl" << 3 << 0 << 20.0 << 11;
        QTest::newRow("no sets") << "male" << 1998 << 70.0 << "curl" << 0 << 10 << 20.0 << 0;
        // A 0 kg body weight would make the load ratio divide by zero; the result must be exactly
        // 0.
        QTest::newRow("body weight 0: 0, no NaN") << "male" << 1998 << 0.0 << "curl" << 3 << 10 << 20.0 << 0;
    }
    void sessionCalories()
    {
        QFETCH(QString, gender);
        QFETCH(int, birthYear);
        QFETCH(double, bodyWeight);
        QVariantMap fields{{"gender", gender}, {"currentWeight", bodyWeight}};
        // Born on 1 June of the row's year, at the start of that day; a year of 0 leaves the birth
        // date out of the profile.
        if (birthYear)
            fields.insert("birthDate", QVariant::fromValue(cloud::Timestamp::fromDateTime(QDate(birthYear, 6, 1).startOfDay())));
        profile(fields);
        QFETCH(QString, slug);
        QFETCH(int, sets);
        QFETCH(int, reps);
        QFETCH(double, weight);
        // QTEST compares the result with the row's "kcal" column.
        QTEST(m_fitness->calculateSessionCalories(lift(slug, sets, reps, weight)), "kcal");
    }

    // Volume steps at 1 500 and 3 000; timed sets count their seconds.
    void sessionDuration()
    {
        // Three sets at 1.5 minutes make 4.5, expected as 5; the next rows give 3 × 2 = 6 and 3 ×
        // 2.5 = 7.5, expected as 8, so halves round up.
        QCOMPARE(m_fitness->estimateSessionDuration(lift("curl", 3, 1499, 1.0 / 3)), 5);  // 1 499 → 1.5 a set
        QCOMPARE(m_fitness->estimateSessionDuration(lift("curl", 3, 500, 1.0)), 6);       // 1 500 → 2
        QCOMPARE(m_fitness->estimateSessionDuration(lift("curl", 3, 1000, 1.0)), 8);      // 3 000 → 2.5
        // With reps read as seconds, 3 × 45 = 135 s and 3 × 50 = 150 s are expected as 2 and 3
        // minutes.
        QCOMPARE(m_fitness->estimateSessionDuration(lift("plank", 3, 45, 0)), 2);
        QCOMPARE(m_fitness->estimateSessionDuration(lift("plank", 3, 50, 0)), 3);
    }

    // A dated twin counts once; an older session belongs to its completion day.
    void dayMerge()
    {
        // Built in the app's zone: created at 23:30 on the 2nd and completed at 00:20 on the 3rd,
        // so these sessions straddle midnight and must land on the 3rd.
        const qint64 created = QDateTime(QDate(2026, 3, 2), QTime(23, 30), Clock::zone()).toMSecsSinceEpoch();
        const qint64 completed = QDateTime(QDate(2026, 3, 3), QTime(0, 20), Clock::zone()).toMSecsSinceEpoch();
        // The older set shape uses "weight", "rest_time" and "notes".
        const QVariantList oldSets{QVariantMap{{"reps", 10}, {"weight", 60.0}, {"rest_time", 90}, {"notes", "x"}}};
        m_f.put("exercise_sessions/old-squat", {{"uid", m_f.uid}, {"exercise_slug", "barbell_squat"}, {"is_completed", true},
                                                {"created_at", created}, {"completed_at", completed}, {"sets", oldSets},
                                                {"plan_id", "p"}, {"phase_number", 1}, {"day_of_week", 2},
                                                {"workout_title", "A"}, {"exercise_name", "Squat"}});
        m_f.put("exercise_sessions/old-curl", {{"uid", m_f.uid}, {"exercise_slug", "curl"}, {"is_completed", true},
                                               {"created_at", created}, {"completed_at", completed}, {"sets", oldSets},
                                               {"plan_id", "p"}, {"phase_number", 1}, {"day_of_week", 2},
                                               {"workout_title", "A"}, {"exercise_name", "Curl"}});
        // The dated id is uid, date and exercise id joined by underscores. Its sets use
        // "weight_kg" and carry "rpe" and "is_warmup".
        const QString twin = m_f.uid + "_2026-03-03_ex-squat";
        m_f.put("exercise_sessions/" + twin, {{"uid", m_f.uid}, {"schema_version", 2}, {"date", "2026-03-03"},
                                              {"exercise_id", "ex-squat"}, {"is_completed", true},
                                              {"created_at", completed}, {"completed_at", completed},
                                              {"sets", QVariantList{QVariantMap{{"reps", 8}, {"weight_kg", 50.0},
                                                                                {"rpe", 8}, {"is_warmup", true}}}}});
        // The dated twin may arrive after the older sessions.
        QTRY_VERIFY(m_f.sessions->sessionsV2().contains(twin));
        // Two items, not three: old-squat and the twin are the same squat on the same day, so
        // old-squat drops out and old-curl stays.
        QTRY_COMPARE(m_fitness->liftingSessionsForDate("2026-03-03").size(), 2);
        const QList<ExerciseSession> day = m_fitness->liftingSessionsForDate("2026-03-03");
        QCOMPARE(day.at(0).id, QString("old-curl"));
        QCOMPARE(day.at(1).id, twin); // the dated one keeps its document id
        // The name comes from the catalogue entry, so switching the locale renames the session on
        // the next read.
        QCOMPARE(day.at(1).exerciseName, QString("barbell_squat")); // in the app's language
        AppTranslations::setCurrentLocale(QLocale(QLocale::Arabic));
        QCOMPARE(m_fitness->liftingSessionsForDate("2026-03-03").at(1).exerciseName, QString("تمرين barbell_squat"));
        AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates));
        // The 2nd, when the older sessions were created, stays empty.
        QVERIFY(m_fitness->liftingSessionsForDate("2026-03-02").isEmpty());

        // Editing keeps each set's other stored fields; added sets have none.
        QCoro::waitFor(m_f.sessions->updateExerciseSession(twin, {WorkoutSet{9, 55.0, {}, {}}, WorkoutSet{7, 0.0, {}, {}}}));
        // The twin's first set takes the new reps and weight but keeps "rpe" and "is_warmup". The
        // added set has 0 kg and is stored with reps alone.
        QCOMPARE(m_f.read("exercise_sessions/" + twin).value("sets").toList(),
                 (QVariantList{QVariantMap{{"reps", 9}, {"weight_kg", 55.0}, {"rpe", 8}, {"is_warmup", true}},
                               QVariantMap{{"reps", 7}}}));
        QCoro::waitFor(m_f.sessions->updateExerciseSession("old-curl", {WorkoutSet{12, 20.0, {}, {}}}));
        // The older document keeps its own field names and its other set fields.
        QCOMPARE(m_f.read("exercise_sessions/old-curl").value("sets").toList(),
                 (QVariantList{QVariantMap{{"reps", 12}, {"weight", 20.0}, {"rest_time", 90}, {"notes", "x"}}}));
    }

    // A lift is named in the app's language, or in English by the settings'
    // switch; either change renames the lifts already listed.
    void liftNameFollowsLanguage()
    {
        const QString id = m_f.uid + "_2026-03-03_ex-squat";
        m_f.put("exercise_sessions/" + id, {{"uid", m_f.uid}, {"schema_version", 2}, {"date", "2026-03-03"},
                                             {"exercise_id", "ex-squat"}, {"is_completed", true},
                                             {"created_at", GymFixture::now().toMSecsSinceEpoch()},
                                             {"sets", QVariantList{QVariantMap{{"reps", 8}, {"weight_kg", 50.0}}}}});
        // Returns the single listed title, or an empty string unless the day holds exactly one
        // item, so a duplicate listing fails the comparison.
        const auto listed = [this] {
            const QList<UnifiedWorkoutItem> day = m_fitness->getUnifiedWorkoutsForDate("2026-03-03");
            return day.size() == 1 ? day.first().title : QString();
        };
        QTRY_COMPARE(listed(), QString("barbell_squat"));
        auto *language = Registry::find<LanguageController>();
        auto *settings = Registry::find<SettingsController>();
        // Counts renames so the checks below can tell a synchronous signal from a later one.
        QSignalSpy renamed(m_fitness, &FitnessController::workoutsChanged);
        language->setLanguage("ar_SA");
        QVERIFY(renamed.count() > 0); // at once, not after the profile has stored the choice
        QCOMPARE(listed(), QString("تمرين barbell_squat"));
        QTRY_VERIFY(m_f.read("users/" + m_f.uid).value("preferredLanguage") == "ar_SA");
        renamed.clear();
        // The English switch overrides the Arabic app language; each toggle emits workoutsChanged
        // exactly once.
        QCoro::waitFor(settings->toggleExerciseLanguage(true));
        QCOMPARE(renamed.count(), 1);
        QCOMPARE(listed(), QString("barbell_squat"));
        QCoro::waitFor(settings->toggleExerciseLanguage(false));
        QCOMPARE(renamed.count(), 2);
        QCOMPARE(listed(), QString("تمرين barbell_squat"));
        // Back in English, the listed lift reads in English again.
        language->setLanguage("en_US");
        QCOMPARE(listed(), QString("barbell_squat"));
    }

    void metEstimate()
    {
        // 8 × 70 kg × 30/60 h = 280, and 2 × 61 × 45/60 = 91.5, expected as 92.
        QCOMPARE(AddWorkoutScreenState::estimateCalories(8.0, 70, 30), 280);
        QCOMPARE(AddWorkoutScreenState::estimateCalories(2.0, 61, 45), 92); // 91.5, away from zero
        // Seven different consecutive days across the clocks' change.
        const QList<QDate> days = AddWorkoutScreenState::last7Days(QDate(2026, 3, 31));
        // Counting back from the 31st, newest first: the 31st down to the 25th.
        QCOMPARE(days.size(), 7);
        QCOMPARE(days.last(), QDate(2026, 3, 25));

        // An 80 kg profile; the wait makes sure the screen's user already holds it.
        m_f.writeProfile(m_f.uid, {{"currentWeight", 80.0}});
        QTRY_COMPARE(m_f.user->userModel()->currentWeight.value_or(0), 80.0);
        AddWorkoutScreenState screen;
        screen.setProperty("user", QVariant::fromValue(m_f.user));
        QCoro::waitFor(screen.saveWorkout()); // nothing chosen yet: said in words, not keys
        QCOMPARE(shownToast(AppToast::TitleRole).toString(), QString("Error"));
        QCOMPARE(shownToast(AppToast::MessageRole).toString(), QString("Please select a workout type"));
        screen.selectType(1); // Running
        screen.setDurationText("30");
        QCOMPARE(screen.caloriesText(), QString()); // no intensity yet
        screen.selectIntensity(screen.intensities().at(1));
        // 320 = 8 × 80 kg × 30/60 h, so it follows the same formula as the checks above.
        QCOMPARE(screen.caloriesText(), QString("320"));
        screen.setDurationText("0");
        QCOMPARE(screen.caloriesText(), QString("320")); // 0 minutes keep the estimate
        // Type 6 keeps the calories already shown; the built activity is "manual" and carries no
        // intensity.
        screen.selectType(6); // manual entry keeps the calories
        QCOMPARE(screen.caloriesText(), QString("320"));
        QCOMPARE(screen.buildActivity().activityType, QString("manual"));
        QVERIFY(!screen.buildActivity().intensity.has_value());
    }

    // The day chips are rows keyed by day: picking a day changes the two
    // chips whose mark moves, typing changes none.
    void dayChips()
    {
        // A fixed clock at noon on the 31st, so the seven chips run from the 31st back to the
        // 25th.
        Clock::setFixed(QDateTime(QDate(2026, 3, 31), QTime(12, 0), Clock::zone()));
        AddWorkoutScreenState screen;
        WorkoutDaysModel *days = screen.days();
        // The tester checks the model's consistency on every change it signals.
        QAbstractItemModelTester tester(days, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto column = [days](int role) {
            QVariantList out;
            for (int i = 0; i < days->rowCount(); ++i) out << days->data(days->index(i), role);
            return out;
        };
        QCOMPARE(days->rowCount(), 7);
        QCOMPARE(column(WorkoutDaysModel::DayKeyRole).first().toString(), QString("2026-03-31"));
        QCOMPARE(column(WorkoutDaysModel::DayKeyRole).last().toString(), QString("2026-03-25"));
        QCOMPARE(column(WorkoutDaysModel::SelectedRole).indexOf(true), 0);
        QSignalSpy changed(days, &QAbstractItemModel::dataChanged);
        QSignalSpy inserted(days, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(days, &QAbstractItemModel::rowsRemoved);
        screen.setDurationText("30");
        screen.setNotes("easy");
        QCOMPARE(changed.count(), 0);
        // Moving the mark from row 0 to row 3 changes exactly those two rows; row 3 is three days
        // back, the 28th.
        screen.selectDay(3);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(column(WorkoutDaysModel::SelectedRole).indexOf(true), 3);
        QCOMPARE(screen.selectedDate().date(), QDate(2026, 3, 28));
        // A day key picks the matching row: the 30th is row 1.
        screen.setDayKey("2026-03-30");
        QCOMPARE(column(WorkoutDaysModel::SelectedRole).indexOf(true), 1);
        // Selecting never adds or removes rows.
        QCOMPARE(inserted.count() + removed.count(), 0);
    }

    // One commit: a failing one leaves the activity as it was; an imported
    // activity keeps its id, a manual one gets a new one.
    void activityEditIsAtomic()
    {
        // An imported activity with a health id and no stored intensity.
        m_f.put("fitness_activities/hk1", {{"userId", m_f.uid}, {"date", "2026-03-03"}, {"name", "Walking"},
                                           {"activityType", "cardio"}, {"duration", 30}, {"caloriesBurned", 120},
                                           {"source", "Apple Health"}, {"healthKitId", "hk1"},
                                           {"timestamp", QVariant::fromValue(cloud::Timestamp::fromDateTime(
                                                             QDate(2026, 3, 3).startOfDay()))}});
        QTRY_COMPARE(m_f.users.activities->fitnessActivities().size(), 1);
        ActivityBottomSheetState sheet(m_fitness, m_f.users.activities);
        sheet.setActivity(QVariant::fromValue(m_f.users.activities->fitnessActivities().first()));
        // With no intensity stored, the sheet picks "متوسط", and the successful save below writes
        // that value.
        QCOMPARE(sheet.selectedIntensity(), QString("متوسط"));
        QCOMPARE(sheet.intensityLabel(), QString("Moderate")); // the stored word, said in the app's language
        sheet.setCaloriesText("150");
        // Only the next commit fails: calories stay 120, and the second update writes 150.
        m_f.db->failNextCommit();
        QCoro::waitFor(sheet._updateActivity());
        QCOMPARE(m_f.read("fitness_activities/hk1").value("caloriesBurned").toInt(), 120);
        QCoro::waitFor(sheet._updateActivity());
        QCOMPARE(m_f.read("fitness_activities/hk1").value("caloriesBurned").toInt(), 150);
        QCOMPARE(m_f.read("fitness_activities/hk1").value("intensity").toString(), QString("متوسط"));
        // With an empty duration there is no replacement to save.
        sheet.setDurationText("");
        QVERIFY(!sheet.replacement().has_value());
    }

    void banner()
    {
        // Shown with no current plan or when the current id is not among the plans; hidden only
        // when it matches one.
        QVERIFY(TrainingWidgetState::bannerVisible("", {}));
        WorkoutPlanModel plan;
        plan.id = "p1";
        QVERIFY(TrainingWidgetState::bannerVisible("p2", {plan}));
        QVERIFY(!TrainingWidgetState::bannerVisible("p1", {plan}));
    }
};

QTEST_GUILESS_MAIN(TestTrainingLog)
#include "test_training_log.moc"

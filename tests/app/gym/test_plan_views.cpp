/*
 * Drives PlanWorkoutSectionState and PlanDayEditorState. The section turns the active plan's days
 * into rows of a KeyedMapModel keyed by plan id and date. The editor holds one day's editable
 * working copy and writes it back through the plans controller. Each fixture-backed test wires a
 * section to the fixture's plans, sessions and user controllers, waits for its rows, then acts
 * through the store or the state objects and checks the row data. The cardStatus test calls viewOf
 * directly, without the fixture. The others attach QAbstractItemModelTester, and some add signal
 * spies, so changes must arrive as in-place row updates rather than resets.
 */
#include "GymFixture.h"

#include "facility/Navigator.h"
#include "screens/suggestions/PlanDayEditorState.h"
#include "screens/suggestions/PlanWorkoutSectionState.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

// The plans tab's day cards: their status, and the edit mode's working copy.
class PlanViewsTest : public QObject {
    Q_OBJECT
    // A row's entry of the editor's rows, in order.
    static QStringList column(const PlanDayEditorState &editor, const char *name)
    {
        // Collects one named field from every row of the editor's model, in row order, so it can
        // be compared with the working copy.
        QStringList out;
        for (const QVariantMap &row : editor.rows()->rows()) out.append(row.value(QLatin1String(name)).toString());
        return out;
    }

    GymFixture m_f;

private slots:
    // Runs after every test function and data row, so each reopens its own fixture.
    void cleanup() { m_f.close(); }

    void cardStatus_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("exercises");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("logged"); // per exercise: c complete, s a set, - nothing
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("late");
        // Rest days stay rest even with exercises, and cardio days are only planned; a workout day
        // with no exercises also counts as rest and is never late.
        QTest::newRow("rest with exercises") << "rest" << 2 << "2026-03-05" << "--" << "rest" << false;
        QTest::newRow("cardio") << "cardio" << 1 << "2026-03-05" << "-" << "planned" << false;
        QTest::newRow("empty workout day") << "workout" << 0 << "2026-03-01" << "" << "rest" << false;
        // With today fixed by viewOf's second argument, a past day partly logged is inProgress and
        // late, a past day with nothing is missed and late, and a past day fully done is done and
        // not late.
        QTest::newRow("past partial") << "workout" << 2 << "2026-03-01" << "c-" << "inProgress" << true;
        QTest::newRow("past nothing") << "workout" << 2 << "2026-03-01" << "--" << "missed" << true;
        // Today with nothing logged is still planned; one logged set on a future day already makes
        // it inProgress.
        QTest::newRow("today nothing") << "workout" << 2 << "2026-03-03" << "--" << "planned" << false;
        QTest::newRow("one set") << "workout" << 2 << "2026-03-05" << "s-" << "inProgress" << false;
        QTest::newRow("all done, past") << "workout" << 2 << "2026-03-01" << "cc" << "done" << false;
    }
    void cardStatus()
    {
        QFETCH(QString, type);
        QFETCH(int, exercises);
        QFETCH(QString, day);
        QFETCH(QString, logged);
        PlanDay d;
        d.id = "p1_" + day;
        d.type = type;
        for (int i = 0; i < exercises; ++i) {
            PlanExercise e;
            // Exercise ids are their indexes, so sessionFor can look up the matching character of
            // logged.
            e.exerciseId = QString::number(i);
            d.exercises.append(e);
        }
        const auto sessionFor = [&logged](const QString &id) -> std::optional<ExerciseSessionV2> {
            const int i = id.toInt();
            // Past the end of logged, the null character maps to no session.
            const QChar mark = i < logged.size() ? logged.at(i) : QChar();
            if (mark != 'c' && mark != 's') return std::nullopt;
            ExerciseSessionV2 s;
            // s gives a logged but unfinished session, c a completed one.
            s.isCompleted = mark == 'c';
            return s;
        };
        // Today is passed as an ISO date, so the status does not depend on the fixture clock.
        const PlanWorkoutSectionState::DayView v = PlanWorkoutSectionState::viewOf(d, "2026-03-03", sessionFor);
        QTEST(PlanWorkoutSectionState::statusName(v.status), "status");
        QTEST(v.late, "late");
    }

    // Today is Tuesday 3 March. A rest day, or a workout day without
    // exercises, still to come offers training and a swap; a past one
    // offers nothing; each keeps its weekday, date and "Rest day" lines.
    void restDaysByDate()
    {
        m_f.open({{"currentPlanId", "p1"}});
        m_f.putPlan("p1");
        const QVariantList two{GymFixture::exercise(1, "back-squat"), GymFixture::exercise(2, "crunch")};
        m_f.putDay("p1", "2026-03-02", {}, "rest");
        m_f.putDay("p1", "2026-03-03", {}, "rest");
        // A workout-type day without exercises, expected to show as a rest day.
        m_f.putDay("p1", "2026-03-04", {}, "workout");
        // A rest-type day carrying exercises, still expected to show as rest.
        m_f.putDay("p1", "2026-03-05", two, "rest");
        m_f.putDay("p1", "2026-03-06", two);
        // A past workout: expected to offer neither training nor a swap.
        m_f.putDay("p1", "2026-02-27", two);
        PlanWorkoutSectionState section;
        section.setPlans(m_f.plans);
        section.setSessions(m_f.sessions);
        section.setUser(m_f.user);
        // Six days written, six rows; the controller delivers them asynchronously, hence the wait.
        QTRY_COMPARE(section.days()->count(), 6);
        struct Expect {
            const char *day, *line, *title;
            bool workout, offersTraining, canSwap;
        };
        // Per day: the weekday and date line, the title, whether it is a workout, and the two
        // offers. Past rest days offer nothing, rest days from today on offer both, and a workout
        // still to come offers only the swap.
        const Expect table[] = {
            {"2026-02-27", "Fri · 27 Feb", "Push day", true, false, false},
            {"2026-03-02", "Mon · 2 Mar", "Rest day", false, false, false},
            {"2026-03-03", "Tue · 3 Mar", "Rest day", false, true, true},
            {"2026-03-04", "Wed · 4 Mar", "Rest day", false, true, true},
            {"2026-03-05", "Thu · 5 Mar", "Rest day", false, true, true},
            {"2026-03-06", "Fri · 6 Mar", "Push day", true, false, true},
        };
        for (const Expect &e : table) {
            // Rows are found by key (plan id, underscore, date), not by position.
            const int at = section.days()->indexOfKey(QStringLiteral("p1_") + QLatin1String(e.day));
            QVERIFY2(at >= 0, e.day);
            const QVariantMap row = section.days()->rows().at(at);
            QCOMPARE(row.value("line").toString(), QString::fromUtf8(e.line));
            QCOMPARE(row.value("title").toString(), QLatin1String(e.title));
            QCOMPARE(row.value("workout").toBool(), e.workout);
            QCOMPARE(row.value("offersTraining").toBool(), e.offersTraining);
            QCOMPARE(row.value("canSwap").toBool(), e.canSwap);
            if (!e.workout) QCOMPARE(row.value("pill").toString(), QStringLiteral("Rest day"));
        }
    }

    // The day rows change in place: a day edited, an exercise completed, a
    // card opened touch that day's row only; another plan takes the rows
    // without a reset; a card's own state (opened, edit mode) goes with its day.
    void daysChangeInPlace()
    {
        m_f.open({{"currentPlanId", "p1"}});
        const QStringList dates{"2026-03-03", "2026-03-04", "2026-03-05"};
        // Both plans get the same three dates, so the later plan switch changes keys without
        // changing the row count.
        for (const QString plan : {"p1", "p2"}) {
            m_f.putPlan(plan);
            for (const QString &day : dates) m_f.putDay(plan, day, {GymFixture::exercise(1, "back-squat")});
        }
        PlanWorkoutSectionState section;
        section.setPlans(m_f.plans);
        section.setSessions(m_f.sessions);
        section.setUser(m_f.user);
        KeyedMapModel *days = section.days();
        QTRY_COMPARE(days->count(), 3);
        // Fails the test on any breach of the model contract during the changes below.
        QAbstractItemModelTester tester(days, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto row = [days](int i) { return days->data(days->index(i), KeyedMapModel::RowRole).toMap(); };
        const auto keys = [days] {
            QStringList out;
            for (int i = 0; i < days->count(); ++i) out.append(days->data(days->index(i), KeyedMapModel::KeyRole).toString());
            return out;
        };
        QSignalSpy changed(days, &QAbstractItemModel::dataChanged);
        QSignalSpy moved(days, &QAbstractItemModel::rowsMoved);
        QSignalSpy inserted(days, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(days, &QAbstractItemModel::rowsRemoved);
        QSignalSpy reset(days, &QAbstractItemModel::modelReset);
        // A persistent index on the middle row; it must stay at row 1 through every step.
        const QPersistentModelIndex held = days->index(1);
        // The future, unfinished day starts expanded.
        QCOMPARE(row(2).value("expanded").toBool(), true); // unfinished: open

        struct Step {
            const char *what;
            std::function<void()> act;
            int row;
            std::function<bool(const QVariantMap &)> shows;
        };
        // Each step names the single row it may touch and a predicate that shows its effect. The
        // loop waits for the predicate, then requires every dataChanged to span only that row, at
        // least one to have fired, and no move, insert, remove or reset.
        const Step steps[] = {
            {"edit", [&] { m_f.putDay("p1", "2026-03-04", {GymFixture::exercise(1, "back-squat"), GymFixture::exercise(2, "crunch")}); },
             1, [](const QVariantMap &r) { return r.value("exercises").toList().size() == 2; }},
            {"complete",
             [&] {
                 // A completed session for the day's only exercise makes the day done, and a done
                 // day collapses by default.
                 m_f.put("exercise_sessions/" + m_f.uid + "_2026-03-05_back-squat",
                         {{"schema_version", 2}, {"uid", m_f.uid}, {"date", "2026-03-05"}, {"exercise_id", "back-squat"},
                          {"sets", QVariantList{QVariantMap{{"reps", 5}}}}, {"is_completed", true}, {"created_at", Clock::nowMs()}});
             },
             2, [](const QVariantMap &r) { return r.value("status").toString() == "done" && !r.value("expanded").toBool(); }},
            {"open", [&] { section.setExpanded("p1_2026-03-05", true); },
             2, [](const QVariantMap &r) { return r.value("status").toString() == "done" && r.value("expanded").toBool(); }},
            {"close", [&] { section.setExpanded("p1_2026-03-03", false); },
             0, [](const QVariantMap &r) { return !r.value("expanded").toBool(); }},
        };
        for (const Step &step : steps) {
            // Only dataChanged is cleared per step; the structural spies must stay empty for the
            // whole test.
            changed.clear();
            step.act();
            QTRY_VERIFY2(step.shows(row(step.row)), step.what);
            // Both the top-left and the bottom-right index of each signal must be on the step's
            // row.
            for (const QList<QVariant> &signal : std::as_const(changed)) {
                QCOMPARE(signal.at(0).toModelIndex().row(), step.row);
                QCOMPARE(signal.at(1).toModelIndex().row(), step.row);
            }
            QVERIFY2(!changed.isEmpty(), step.what);
            QCOMPARE(keys(), (QStringList{"p1_2026-03-03", "p1_2026-03-04", "p1_2026-03-05"}));
            QVERIFY(moved.isEmpty() && inserted.isEmpty() && removed.isEmpty() && reset.isEmpty());
            QCOMPARE(held.row(), 1);
        }
        // A later rebuild keeps the user's choice.
        m_f.putDay("p1", "2026-03-04", {GymFixture::exercise(1, "crunch")});
        // Rebuilt from the store after an edit, yet the rows keep the expansion choices made
        // above: the done day open, today closed.
        QTRY_COMPARE(row(1).value("exercises").toList().size(), 1);
        QCOMPARE(row(2).value("expanded").toBool(), true);
        QCOMPARE(row(0).value("expanded").toBool(), false);

        // editorFor hands out one editor per key and returns the same one on later calls.
        PlanDayEditorState *editor = section.editorFor("p1_2026-03-04");
        QCOMPARE(section.editorFor("p1_2026-03-04"), editor);
        QVERIFY(section.editorFor("p1_2026-03-05") != editor);
        editor->enterEdit();
        QVERIFY(editor->editing());
        QCOMPARE(editor->editList().size(), 1);
        // Guards the editor so its destruction can be seen after the plan switch.
        const QPointer<PlanDayEditorState> gone(editor);

        // Switching the profile's current plan re-keys the three rows to p2's days.
        QCoro::waitFor(m_f.user->updateField("currentPlanId", "p2"));
        QTRY_COMPARE(keys(), (QStringList{"p2_2026-03-03", "p2_2026-03-04", "p2_2026-03-05"}));
        // Taken over in place: the cards shown stay and show the other days.
        QVERIFY(reset.isEmpty() && inserted.isEmpty() && removed.isEmpty());
        // The editor belonged to a p1 key and is destroyed; the editor for the same date in p2 is
        // a new one, not in edit mode.
        QTRY_VERIFY(gone.isNull());
        QVERIFY(!section.editorFor("p2_2026-03-04")->editing());
        // Expansion follows the key, not the row: p2's today uses its own default, open, although
        // p1's today had been closed.
        QCOMPARE(row(0).value("expanded").toBool(), true); // p2's today: its own default
    }

    // Remove, move, undo (back to its former place), save: the order and
    // the names in the edit log; a set logged hides the swap chip.
    void editThenUndoThenSave()
    {
        m_f.open({{"currentPlanId", "p1"}});
        m_f.putPlan("p1");
        m_f.putDay("p1", "2026-03-24", {GymFixture::exercise(1, "back-squat"), GymFixture::exercise(2, "deadlift"),
                                        GymFixture::exercise(3, "crunch")});
        PlanWorkoutSectionState section;
        section.setPlans(m_f.plans);
        section.setSessions(m_f.sessions);
        section.setUser(m_f.user);
        QTRY_COMPARE(section.days()->count(), 1);
        // One day, shown in the plan layout.
        QCOMPARE(section.layout(), QStringLiteral("plan"));
        PlanDayEditorState editor;
        // The editor is bound by properties to the section and to the day's date, the same way a
        // view binds it.
        editor.setProperty("section", QVariant::fromValue(&section));
        editor.setProperty("dayKey", "2026-03-24");
        QAbstractItemModelTester tester(editor.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        editor.enterEdit();
        // Persistent indexes track these rows through the removal and the move.
        const QPersistentModelIndex squat = editor.rows()->index(0);
        const QPersistentModelIndex crunch = editor.rows()->index(2);
        editor.remove(0);                  // deadlift, crunch
        // The removed row's index becomes invalid.
        QVERIFY(!squat.isValid());
        editor.moveRow(0, 2);                 // crunch, deadlift
        QCOMPARE(crunch.row(), 0);
        // Pressing the toast's current button undoes the removal: back-squat returns to its former
        // first place, while crunch keeps its move.
        AppToast::instance()->pressButton(AppToast::instance()->currentId());
        QStringList ids;
        for (const PlanExercise &e : editor.editList()) ids.append(e.exerciseId);
        QCOMPARE(ids, (QStringList{"back-squat", "crunch", "deadlift"}));
        // The rows follow the working copy in place: the moved row kept its place in the model.
        QCOMPARE(column(editor, "exerciseId"), ids);
        // crunch moved down one row for the re-inserted back-squat, so the model was not reset.
        QCOMPARE(crunch.row(), 1);
        // Removes crunch, so the saved day holds back-squat, then deadlift.
        editor.remove(1);
        editor.save();
        QTRY_VERIFY(!editor.editing());
        const QVariantMap stored = m_f.read("plan_days/p1_2026-03-24");
        // deadlift is stored second, with its order renumbered to 2.
        QCOMPARE(stored.value("exercises").toList().at(1).toMap().value("exercise_id").toString(), QStringLiteral("deadlift"));
        QCOMPARE(stored.value("exercises").toList().at(1).toMap().value("order").toInt(), 2);
        const QVariantMap entry = stored.value("edits").toList().constFirst().toMap();
        // The log records the net change against the stored day, by display name: only Crunch is
        // removed, since back-squat came back, and nothing is added.
        QCOMPARE(entry.value("removed").toStringList(), QStringList{"Crunch"});
        QVERIFY(entry.value("added").toStringList().isEmpty());

        // Before any set is logged, the day's card allows a swap.
        QCOMPARE(section.days()->data(section.days()->index(0), KeyedMapModel::RowRole).toMap().value("canSwap").toBool(), true);
        // Logged ahead of time by an older app, or carried over by a migration.
        m_f.put("exercise_sessions/" + m_f.uid + "_2026-03-24_deadlift",
                {{"schema_version", 2}, {"uid", m_f.uid}, {"date", "2026-03-24"}, {"exercise_id", "deadlift"},
                 {"sets", QVariantList{QVariantMap{{"reps", 5}}}}, {"is_completed", true}, {"created_at", Clock::nowMs()}});
        // A completed session for one of the day's exercises removes the swap offer.
        QTRY_VERIFY(!section.days()->data(section.days()->index(0), KeyedMapModel::RowRole).toMap().value("canSwap").toBool());
    }

    // Two alike rows in the working copy: a target edit or a swap changes
    // the row it was opened on, never its twin.
    void alikeRowsEditByPosition()
    {
        m_f.open({{"currentPlanId", "p1"}});
        m_f.putPlan("p1");
        // Two identical crunch entries, down to the same order.
        m_f.putDay("p1", "2026-03-24", {GymFixture::exercise(1, "crunch"), GymFixture::exercise(1, "crunch")});
        PlanWorkoutSectionState section;
        section.setPlans(m_f.plans);
        section.setSessions(m_f.sessions);
        section.setUser(m_f.user);
        QTRY_COMPARE(section.days()->count(), 1);
        PlanDayEditorState editor;
        editor.setProperty("section", QVariant::fromValue(&section));
        editor.setProperty("dayKey", "2026-03-24");
        QAbstractItemModelTester tester(editor.rows(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        editor.enterEdit();
        QCOMPARE(editor.editList().size(), 2);
        // Row keys add an occurrence index to the exercise id, so twins keep distinct keys.
        QCOMPARE(column(editor, "key"), (QStringList{"crunch#0", "crunch#1"}));
        QCOMPARE(editor.editList().at(0), editor.editList().at(1));
        Navigator *nav = Navigator::instance();

        // Opens the target editor on the second row, pushing one page onto the navigator.
        editor.editTargets(1);
        QCOMPARE(nav->depth(), 1);
        PlanExercise edited = editor.editList().at(1);
        edited.targetSets = 5;
        // Popping with a result applies it by position, to the row the page was opened on.
        nav->pop(QVariant::fromValue(edited));
        QTRY_COMPARE(editor.editList().at(1).targetSets, 5);
        // The twin keeps its 3 sets.
        QCOMPARE(editor.editList().at(0).targetSets, 3);

        // Makes both rows identical again, as copies of the first.
        editor.setEditList({editor.editList().at(0), editor.editList().at(0)});
        // Opens the exercise picker for the second row.
        editor.swap(1);
        QCOMPARE(nav->depth(), 1);
        nav->pop(QVariant::fromValue(*m_f.plans->getExerciseById("plank")));
        QTRY_COMPARE(editor.editList().at(1).exerciseId, QStringLiteral("plank"));
        QCOMPARE(editor.editList().at(0).exerciseId, QStringLiteral("crunch"));
        // Occurrence indexes count per exercise id, so the swapped row becomes plank#0.
        QCOMPARE(column(editor, "key"), (QStringList{"crunch#0", "plank#0"}));
    }
};

QTEST_MAIN(PlanViewsTest)
#include "test_plan_views.moc"

// The plan builder's logic: presets and days, exercises through the picker
// and the target sheet (by row, also when two rows are alike), the
// schedule's bounds, and creating the plan against the local cloud.

#include "GymFixture.h"

#include "facility/Navigator.h"
#include "screens/gym/PlanBuilderScreenState.h"

#include <QAbstractItemModelTester>
#include <QtTest>

namespace {
QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }

Navigator *nav() { return Navigator::instance(); }

// A route's answer reaches the screen that awaits it by a queued call.
void deliver() { QCoreApplication::processEvents(); }

// What the route on top was opened with.
QVariantMap topProps() { return nav()->data(nav()->index(nav()->depth() - 1), Navigator::PropsRole).toMap(); }

// One card of the week, by weekday.
QVariantMap card(const PlanBuilderScreenState &b, int weekday)
{
    for (const QVariant &v : b.days())
        if (v.toMap().value("weekday").toInt() == weekday) return v.toMap();
    return {};
}

// An entry of a card's exercise rows, in order.
QStringList rowsOf(const PlanBuilderScreenState &b, int weekday, const char *name)
{
    QStringList out;
    for (const QVariantMap &row : b.exercisesOf(weekday)->rows()) out.append(row.value(QLatin1String(name)).toString());
    return out;
}

QStringList idsOf(const PlanBuilderScreenState &b, int weekday)
{
    QStringList out;
    for (const auto &d : b.builderDays())
        if (d.weekday == weekday)
            for (const PlanExercise &e : d.exercises) out.append(e.exerciseId);
    return out;
}
} // namespace

class PlanBuilderTest : public QObject {
    Q_OBJECT
    GymFixture m_f;

    // The picker on top answers with these catalogue exercises.
    void pick(const QStringList &ids)
    {
        QTRY_VERIFY(nav()->depth() > 0);
        QVariantList picked;
        for (const QString &id : ids) picked.append(QVariant::fromValue(*m_f.plans->getExerciseById(id)));
        nav()->pop(topProps().value("multiSelect").toBool() ? QVariant(picked) : picked.constFirst());
    }
    void addTo(PlanBuilderScreenState &b, int weekday, const QStringList &ids)
    {
        b.addExercise(weekday);
        pick(ids);
        QTRY_VERIFY(idsOf(b, weekday).endsWith(ids.constLast()));
    }

private slots:
    void init() { m_f.open(); }
    void cleanup() { m_f.close(); }

    void presets_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QList<int>>("weekdays");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("focusCounts");
        QTest::newRow("blank") << "blank" << QList<int>() << QStringList() << QList<int>();
        QTest::newRow("ppl") << "ppl" << QList<int>{1, 3, 5} << QStringList{"Push", "Pull", "Legs"} << QList<int>{4, 5, 5};
        QTest::newRow("upper_lower") << "upper_lower" << QList<int>{1, 2, 4, 5}
                                     << QStringList{"Upper", "Lower", "Upper", "Lower"} << QList<int>{9, 5, 9, 5};
        QTest::newRow("full_body") << "full_body" << QList<int>{1, 3, 5} << QStringList{"Full body", "Full body", "Full body"}
                                   << QList<int>{0, 0, 0};
    }
    // A preset replaces every day, exercises and weekdays outside it
    // included, and stays chosen through later edits.
    void presets()
    {
        QFETCH(QString, preset);
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        b.toggleDay(7);
        addTo(b, 7, {"plank"});
        b.applyPreset(preset);
        QList<int> weekdays, focusCounts;
        QStringList titles;
        for (const auto &d : b.builderDays()) {
            weekdays.append(d.weekday);
            titles.append(d.title);
            focusCounts.append(int(d.focusMuscles.size()));
            QVERIFY(d.exercises.isEmpty());
        }
        QTEST(weekdays, "weekdays");
        QTEST(titles, "titles");
        QTEST(focusCounts, "focusCounts");
        QVERIFY(!card(b, 7).value("on").toBool());
        b.toggleDay(6);
        QCOMPARE(b.preset(), preset);
    }

    // A day switched off and on again comes back empty, titled "Workout",
    // without focus muscles; the week lists Sunday first.
    void toggleDayForgets()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        b.applyPreset("ppl");
        b.setTitle(1, "Chest first");
        addTo(b, 1, {"push-up"});
        b.toggleDay(1);
        QVERIFY(!card(b, 1).value("on").toBool());
        b.toggleDay(1);
        const auto &monday = b.builderDays().constLast();
        QCOMPARE(monday.weekday, 1);
        QCOMPARE(monday.title, QStringLiteral("Workout"));
        QVERIFY(monday.focusMuscles.isEmpty());
        QVERIFY(monday.exercises.isEmpty());
        QCOMPARE(b.days().constFirst().toMap().value("weekday").toInt(), 7);
    }

    // The picker learns what the day holds and its focus; picks get the
    // default targets, in the order picked.
    void addExerciseFromPicker()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        b.applyPreset("ppl");
        addTo(b, 1, {"push-up"});
        b.addExercise(1);
        QTRY_VERIFY(nav()->depth() > 0);
        const QVariantMap props = topProps();
        QCOMPARE(props.value("titleKey").toString(), QStringLiteral("gym.add_exercise"));
        QVERIFY(props.value("multiSelect").toBool());
        QCOMPARE(props.value("alreadyAddedIds").toStringList(), QStringList{"push-up"});
        QCOMPARE(props.value("relatedMuscles").toStringList().constFirst(), QStringLiteral("chest"));
        QCOMPARE(props.value("relatedLabel").toString(), QStringLiteral("Push"));
        pick({"dumbbell-bench-press", "triceps-pushdown"});
        QTRY_COMPARE(idsOf(b, 1), (QStringList{"push-up", "dumbbell-bench-press", "triceps-pushdown"}));
        const PlanExercise added = b.builderDays().constFirst().exercises.at(2);
        QCOMPARE(added.order, 3);
        QCOMPARE(added.targetSets, 3);
        QCOMPARE(added.targetReps, QStringLiteral("8-12"));
        QCOMPARE(added.restSeconds, std::optional<int>(90));
        QVERIFY(!added.targetWeightKg);
        QCOMPARE(card(b, 1).value("exercises").toList().at(2).toMap().value("summary").toString(), QStringLiteral("3 × 8-12"));

        // A picker closed without a pick changes nothing.
        b.addExercise(1);
        QTRY_VERIFY(nav()->depth() > 0);
        nav()->pop();
        deliver();
        QCOMPARE(idsOf(b, 1).size(), 3);
    }

    // Two alike rows: a swap or a target edit changes the row it was
    // opened on, never its twin.
    void alikeRowsEditByPosition()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        QAbstractItemModelTester tester(b.exercisesOf(2), QAbstractItemModelTester::FailureReportingMode::QtTest);
        b.toggleDay(2);
        addTo(b, 2, {"plank"});
        addTo(b, 2, {"crunch"});
        b.removeExercise(2, 0);
        addTo(b, 2, {"push-up"});  // order 2, like the crunch's
        b.swapExercise(2, 1);      // a swap may bring one already there
        QTRY_VERIFY(nav()->depth() > 0);
        QCOMPARE(topProps().value("titleKey").toString(), QStringLiteral("gym.swap_exercise"));
        QVERIFY(!topProps().value("multiSelect").toBool());
        pick({"crunch"});
        QTRY_COMPARE(idsOf(b, 2), (QStringList{"crunch", "crunch"}));
        QCOMPARE(rowsOf(b, 2, "key"), (QStringList{"crunch#0", "crunch#1"}));
        const auto rows = [&b] { return b.builderDays().constFirst().exercises; };
        QCOMPARE(rows().at(0), rows().at(1));

        b.editTargets(2, 1);
        QTRY_VERIFY(nav()->depth() > 0);
        PlanExercise edited = rows().at(1);
        edited.targetSets = 5;
        nav()->pop(QVariant::fromValue(edited));
        QTRY_COMPARE(rows().at(1).targetSets, 5);
        QCOMPARE(rows().at(0).targetSets, 3);
        QCOMPARE(rowsOf(b, 2, "summary"), (QStringList{"3 × 8-12", "5 × 8-12"}));

        b.swapExercise(2, 1);
        pick({"plank"});
        QTRY_COMPARE(idsOf(b, 2), (QStringList{"crunch", "plank"}));
        QCOMPARE(rows().at(1).targetSets, 5); // a swap keeps the targets
        QCOMPARE(rowsOf(b, 2, "key"), (QStringList{"crunch#0", "plank#0"}));

        // A sheet dismissed without Done keeps the row.
        b.editTargets(2, 0);
        QTRY_VERIFY(nav()->depth() > 0);
        nav()->pop();
        deliver();
        QCOMPARE(rows().at(0).targetSets, 3);
    }

    // A row the catalogue does not know shows its id, and its swap opens
    // the picker with nothing to replace.
    void unknownExerciseRow()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        b.toggleDay(3);
        addTo(b, 3, {"crunch"});
        QVariantMap doc = m_f.read("workouts/crunch");
        doc.insert("is_active", false);
        m_f.put("workouts/crunch", doc);
        QTRY_VERIFY(!m_f.plans->getExerciseById("crunch"));
        QCOMPARE(card(b, 3).value("exercises").toList().constFirst().toMap().value("name").toString(), QStringLiteral("crunch"));
        b.swapExercise(3, 0);
        QTRY_VERIFY(nav()->depth() > 0);
        QVERIFY(!topProps().contains("replacing"));
        nav()->pop();
    }

    // Weeks run 1 to 24 from 4; the start date from yesterday to a year on.
    void scheduleBounds()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        QCOMPARE(b.weeks(), 4);
        for (int i = 0; i < 30; ++i) b.stepWeeks(1);
        QCOMPARE(b.weeks(), PlanBuilderScreenState::kMaxWeeks);
        for (int i = 0; i < 30; ++i) b.stepWeeks(-1);
        QCOMPARE(b.weeks(), PlanBuilderScreenState::kMinWeeks);

        QCOMPARE(b.startDate(), QDate(2026, 3, 3));
        QCOMPARE(b.startDateText(), QStringLiteral("3 Mar 2026"));
        QCOMPARE(b.firstDate(), QDate(2026, 3, 2));
        QCOMPARE(b.lastDate(), QDate(2027, 3, 3));
        const auto choose = [&b](const QDate &date) {
            b.pickStartDate();
            QTRY_VERIFY(nav()->depth() > 0);
            nav()->pop(date);
            deliver();
        };
        choose(QDate(2026, 3, 2));
        QCOMPARE(b.startDate(), QDate(2026, 3, 2));
        choose(QDate(2027, 3, 4)); // beyond the year: kept as it was
        QCOMPARE(b.startDate(), QDate(2026, 3, 2));
        b.pickStartDate();
        QTRY_VERIFY(nav()->depth() > 0);
        nav()->pop(); // dismissed
        deliver();
        QCOMPARE(b.startDate(), QDate(2026, 3, 2));
    }

    // Nothing to train: an error and nothing written. A failed write: the
    // error toast, the builder as it was and ready again. Then a plan of
    // the days with exercises only, default names filled in, and the
    // builder closes.
    void create()
    {
        PlanBuilderScreenState b;
        b.setProperty("plans", QVariant::fromValue(m_f.plans));
        b.toggleDay(4);
        b.setProperty("name", "   ");
        b.create();
        QCOMPARE(toastMessage(), QStringLiteral("Add at least one workout day with exercises."));
        QVERIFY(!b.saving());

        addTo(b, 4, {"plank"});
        b.setTitle(4, "  ");
        b.toggleDay(6); // switched on, left empty
        QCOMPARE(b.dayMap().keys(), QList<int>{4});
        QCOMPARE(b.dayMap().value(4).second, QStringLiteral("Workout"));

        nav()->push("plan-builder");
        m_f.db->failNextCommit();
        b.create();
        QTRY_VERIFY(!b.saving());
        QCOMPARE(toastMessage(), QStringLiteral("Could not create the plan. Try again."));
        QCOMPARE(nav()->depth(), 1);
        QCOMPARE(idsOf(b, 4), QStringList{"plank"});

        b.create();
        QTRY_COMPARE(nav()->depth(), 0);
        QTRY_VERIFY(!b.saving());
        QCOMPARE(toastMessage(), QStringLiteral("Plan created — let's go! 💪"));
        QTRY_COMPARE(m_f.plans->plansV2().size(), 1);
        const QString planId = m_f.plans->plansV2().firstKey();
        const QVariantMap plan = m_f.read("user_plans/" + planId);
        QCOMPARE(plan.value("title_en").toString(), QStringLiteral("My plan"));
        QCOMPARE(plan.value("days_per_week").toInt(), 1);
        QCOMPARE(plan.value("end_date").toString(), QStringLiteral("2026-03-30"));
        const QVariantMap thursday = m_f.read("plan_days/" + planId + "_2026-03-05");
        QCOMPARE(thursday.value("type").toString(), QStringLiteral("workout"));
        QCOMPARE(thursday.value("title_en").toString(), QStringLiteral("Workout"));
        QCOMPARE(m_f.read("plan_days/" + planId + "_2026-03-07").value("type").toString(), QStringLiteral("rest"));
    }
};

QTEST_MAIN(PlanBuilderTest)
#include "test_plan_builder.moc"

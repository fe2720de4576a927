/*
 * Exercises the plan store and the older-plan migration. LegacyPlanMigrator's prescription
 * parsing, title translation, eligibility and dry run are called as pure functions, with a fixed
 * Wednesday as now. Edits, late marks, manual plans and the real migration go through GymFixture's
 * controllers, and the tests check them by reading the stored documents back. Fixture-backed tests
 * open the fixture first, either directly or through fourTuesdays, and cleanup closes it after
 * every run so each starts from fresh state. The static builders make sessions, week templates and
 * a three-day older plan, and the dry-run expectations below are derived from their weekday
 * entries.
 */
#include "GymFixture.h"
#include "support/TestGround.h"

#include "coordinators/LegacyPlanMigrator.h"
#include "utils/Session.h"

#include <QtTest>

// Plan-day edits, manual plans and the move of older plans, against the
// local cloud; the migration's dry run as a pure function.
class PlanChangesTest : public QObject {
    Q_OBJECT
    GymFixture m_f;

    // Off-default fields (order 9, warm-up, 120 s rest) let editPayloads tell which fields the
    // store keeps as given and which, like order, it renumbers by position.
    static PlanExercise planExercise(const QString &id, std::optional<double> weight = std::nullopt)
    {
        PlanExercise pe;
        pe.order = 9;
        pe.exerciseId = id;
        pe.targetSets = 4;
        pe.targetReps = "6-8";
        pe.targetWeightKg = weight;
        pe.restSeconds = 120;
        pe.isWarmup = true;
        return pe;
    }
    // A four-week plan p1 with Tuesday workouts from 2026-03-03.
    void fourTuesdays()
    {
        // p1 is the profile's current plan, so the days written below are what
        // planDaysForActivePlan reports.
        m_f.open({{"currentPlanId", "p1"}}, false);
        m_f.putPlan("p1");
        // Four consecutive Tuesdays, each a workout with a single push-up.
        for (const char *d : {"2026-03-03", "2026-03-10", "2026-03-17", "2026-03-24"})
            m_f.putDay("p1", d, {GymFixture::exercise(1, "push-up")});
        // A rest day on the Wednesday between the first two Tuesdays; swapPlanDays later trades it
        // with a workout.
        m_f.putDay("p1", "2026-03-04", {}, "rest");
        // Waits until all five days (four workouts and the rest day) have reached the controller,
        // since edits act only on days it holds, as lateMark and the failing swap show.
        QTRY_COMPARE(m_f.plans->planDaysForActivePlan().size(), 5);
    }
    // Reads a day's stored edit log; an absent field gives an empty list, which is how
    // editPayloads sees that no entry was written.
    QVariantList edits(const QString &day) { return m_f.read("plan_days/p1_" + day).value("edits").toList(); }

    // A session of an older plan, logged at `at` (local to the fixture).
    static ExerciseSession older(const QString &planId, int week, int dow, const QString &slug, const QDateTime &at,
                                 double weight = 0, bool completed = true)
    {
        ExerciseSession s;
        s.planId = planId;
        s.phaseNumber = week;
        s.dayOfWeek = dow;
        s.exerciseSlug = slug;
        s.workoutTitle = "صدر";
        s.createdAt = at;
        s.isCompleted = completed;
        // Sets are attached only for a positive weight, so weight 0 gives a session with no sets;
        // dryRun reads the weight back as the backfilled day's target weight.
        if (weight > 0) {
            WorkoutSet set;
            set.reps = 8;
            set.weight = weight;
            s.sets.append(set);
        }
        return s;
    }
    static WeekTemplate entry(int dow, const QString &title, const QStringList &slugs)
    {
        WeekTemplate t;
        t.dow = dow;
        t.title = title;
        // Each item pairs a slug with the prescription text the migrator parses into sets and
        // reps.
        for (const QString &slug : slugs) t.items.append({slug, "3 sets of 10 reps"});
        return t;
    }
    static WorkoutPlanModel legacyPlan(int weeks)
    {
        WorkoutPlanModel p;
        p.id = "old";
        p.uid = "u1";
        p.status = "active";
        p.weeks = weeks;
        p.rationale = "خطة متوازنة";
        p.inputs.level = "beginner";
        // Monday, Wednesday and Friday entries (dow 1, 3, 5), whose titles dryRun expects to
        // translate to Chest, Back and Legs; weeks comes from the caller, so weekShift can pass 0.
        p.weekTemplate = {entry(1, "صدر", {"bench"}), entry(3, "ظهر", {"row"}), entry(5, "أرجل", {"squat"})};
        return p;
    }
    // Identity slug mapping passed to plan(), so the expected documents use the template's slugs
    // unchanged.
    static QString same(const QString &slug) { return slug; }
    // A Wednesday morning.
    static QDateTime wednesday() { return QDateTime(QDate(2026, 3, 4), QTime(9, 0), QTimeZone("Asia/Riyadh")); }

private slots:
    // Runs after every test function and every data row, so each one reopens its own fixture.
    void cleanup() { m_f.close(); }

    void parsePrescription_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<QString>("reps");
        QTest::addColumn<int>("sets");
        // Arabic-Indic digits and words are understood: a set range yields its lower bound (3),
        // and reps come out in western digits.
        QTest::newRow("arabic words and digits") << "٣-٤ مجموعات × ١٠ تكرار" << false << "10" << 3;
        QTest::newRow("english range") << "4 sets of 8-12 reps" << false << "8-12" << 4;
        // An en dash in the rep range comes out as a plain hyphen.
        QTest::newRow("en dash") << "3 sets x 8–10 reps" << false << "8-10" << 3;
        // Training to failure, in English or in Arabic, becomes the rep string AMRAP.
        QTest::newRow("amrap") << "3 sets to failure" << false << "AMRAP" << 3;
        QTest::newRow("arabic failure") << "٢ مجموعة حتى الفشل" << false << "AMRAP" << 2;
        // Text with no set count falls back to 3 sets; a bare duration keeps only its number as
        // reps.
        QTest::newRow("time") << "45 sec" << false << "45" << 3;
        // Empty text and an absent value both give the defaults, 10-12 reps and 3 sets.
        QTest::newRow("empty") << "" << false << "10-12" << 3;
        QTest::newRow("absent") << "" << true << "10-12" << 3;
    }
    void parsePrescription()
    {
        QFETCH(QString, text);
        QFETCH(bool, absent);
        // An absent prescription is passed as nullopt rather than as an empty string, so the last
        // two rows cover distinct inputs.
        const auto [reps, sets] = LegacyPlanMigrator::parsePrescription(absent ? std::nullopt : std::optional(text));
        QTEST(reps, "reps");
        QTEST(sets, "sets");
    }

    void translateDayTitle_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("english");
        QTest::newRow("exact key") << "رجل" << "Legs";
        // When a title holds several keys, the first match in the migrator's table wins, not the
        // first in the text.
        QTest::newRow("first key in table order") << "أكتاف و صدر" << "Chest";
        // Whitespace around the key is trimmed before the lookup.
        QTest::newRow("trimmed key") << "  كامل " << "Full Body";
        QTest::newRow("latin key") << "Full Body" << "Full Body";
        // With no known key, the trimmed title passes through unchanged.
        QTest::newRow("no key, trimmed") << "  Mobility  " << "Mobility";
    }
    void translateDayTitle()
    {
        QFETCH(QString, title);
        QTEST(LegacyPlanMigrator::translateDayTitle(title), "english");
    }

    void eligibility_data()
    {
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("eligible");
        // Exactly ten days old (864,000,000 ms) is no longer eligible; one hour less still is, and
        // so is a session stamped in the future (negative age).
        QTest::newRow("10 days") << qint64(10) * 86'400'000 << false;
        QTest::newRow("9 d 23 h") << (qint64(9) * 24 + 23) * 3'600'000 << true;
        QTest::newRow("future") << qint64(-3'600'000) << true;
    }
    void eligibility()
    {
        QFETCH(qint64, ageMs);
        const QDateTime now = wednesday();
        // One session of the older plan at now minus the row's age; an empty session list is never
        // eligible.
        QTEST(LegacyPlanMigrator::isEligible({older("old", 1, 1, "bench", now.addMSecs(-ageMs))}, now), "eligible");
        QVERIFY(!LegacyPlanMigrator::isEligible({}, now));
    }

    // Backfill of trained days (collisions shifted, latest per slot,
    // weights), the remaining weeks from this Wednesday on, rest days from
    // today only, and the plan's dated fields.
    void dryRun()
    {
        const QDateTime now = wednesday();
        // Monday 18:00, nine days before now and in now's zone, so the slot dates are computed in
        // the same zone as today.
        const QDateTime mon = QDateTime(QDate(2026, 2, 23), QTime(18, 0), now.timeZone());
        const QList<ExerciseSession> sessions{
            older("old", 1, 1, "bench", mon, 40),
            older("old", 1, 1, "bench", mon.addSecs(3600), 50),   // latest of its slot
            older("old", 1, 3, "row", mon, 30),                   // same date: moves a day on
            older("other", 1, 1, "bench", mon.addDays(1), 0),     // another plan: a session, no day
        };
        // A two-week older plan with the identity slug mapping and no I/O; the result holds the
        // documents migrate would write.
        const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(legacyPlan(2), same, now, sessions);

        // Backfilled days are keyed by plan id plus date; the row session shared Monday's date, so
        // it moved on to the next free day, the Tuesday.
        const QVariantMap backMon = dry.planDayDocs.docs.value("old_2026-02-23");
        const QVariantMap backWed = dry.planDayDocs.docs.value("old_2026-02-24");
        QCOMPARE(backMon.value("status").toString(), QStringLiteral("completed"));
        QCOMPARE(backMon.value("title_en").toString(), QStringLiteral("Chest"));
        // Two bench sessions share the week-1 Monday slot; only the later one, 50 kg an hour after
        // the 40 kg one, supplies the target weight.
        QCOMPARE(backMon.value("exercises").toList().constFirst().toMap().value("target_weight_kg").toDouble(), 50.0);
        QCOMPARE(backWed.value("title_ar").toString(), QStringLiteral("ظهر"));
        // The Wednesday of that week had no session, so no document fills it even though the
        // template has an entry there.
        QVERIFY(!dry.planDayDocs.contains("old_2026-02-25")); // past days without sessions get nothing

        // Week 1's Friday and all of week 2 remain. This week's Monday and
        // Wednesday... week 1 has only Friday left: it stays this week; week 2
        // (Mon, Wed, Fri) starts next Monday.
        QStringList scheduled;
        for (const QString &id : dry.planDayDocs.ids) {
            const QVariantMap d = dry.planDayDocs.docs.value(id);
            // Scheduled days are the workouts without a status; backfilled days carry status
            // completed and are left out.
            if (d.value("type") == "workout" && !d.contains("status")) scheduled.append(d.value("date").toString());
        }
        // Friday of this week for week 1, then Monday, Wednesday and Friday of next week for week
        // 2.
        QCOMPARE(scheduled, (QStringList{"2026-03-06", "2026-03-09", "2026-03-11", "2026-03-13"}));
        QCOMPARE(dry.daysScheduled, 4);
        // Rest days start at today: today gets one, and so does the Thursday between week 2's
        // Wednesday and Friday.
        QCOMPARE(dry.planDayDocs.docs.value("old_2026-03-04").value("type").toString(), QStringLiteral("rest")); // today
        QCOMPARE(dry.planDayDocs.docs.value("old_2026-03-12").value("type").toString(), QStringLiteral("rest"));
        // Yesterday, although empty, is before today and gets no rest day.
        QVERIFY(!dry.planDayDocs.contains("old_2026-03-03"));

        // Four sessions, three mirrored: the two bench sessions of one slot collapse to the
        // latest, and the other plan's session is still mirrored, keyed by user, date and slug,
        // without adding a plan day.
        QCOMPARE(dry.sessionsMirrored, 3); // bench twice in one slot -> the latest
        QVERIFY(dry.sessionDocs.contains("u1_2026-02-24_bench"));
        // The start date is the earliest backfilled day and the end date the last scheduled
        // workout; title_en joins the translated template titles in order, the rationale fills
        // only the Arabic field, and the migration record counts the two backfilled days.
        QCOMPARE(dry.planDoc.value("start_date").toString(), QStringLiteral("2026-02-23"));
        QCOMPARE(dry.planDoc.value("end_date").toString(), QStringLiteral("2026-03-13"));
        QCOMPARE(dry.planDoc.value("title_en").toString(), QStringLiteral("Chest · Back · Legs"));
        QCOMPARE(dry.planDoc.value("rationale_ar").toString(), QStringLiteral("خطة متوازنة"));
        QCOMPARE(dry.planDoc.value("rationale_en").toString(), QString());
        QCOMPARE(dry.planDoc.value("v1_migration").toMap().value("days_backfilled").toLongLong(), 2);
    }

    // A first remaining week with an entry before today moves it and every
    // later week one week on; weeks 0 schedules nothing and rests nowhere.
    void weekShift_data()
    {
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QStringList>("dates");
        // With no sessions and today a Wednesday, week 1's Monday is already past, so it moves to
        // next Monday while Wednesday (today) and Friday stay; week 2 then moves a week on as
        // well, to the week after next, and the shifted Monday comes first in the id order.
        QTest::newRow("two weeks") << 2 << QStringList{"2026-03-09", "2026-03-04", "2026-03-06", "2026-03-16", "2026-03-18", "2026-03-20"};
        QTest::newRow("no weeks") << 0 << QStringList{};
    }
    void weekShift()
    {
        QFETCH(int, weeks);
        QFETCH(QStringList, dates);
        const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(legacyPlan(weeks), same, wednesday(), {});
        QStringList workouts;
        for (const QString &id : dry.planDayDocs.ids)
            if (dry.planDayDocs.docs.value(id).value("type") == "workout") workouts.append(dry.planDayDocs.docs.value(id).value("date").toString());
        QCOMPARE(workouts, dates);
        if (weeks == 0) {
            // Zero weeks writes no day documents at all, and the plan still starts today.
            QCOMPARE(dry.planDayDocs.size(), 0);
            QCOMPARE(dry.planDoc.value("start_date").toString(), QStringLiteral("2026-03-04"));
        }
    }

    // Two groups whose search reaches today: the later group's day replaces
    // the earlier one in its place.
    void backfillCollisionAtToday()
    {
        const QDateTime now = wednesday();
        // Both sessions were logged today, an hour and half an hour ago, for different template
        // days, so both groups search for a free date and end at today.
        const QList<ExerciseSession> sessions{older("old", 1, 1, "bench", now.addSecs(-3600)),
                                              older("old", 1, 3, "row", now.addSecs(-1800))};
        const LegacyMigrationPlan dry = LegacyPlanMigrator::plan(legacyPlan(1), same, now, sessions);
        // The later (row) group's day takes today's document, yet it keeps the earlier group's
        // first place in the id order.
        QCOMPARE(dry.planDayDocs.docs.value("old_2026-03-04").value("title_ar").toString(), QStringLiteral("ظهر"));
        QCOMPARE(dry.planDayDocs.ids.constFirst(), QStringLiteral("old_2026-03-04"));
    }

    // The store's edits: one merge write each, `edits` by union, the
    // same-weekday days in the same batch.
    void editPayloads()
    {
        fourTuesdays();
        // With false, only this day is written; empty added and removed lists write no edit entry.
        QCoro::waitFor(m_f.plans->updatePlanDayExercises("2026-03-03", {planExercise("squat", 60)}, {}, {}, false));
        QVariantMap day = m_f.read("plan_days/p1_2026-03-03");
        QVERIFY(!day.contains("edits"));
        QCOMPARE(day.value("last_modified_by").toString(), QStringLiteral("user"));
        const QVariantMap ex = day.value("exercises").toList().constFirst().toMap();
        // The store renumbers order from the exercise's position (1) instead of keeping 9; the
        // other targets are stored as given, and the document is stamped with the user and the
        // uid.
        QCOMPARE(ex.value("order").toInt(), 1);
        QCOMPARE(ex.value("target_weight_kg").toDouble(), 60.0);
        QCOMPARE(ex.value("rest_seconds").toInt(), 120);
        QCOMPARE(ex.value("is_warmup").toBool(), true);
        QCOMPARE(day.value("uid").toString(), m_f.uid);

        // With true, the same edit reaches every day on that weekday; each gets exactly one entry
        // because the first edit logged none.
        QCoro::waitFor(m_f.plans->updatePlanDayExercises("2026-03-03", {planExercise("lunge")}, {"Lunge"}, {"Squat"}, true));
        for (const char *d : {"2026-03-03", "2026-03-10", "2026-03-17", "2026-03-24"})
            QCOMPARE(edits(d).size(), 1);

        // A rest day keeps is_late and status.
        m_f.put("plan_days/p1_2026-03-10", [&] { QVariantMap d = m_f.read("plan_days/p1_2026-03-10"); d.insert("is_late", true); d.insert("status", "x"); return d; }());
        QCoro::waitFor(m_f.plans->convertPlanDayToRest("2026-03-10", {"Lunge"}, false));
        day = m_f.read("plan_days/p1_2026-03-10");
        QCOMPARE(day.value("type").toString(), QStringLiteral("rest"));
        QVERIFY(day.value("is_late").toBool());
        QCOMPARE(day.value("status").toString(), QStringLiteral("x"));
        QCOMPARE(edits("2026-03-10").last().toMap().value("converted_to").toString(), QStringLiteral("rest"));

        // A swap writes both days, each naming the other.
        QTRY_COMPARE(m_f.plans->planDay("2026-03-10")->type, QStringLiteral("rest"));
        // Swaps the rest Wednesday with the third Tuesday's workout: the types trade places, and
        // each day's new edit entry names the other's date.
        QCoro::waitFor(m_f.plans->swapPlanDays("2026-03-04", "2026-03-17"));
        QCOMPARE(m_f.read("plan_days/p1_2026-03-04").value("type").toString(), QStringLiteral("workout"));
        QCOMPARE(m_f.read("plan_days/p1_2026-03-17").value("type").toString(), QStringLiteral("rest"));
        QCOMPARE(edits("2026-03-04").last().toMap().value("swapped_with").toString(), QStringLiteral("2026-03-17"));
        QCOMPARE(edits("2026-03-17").last().toMap().value("swapped_with").toString(), QStringLiteral("2026-03-04"));
        // A swap with a date the plan holds no day for fails.
        QVERIFY(fails(m_f.plans->swapPlanDays("2026-03-04", "2026-03-05")));
    }

    // Once per run, retried after a failure, never for a day not held.
    void lateMark()
    {
        fourTuesdays();
        // The first mark's commit fails and leaves no is_late; the next call then retries instead
        // of treating the day as marked.
        m_f.db->failNextCommit();
        QCoro::waitFor(m_f.plans->markPlanDayLate("2026-03-03"));
        QVERIFY(!m_f.read("plan_days/p1_2026-03-03").contains("is_late"));
        QCoro::waitFor(m_f.plans->markPlanDayLate("2026-03-03"));
        const qint64 first = m_f.read("plan_days/p1_2026-03-03").value("marked_late_at").toLongLong();
        QVERIFY(first > 0);
        // A later successful call, 1000 ms on, keeps the first timestamp, so a day is stamped only
        // once.
        Clock::advance(1000);
        QCoro::waitFor(m_f.plans->markPlanDayLate("2026-03-03"));
        QCOMPARE(m_f.read("plan_days/p1_2026-03-03").value("marked_late_at").toLongLong(), first);

        // For a date the plan has no day for, nothing is created.
        QCoro::waitFor(m_f.plans->markPlanDayLate("2026-03-05"));
        QVERIFY(m_f.read("plan_days/p1_2026-03-05").isEmpty());
    }

    // 1 weekday × 4 weeks from a late evening; 7 × weeks days across a
    // daylight-saving change; the previous plan archived, the profile last.
    void manualPlan_data()
    {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<QString>("endDate");
        // Started at 23:30 on a Tuesday, which is still the start date in the plan's zone; 4 weeks
        // end 27 days later.
        QTest::newRow("late evening") << "Asia/Riyadh" << QDateTime(QDate(2026, 3, 3), QTime(23, 30), QTimeZone("Asia/Riyadh")) << 4 << "2026-03-30";
        // Two weeks from a Monday midnight, across a clock change, end 13 days later with no day
        // skipped or doubled.
        QTest::newRow("dst in Berlin") << "Europe/Berlin" << QDateTime(QDate(2026, 3, 23), QTime(0, 0), QTimeZone("Europe/Berlin")) << 2 << "2026-04-05";
    }
    void manualPlan()
    {
        QFETCH(QString, zone);
        QFETCH(QDateTime, start);
        QFETCH(int, weeks);
        fourTuesdays();
        Clock::setZone(QTimeZone(zone.toUtf8()));
        const QString id = QCoro::waitFor(m_f.plans->createManualPlan(
            "Mine", start, {{start.date().dayOfWeek(), {{planExercise("squat"), planExercise("lunge")}, "Legs"}}}, weeks));
        const QVariantMap plan = m_f.read("user_plans/" + id);
        QCOMPARE(plan.value("start_date").toString(), start.date().toString(Qt::ISODate));
        QTEST(plan.value("end_date").toString(), "endDate");
        QCOMPARE(plan.value("days_per_week").toInt(), 1);
        int workouts = 0, all = 0;
        // Walks every date from start to the last day inclusive (7 × weeks days), requires a
        // document for each, and checks that the second exercise was renumbered to order 2.
        for (QDate d = start.date(); d <= start.date().addDays(7 * weeks - 1); d = d.addDays(1)) {
            const QVariantMap day = m_f.read("plan_days/" + id + "_" + d.toString(Qt::ISODate));
            QVERIFY2(!day.isEmpty(), qPrintable(d.toString()));
            ++all;
            if (day.value("type") == "workout") {
                ++workouts;
                QCOMPARE(day.value("exercises").toList().at(1).toMap().value("order").toInt(), 2);
            }
        }
        QCOMPARE(all, 7 * weeks);
        QCOMPARE(workouts, weeks);
        // The previously current p1 is archived, and the profile now names the new plan.
        QCOMPARE(m_f.read("user_plans/p1").value("status").toString(), QStringLiteral("archived"));
        QCOMPARE(m_f.read("users/" + m_f.uid).value("currentPlanId").toString(), id);
        // A plan with no workout days is refused.
        QVERIFY(fails(m_f.plans->createManualPlan("x", start, {}, 1)));
    }

    // 64 weeks is 450 writes with the profile (one run); with an archive
    // 451: a failure of the second run leaves currentPlanId as it was.
    void manualPlanRuns_data()
    {
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("failSecond");
        // Without a previous plan, the failure armed after the first commit finds no second commit
        // to hit.
        QTest::newRow("450, one run") << false << true;
        QTest::newRow("451, second run fails") << true << true;
        QTest::newRow("451, both runs") << true << false;
    }
    void manualPlanRuns()
    {
        QFETCH(bool, previous);
        QFETCH(bool, failSecond);
        // Only with a previous plan is there a p1 to archive, which adds the 451st write.
        m_f.open(previous ? QVariantMap{{"currentPlanId", "p1"}} : QVariantMap{}, false);
        if (previous) m_f.putPlan("p1");
        int commits = 0;
        bool listening = false;
        // Deliveries come inside each commit: arm the failure after the first.
        auto sub = m_f.db->collection("plan_days").addSnapshotListener(
            [&](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &) {
                listening = true;
                // The initial delivery of the still-empty collection has no changes and is not
                // counted.
                if (snap.docChanges().isEmpty()) return;
                if (++commits == 1 && failSecond) m_f.db->failNextCommit();
            });
        // Waits for that initial delivery so the listener is attached before any commit.
        QTRY_VERIFY(listening);
        const bool twoRuns = previous;
        // 64 weeks give 448 day documents; with the plan and the profile that makes 450 writes.
        const bool failed = fails(m_f.plans->createManualPlan("Long", Clock::now(), {{1, {{planExercise("squat")}, "A"}}}, 64));
        sub.remove();
        // Only a two-run save whose second run fails reports failure, and then the profile still
        // names p1 because its update comes in the last run.
        QCOMPARE(failed, twoRuns && failSecond);
        const QString current = m_f.read("users/" + m_f.uid).value("currentPlanId").toString();
        if (failed) QCOMPARE(current, QStringLiteral("p1"));
        else QVERIFY(current != "p1" && !current.isEmpty());
        // The archive is the 450th write: in the first run.
        QCOMPARE(m_f.read("user_plans/p1").value("status").toString(), previous ? QStringLiteral("archived") : QString());
    }

    // A plan saved right after start, before the profile and the plans have
    // arrived, archives the plan followed until then: one plan stays active.
    void manualPlanRightAfterStart_data()
    {
        QTest::addColumn<bool>("named"); // the profile names the plan, or an older plan is held
        QTest::newRow("profile's current plan") << true;
        QTest::newRow("older plan without a current id") << false;
    }
    void manualPlanRightAfterStart()
    {
        QFETCH(bool, named);
        // named: the profile names p1; otherwise p1 is an older-schema plan of 4 weeks and the
        // profile names no plan.
        m_f.prepare(named ? QVariantMap{{"currentPlanId", "p1"}} : QVariantMap{}, false);
        m_f.putPlan("p1", named ? QVariantMap{} : QVariantMap{{"schema_version", 1}, {"weeks", 4}});
        m_f.start(false, false);
        // Saved the moment the controllers hear of the sign-in, their reads under way.
        QObject moment;
        std::optional<QCoro::Task<QString>> saving;
        bool heldAnything = true;
        // Called on session uid changes; the guard ignores sign-outs and any later notice, so the
        // plan is saved only once.
        Session::listen(&moment, [&](const QString &uid) {
            if (uid.isEmpty() || saving) return;
            // Records whether the controllers held anything yet; the test expects nothing, so the
            // save truly runs before the profile and plans arrive.
            heldAnything = m_f.user->hasProfile() || m_f.plans->hasActivePlan() || !m_f.plans->userPlans().isEmpty();
            saving = m_f.plans->createManualPlan("New", Clock::now(), {{1, {{planExercise("squat")}, "A"}}}, 1);
        });
        QTRY_VERIFY(saving);
        QVERIFY(!heldAnything);
        const QString id = QCoro::waitFor(std::move(*saving));
        QCOMPARE(m_f.read("user_plans/p1").value("status").toString(), QStringLiteral("archived"));
        // Queries the store, not the controller, for this user's active plans: there must be
        // exactly one, the new plan.
        const cloud::QuerySnapshot active = QCoro::waitFor(
            m_f.db->collection("user_plans").whereEqualTo("uid", m_f.uid).whereEqualTo("status", "active").get());
        QCOMPARE(active.size(), 1);
        QCOMPARE(active.docs().first().id(), id);
        // The controller eventually follows the store to the new plan.
        QTRY_COMPARE(m_f.plans->activePlanId().value_or(QString()), id);
    }

    // migrate writes the dry run; with the profile's id pointing at the
    // older plan the offer goes away after a move.
    void migrateAgainstCloud()
    {
        m_f.open({}, false);
        // An older plan written straight to the store: one week, a single Friday entry with one
        // row item.
        m_f.put("user_plans/old", {{"uid", m_f.uid}, {"status", "active"}, {"created_at", 1700000000}, {"weeks", 1},
                                   {"week_template", QVariantList{QVariantMap{{"dow", 5}, {"title", "ظهر"},
                                       {"items", QVariantList{QVariantMap{{"slug", "row"}, {"notes", "3 sets of 10 reps"}}}}}}}});
        // Waits until the controller offers it as an older active plan.
        QTRY_VERIFY(LegacyPlanMigrator::legacyActivePlan(*m_f.plans));
        // migrate computes the dry run from the registered controllers and writes its documents.
        const LegacyMigrationPlan done = QCoro::waitFor(LegacyPlanMigrator::migrate(Registry::find<WorkoutPlansController>(), Registry::find<ExerciseSessionController>()));
        QCOMPARE(done.daysScheduled, 1);
        // The one Friday becomes a workout whose title translates to Back.
        QCOMPARE(m_f.read("plan_days/old_2026-03-06").value("title_en").toString(), QStringLiteral("Back"));
        // The profile now names the moved plan and the plan stays active; once the controller sees
        // this, the offer disappears and the migrator is idle again.
        QCOMPARE(m_f.read("users/" + m_f.uid).value("currentPlanId").toString(), QStringLiteral("old"));
        QCOMPARE(m_f.read("user_plans/old").value("status").toString(), QStringLiteral("active"));
        QTRY_VERIFY(!LegacyPlanMigrator::legacyActivePlan(*m_f.plans));
        QVERIFY(!LegacyPlanMigrator::instance()->isMigrating());
        // With no older plan left, a second migrate fails.
        QVERIFY(fails(LegacyPlanMigrator::migrate(Registry::find<WorkoutPlansController>(), Registry::find<ExerciseSessionController>())));
    }
};

QTEST_MAIN(PlanChangesTest)
#include "test_plan_changes.moc"

#include "GymFixture.h"

#include "utils/Session.h"

#include <QtTest>

// The plan store and the session store against the local cloud.
class WorkoutStoreTest : public QObject {
    Q_OBJECT
    GymFixture m_f;

    QString sessionId(const QString &day, const QString &exerciseId) const { return m_f.uid + "_" + day + "_" + exerciseId; }
    void save(const QString &day, const QString &exerciseId, QList<int> reps, std::optional<QString> notes = std::nullopt)
    {
        QList<SetEntryV2> sets;
        for (int r : reps) {
            SetEntryV2 s;
            s.reps = r;
            s.weightKg = 40.0;
            sets.append(s);
        }
        QCoro::waitFor(m_f.sessions->saveV2Session(day, std::nullopt, exerciseId, notes, QStringLiteral("p1"), sets));
    }

private slots:
    void cleanup() { m_f.close(); }

    // The profile's currentPlanId wins; without one the held older plan
    // counts; the held plan also answers hasActivePlan and today's workout.
    void activePlanPrecedence_data()
    {
        QTest::addColumn<QVariantMap>("profile");
        QTest::addColumn<bool>("profileLoaded");
        QTest::addColumn<QString>("active");
        QTest::newRow("profile id") << QVariantMap{{"currentPlanId", "dated"}} << true << "dated";
        QTest::newRow("empty profile id") << QVariantMap{{"currentPlanId", ""}} << true << "older";
        QTest::newRow("no profile id") << QVariantMap{} << true << "older";
        QTest::newRow("no profile loaded") << QVariantMap{{"currentPlanId", "dated"}} << false << "older";
    }
    void activePlanPrecedence()
    {
        QFETCH(QVariantMap, profile);
        QFETCH(bool, profileLoaded);
        m_f.open(profile, false);
        if (!profileLoaded) {
            // A plan store with no profile to take the plan id from.
            Registry::remove<UserController>();
            Registry::remove<WorkoutPlansController>();
            m_f.user = nullptr;
            m_f.plans = Registry::put(new WorkoutPlansController(nullptr));
        }
        m_f.put("user_plans/older", {{"uid", m_f.uid}, {"status", "active"}, {"created_at", 1700000000},
                                     {"week_template", QVariantList{QVariantMap{{"dow", 2}, {"title", "Legs"}, {"items", QVariantList()}}}}});
        m_f.putPlan("dated", {{"status", "archived"}});
        QTRY_COMPARE(m_f.plans->plansV2().size(), 2);
        QTEST(m_f.plans->activePlanId().value_or(QString()), "active");
        QVERIFY(m_f.plans->hasActivePlan());
        QCOMPARE(m_f.plans->currentPlan()->id, QStringLiteral("older"));
        QCOMPARE(m_f.plans->getTodaysWorkout()->title, QStringLiteral("Legs")); // a Tuesday

        // Archiving the held plan does not replace it before sign-out.
        m_f.put("user_plans/older", {{"uid", m_f.uid}, {"status", "archived"}});
        QTRY_COMPARE(m_f.plans->userPlans().constFirst().status, QStringLiteral("archived"));
        QCOMPARE(m_f.plans->currentPlan()->status, QStringLiteral("active"));
    }

    void noPlanAtAll()
    {
        m_f.open({}, false);
        QVERIFY(!m_f.plans->activePlanId());
        QVERIFY(!m_f.plans->hasActivePlan());
        QVERIFY(!m_f.plans->planDay("2026-03-03"));
        QVERIFY(m_f.plans->futureSameWeekdayDays("2026-03-03").isEmpty());
    }

    void futureSameWeekday_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a Tuesday") << "2026-03-03" << QStringList{"p1_2026-03-10", "p1_2026-03-17"};
        QTest::newRow("unparsable") << "2026-3-3" << QStringList();
    }
    void futureSameWeekday()
    {
        QFETCH(QString, day);
        m_f.open({{"currentPlanId", "p1"}}, false);
        for (const char *d : {"2026-02-24", "2026-03-03", "2026-03-04", "2026-03-10", "2026-03-17"})
            m_f.putDay("p1", d, {GymFixture::exercise(0, "push-up")});
        m_f.putDay("other", "2026-03-24", {GymFixture::exercise(0, "push-up")});
        QTRY_COMPARE(m_f.plans->planDays().size(), 6);
        QStringList ids;
        for (const PlanDay &d : m_f.plans->futureSameWeekdayDays(day)) ids.append(d.id);
        QTEST(ids, "expected");
        QCOMPARE(m_f.plans->planDaysForActivePlan().size(), 5);
    }

    // Plan days follow change by change: an odd document still reads (the
    // reader is lenient), a removed one leaves at once.
    void planDaysFollowChanges()
    {
        m_f.open({{"currentPlanId", "p1"}}, false);
        m_f.putDay("p1", "2026-03-03", {GymFixture::exercise(0, "push-up")});
        m_f.put("plan_days/p1_2026-03-05", {{"uid", m_f.uid}, {"exercises", "not a list"}, {"type", 7}});
        QTRY_COMPARE(m_f.plans->planDays().size(), 2);
        QVERIFY(m_f.plans->planDay("2026-03-05")->exercises.isEmpty());
        QCOMPARE(m_f.plans->planDay("2026-03-05")->date->date(), QDate(2026, 3, 5)); // from the id
        QCoro::waitFor(m_f.db->doc("plan_days/p1_2026-03-03").remove());
        QVERIFY(!m_f.plans->planDay("2026-03-03"));
    }

    void catalogueLookups()
    {
        m_f.open();
        QVERIFY(m_f.plans->getExerciseById("push-up"));
        QCOMPARE(m_f.plans->getExerciseById("push_up")->id, QStringLiteral("push-up")); // the slug
        QVERIFY(!m_f.plans->getExerciseBySlug("push-up"));
        for (const ExerciseModel &e : m_f.plans->exerciseCatalog()) {
            QVERIFY2(!e.nameEn.isEmpty() && !e.nameAr.isEmpty(), qPrintable(e.id));
            QVERIFY2(QFile::exists(QString(e.imgLink).replace("qrc:", ":")), qPrintable(e.imgLink));
            if (!e.videoLink.isEmpty()) QVERIFY2(QFile::exists(QString(e.videoLink).replace("qrc:", ":")), qPrintable(e.videoLink));
        }
        // An exercise that leaves the active catalogue leaves the store.
        QVariantMap doc = m_f.read("workouts/push-up");
        doc.insert("is_active", false);
        m_f.put("workouts/push-up", doc);
        QVERIFY(!m_f.plans->getExerciseById("push-up"));
    }

    // A second save keeps the first created_at and replaces the sets;
    // empty notes leave the earlier notes (merge write).
    void savedTwice()
    {
        m_f.open({}, false);
        save("2026-03-03", "push-up", {10, 8}, QStringLiteral("felt good"));
        const QVariantMap first = m_f.read("exercise_sessions/" + sessionId("2026-03-03", "push-up"));
        Clock::advance(60000);
        save("2026-03-03", "push-up", {12});
        const QVariantMap second = m_f.read("exercise_sessions/" + sessionId("2026-03-03", "push-up"));
        QCOMPARE(second.value("created_at"), first.value("created_at"));
        QCOMPARE(second.value("completed_at").toLongLong(), first.value("completed_at").toLongLong() + 60000);
        QCOMPARE(second.value("sets").toList().size(), 1);
        QCOMPARE(second.value("notes").toString(), QStringLiteral("felt good"));
        QCOMPARE(m_f.sessions->v2SessionFor("2026-03-03", "push-up")->sets.constFirst().reps, 12);
        // The profile's workout stamp.
        QTRY_VERIFY(m_f.read("users/" + m_f.uid).contains("last_workout_logged"));
    }

    // Removed documents leave their collection; an older session delivered
    // twice as added is held once; updating a missing session fails.
    void removalsAndUpdates()
    {
        m_f.open({}, false);
        save("2026-03-03", "push-up", {10});
        m_f.put("exercise_sessions/old1", {{"uid", m_f.uid}, {"exercise_slug", "push_up"}, {"created_at", qint64(1700000000000)},
                                           {"sets", QVariantList()}});
        QTRY_COMPARE(m_f.sessions->sessions().size(), 1);
        QCOMPARE(m_f.sessions->sessionsV2().size(), 1);

        QCoro::waitFor(m_f.sessions->updateExerciseSession(sessionId("2026-03-03", "push-up"), {WorkoutSet{5, 0.0, 60, {}}}));
        const QVariantMap updated = m_f.read("exercise_sessions/" + sessionId("2026-03-03", "push-up"));
        QCOMPARE(updated.value("sets").toList(), (QVariantList{QVariantMap{{"reps", 5}, {"rest_seconds", 60}}}));
        QVERIFY(fails(m_f.sessions->updateExerciseSession("missing", {})));

        QCoro::waitFor(m_f.sessions->deleteExerciseSession(sessionId("2026-03-03", "push-up")));
        QCoro::waitFor(m_f.sessions->deleteExerciseSession("old1"));
        QVERIFY(m_f.sessions->sessionsV2().isEmpty());
        QVERIFY(m_f.sessions->sessions().isEmpty());
    }

    // The local cloud stops a listener that fails; the store starts its
    // query again after the delay and catches up. The new query delivers
    // every document as added again: an older session stays held once.
    void restartAfterListenerError()
    {
        m_f.open({}, false);
        m_f.sessions->setRestartDelay(20);
        m_f.put("exercise_sessions/old1", {{"uid", m_f.uid}, {"exercise_slug", "push_up"}, {"created_at", qint64(1700000000000)}});
        QTRY_COMPARE(m_f.sessions->sessions().size(), 1);
        QVERIFY(m_f.sessions->hasSubscription());
        m_f.db->failQueryListeners("exercise_sessions");
        QVERIFY(!m_f.sessions->hasSubscription());
        save("2026-03-03", "push-up", {10}); // written while nobody listens
        QTRY_VERIFY(m_f.sessions->hasSubscription());
        QTRY_VERIFY(m_f.sessions->v2SessionFor("2026-03-03", "push-up"));
        QCOMPARE(m_f.sessions->sessions().size(), 1);
    }

    void savingSignedOutFails()
    {
        m_f.open({}, false);
        m_f.signOut();
        QTRY_VERIFY(!m_f.sessions->streamStarted());
        QVERIFY(fails(m_f.sessions->saveV2Session("2026-03-03", std::nullopt, "push-up", std::nullopt, std::nullopt, {})));
        QVERIFY(!m_f.sessions->v2SessionFor("2026-03-03", "push-up"));
    }

    // A session records a workout done: today and earlier days take one,
    // a day still to come does not, in the clock's own zone.
    void onlyDaysThatCame_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("stored");
        QTest::newRow("a missed day") << GymFixture::now() << "2026-02-27" << true;
        QTest::newRow("today") << GymFixture::now() << "2026-03-03" << true;
        QTest::newRow("tomorrow") << GymFixture::now() << "2026-03-04" << false;
        QTest::newRow("friday") << GymFixture::now() << "2026-03-06" << false;
        QTest::newRow("just before midnight") << GymFixture::now().addSecs(14 * 3600 + 59 * 60) << "2026-03-04" << false;
        QTest::newRow("just after midnight") << GymFixture::now().addSecs(15 * 3600) << "2026-03-04" << true;
    }
    void onlyDaysThatCame()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, day);
        QFETCH(bool, stored);
        m_f.open({}, false);
        Clock::setFixed(now);
        SetEntryV2 set;
        set.reps = 8;
        QCOMPARE(fails(m_f.sessions->saveV2Session(day, std::nullopt, "push-up", std::nullopt, QStringLiteral("p1"), {set})), !stored);
        QCOMPARE(!m_f.read("exercise_sessions/" + sessionId(day, "push-up")).isEmpty(), stored);
    }
};

QTEST_MAIN(WorkoutStoreTest)
#include "test_workout_store.moc"

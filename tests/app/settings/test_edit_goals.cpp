/*
 * Drives EditGoalsScreenState against a profile opened by the fixture, then reads the stored
 * document back to see what a save wrote. Each test opens the fixture with a fixed clock and the
 * goals map and builds the screen from the fixture's user. Cleanup closes the fixture after each
 * test. Saves and recalculations are coroutines run to completion with QCoro::waitFor. Their
 * outcome is checked through the return value, the last toast, the saved signal and the stored
 * profile.
 */
#include "SettingsFixture.h"

#include "screens/settings/EditGoalsScreenState.h"

#include <QtTest>

// The goals editor: calories and macros kept consistent, the weekly change
// clamped by direction, the checks, and the six ordered writes.
class EditGoalsTest : public QObject {
    Q_OBJECT
    SettingsFixture m_f;
    const QDateTime m_now{QDate(2026, 4, 20), QTime(9, 0), QTimeZone("Asia/Riyadh")};
    // The profile loses 10 kg at 1.2 kg a week. Its macros cover 150×4 + 200×4 + 65×9 = 1985 of
    // the 2000 calories.
    const QVariantMap m_goals{{"dailyCalories", 2000}, {"dailyProtein", 150}, {"dailyCarbs", 200}, {"dailyFat", 65},
                              {"currentWeight", 80.0}, {"targetWeight", 70.0}, {"weightChangePerWeek", -1.2}};

    // Reads the stored user document afresh on each call.
    QVariantMap profile() { return m_f.read("users/" + m_f.uid); }

private slots:
    // Toast texts are compared in English, so the locale is set once for the whole run.
    void initTestCase() { AppTranslations::setCurrentLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void cleanup() { m_f.close(); }

    void caloriesAndMacrosFollowEachOther()
    {
        m_f.open(m_now, m_goals);
        EditGoalsScreenState s(m_f.user);
        QCOMPARE(s.targetWeight(), QString("70.0"));
        // Each share is a fraction of the calorie goal: 150 × 4 / 2000 = 0.3, 200 × 4 / 2000 = 0.4
        // and 65 × 9 / 2000 = 0.2925.
        QCOMPARE(s.proteinShare(), 0.3);
        QCOMPARE(s.carbsShare(), 0.4);
        QCOMPARE(s.fatShare(), 0.2925);

        s.setCalories("2600"); // macros mode: typing calories moves nothing
        QCOMPARE(s.protein(), QString("150"));
        // In calorie mode, typing calories rescales the macros from their shares.
        s.toggleMode();
        s.setCalories("2500");
        // 2500 × 0.3 / 4 = 187.5 rounds to 188. Carbs are 2500 × 0.4 / 4 = 250, and fat is 2500 ×
        // 0.2925 / 9 ≈ 81.25, which rounds to 81.
        QCOMPARE(s.protein(), QString("188"));
        QCOMPARE(s.carbs(), QString("250"));
        QCOMPARE(s.fat(), QString("81"));
        s.toggleMode();
        // Back in macros mode, calories are summed from the rounded macros: 188×4 + 250×4 + 81×9 =
        // 2481, not the 2500 typed.
        QCOMPARE(s.calories(), QString("2481"));

        s.setProtein("100");
        // 100×4 + 250×4 + 81×9 = 2129.
        QCOMPARE(s.calories(), QString("2129"));
    }

    void clearedCaloriesSaveNothing()
    {
        m_f.open(m_now, m_goals);
        EditGoalsScreenState s(m_f.user);
        s.toggleMode();
        s.setCalories("");
        // An empty calorie field scales every macro to zero.
        QCOMPARE(s.protein(), QString("0"));
        QCOMPARE(s.fat(), QString("0"));
        // Zero macros do not count as filled, so nothing is written and the stored protein stays
        // 150.
        QVERIFY(!QCoro::waitFor(s._saveChanges()));
        QCOMPARE(toastMessage(), QString("Please fill in all fields"));
        QCOMPARE(profile().value("dailyProtein").toInt(), 150);
    }

    void gainingClampsTheWeeklyChangeAndSavesItPositive()
    {
        m_f.open(m_now, m_goals);
        EditGoalsScreenState s(m_f.user);
        QVERIFY(s.losing());
        // Shown as a magnitude; the direction comes from the target compared with the current
        // weight.
        QCOMPARE(s.weeklyChange(), QString("1.2"));
        QVERIFY(!s.planPending());
        // A target above the current 80 kg switches to gaining. There the weekly change is capped
        // at 0.8, so 1.2 is clamped down and the slider maximum follows.
        s.setTargetWeight("85");
        QVERIFY(!s.losing());
        QCOMPARE(s.weeklyChange(), QString("0.8"));
        QCOMPARE(s.sliderMaximum(), 0.8);
        // Changing the target marks the plan as pending; the save below does not recalculate it.
        QVERIFY(s.planPending());
        QSignalSpy saved(&s, &EditGoalsScreenState::saved);

        QVERIFY(QCoro::waitFor(s._saveChanges()));
        QCOMPARE(saved.count(), 1);
        const QVariantMap p = profile();
        QCOMPARE(p.value("targetWeight"), QVariant(85.0));
        // Gaining is stored as a positive weekly change.
        QCOMPARE(p.value("weightChangePerWeek"), QVariant(0.8));
        QCOMPARE(p.value("dailyCalories"), QVariant(qint64(2000))); // no recalculation on save
        QCOMPARE(toastMessage(), QString("Changes saved successfully"));
    }

    void checksUnderTheFields_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        QTest::newRow("29.9") << "29.9" << "Minimum 30 kg";
        QTest::newRow("30") << "30" << "";
        QTest::newRow("300") << "300" << "";
        // Both bounds are inclusive: 30 and 300 pass, and one tenth beyond either fails.
        QTest::newRow("300.1") << "300.1" << "Maximum 300 kg";
        // Text that is not yet a number gets no message under the field; the save catches it
        // instead.
        QTest::newRow("lone point") << "." << "";
        QTest::newRow("empty") << "" << "";
    }
    void checksUnderTheFields()
    {
        QFETCH(QString, target);
        QTEST(EditGoalsScreenState::validateTargetWeight(target), "message");
    }

    void aSaveStopsAtTheFirstProblem_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("protein");
        QTest::addColumn<bool>("failWrite");
        QTest::addColumn<QString>("toast");
        // In the toast, the field's message is prefixed with the field's name.
        QTest::newRow("target too low") << "29.9" << "150" << false << "Target weight: Minimum 30 kg";
        QTest::newRow("protein over its maximum") << "70" << "401" << false << "Please fix the macro values";
        QTest::newRow("empty target") << "" << "150" << false << "Please fill in all fields";
        // A lone point passes the field check but fails as a number during the save, which gives
        // the generic error.
        QTest::newRow("lone point") << "." << "150" << false << "An error occurred while saving changes";
        // A valid form whose commit fails ends the same way as an unreadable target.
        QTest::newRow("failed write") << "72" << "150" << true << "An error occurred while saving changes";
    }
    void aSaveStopsAtTheFirstProblem()
    {
        QFETCH(QString, target);
        QFETCH(QString, protein);
        QFETCH(bool, failWrite);
        m_f.open(m_now, m_goals);
        EditGoalsScreenState s(m_f.user);
        s.setTargetWeight(target);
        s.setProtein(protein);
        QSignalSpy saved(&s, &EditGoalsScreenState::saved);
        // Only the next commit fails, so the reads made before it still work.
        if (failWrite) m_f.db->failNextCommit();
        QVERIFY(!QCoro::waitFor(s._saveChanges()));
        QTEST(toastMessage(), "toast");
        QCOMPARE(saved.count(), 0); // the screen stays
        // saving() is false again on every failure path.
        QVERIFY(!s.saving());
        const QVariantMap p = profile();
        QCOMPARE(p.value("targetWeight"), QVariant(70.0));
        // The stored target and calories still match what the fixture opened with.
        QCOMPARE(p.value("dailyCalories"), QVariant(qint64(2000)));
    }

    void recalculationNeedsNumbers()
    {
        m_f.open(m_now, m_goals);
        EditGoalsScreenState s(m_f.user);
        s.setTargetWeight(".");
        // With an unreadable target, recalculation reports the error, leaves the plan pending and
        // keeps the calories untouched.
        QCoro::waitFor(s._recalculatePlan());
        QCOMPARE(toastMessage(), QString("An error occurred while recalculating"));
        QVERIFY(s.planPending());
        QCOMPARE(s.calories(), QString("2000"));
    }
};

QTEST_MAIN(EditGoalsTest)
#include "test_edit_goals.moc"

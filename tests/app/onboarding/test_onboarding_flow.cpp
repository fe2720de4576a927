/*
 * Drives the onboarding questionnaire through OnboardingFlow, its page state objects and the plan,
 * assistant and workout controllers, all running over LocalCloudFixture, and checks the
 * Navigator's route stack and the user document the cloud ends up holding. Most tests start with
 * signedInWithProfile, which signs up in the fixture, writes the profile fields, registers a
 * UserController and a DietPlanController in the Registry and waits until the profile has loaded.
 * init fixes the locale, zone and clock, opens the cloud and registers the onboarding routes
 * before each test, and cleanup closes the cloud again. Coroutine results are awaited with
 * QCoro::waitFor, and values that only arrive with a later snapshot are polled with the QTRY
 * macros.
 */
#include "AppRuntime.h"
#include "support/LocalCloudFixture.h"
#include "support/TestGround.h"
#include "NelvoAppState.h"
#include "cloud/Timestamp.h"
#include "controllers/AssistantController.h"
#include "controllers/AuthController.h"
#include "controllers/DietPlanController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "device/PushService.h"
#include "models/RecordWriter.h"
#include "screens/onboarding/LoadingScreenState.h"
#include "screens/onboarding/NotificationPermissionState.h"
#include "screens/onboarding/OnboardingFlow.h"
#include "screens/onboarding/OnboardingRules.h"
#include "screens/onboarding/PledgeScreenState.h"
#include "screens/onboarding/RecipeShowcaseState.h"
#include "screens/onboarding/SocialProofScreenState.h"
#include "screens/onboarding/WorkoutTeaserState.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QtTest>

using cloud::Timestamp;

namespace {
// Shared by the sign-up helper and the two end-to-end tests that sign up and sign in through
// AuthController.
const QString kEmail = QStringLiteral("sara@example.com");
const QString kPassword = QStringLiteral("secret12");

// Every answer the target computation needs.
QVariantMap answered()
{
    // The types matter because the tests compare type ids: height and both weights are reals,
    // targetWeight is an integer, and a negative weekly change means losing. With 80 current and
    // 72 target, the total change is 8.0, as computationStoresTheTargets expects.
    return {{"gender", "female"},
            {"activityLevel", "3-5"},
            {"birthDate", QVariant::fromValue(Timestamp::fromDateTime(QDateTime(QDate(1996, 4, 2), QTime(0, 0))))},
            {"height", 165.0},
            {"currentWeight", 80.0},
            {"startingWeight", 80.0},
            {"targetWeight", qint64(72)},
            {"weightChangePerWeek", -0.5},
            {"dietPreference", "classic"}};
}
} // namespace

// The questionnaire against the local cloud: what each page stores and
// opens, the target computation and its mends, the waiting page, the last
// page, the pledge and the push permission, and the walk from sign-up to
// the main navigation.
class OnboardingFlowTest : public QObject {
    Q_OBJECT
    LocalCloudFixture m_cloud;
    // init passes this to Clock::setFixed, so "today" and the date of the onboarding weight record
    // are known in advance.
    const QDateTime m_start{QDate(2026, 3, 1), QTime(9, 0), QTimeZone("Asia/Riyadh")};
    // Set by signedInWithProfile or by the end-to-end tests, and cleared in cleanup so no test
    // reads the previous test's controller.
    UserController *m_user = nullptr;

    // The profile is written before the controllers are registered, so the first snapshot the
    // UserController reads already holds the fields.
    UserController *signedInWithProfile(const QVariantMap &fields)
    {
        // The fixture's sign-up returns the uid that the profile fields are written under.
        const QString uid = m_cloud.signUp(kEmail);
        m_cloud.writeProfile(uid, fields);
        m_user = AppRuntime::registerUserControllers().user;
        // Tests that go through this helper look the plan controller up with Registry::find
        // instead of holding it.
        Registry::put(new DietPlanController(m_user));
        // QTRY_VERIFY returns from the enclosing function on failure, which only compiles in a
        // void function; the immediately called lambda gives it one.
        [&] { QTRY_VERIFY(m_user->hasProfile()); }();
        return m_user;
    }
    // Reads the user document straight from the fixture, so checks see what was committed and not
    // what a controller holds in memory.
    QVariantMap profile() { return m_cloud.read("users/" + m_cloud.uid); }

    static QString topName()
    {
        Navigator *nav = Navigator::instance();
        // The last row is the top of the stack; an empty stack gives an empty name, which
        // logOutOnTheIntro relies on.
        return nav->depth() ? nav->data(nav->index(nav->depth() - 1), Navigator::NameRole).toString() : QString();
    }
    static QVariantMap topProps()
    {
        Navigator *nav = Navigator::instance();
        // Same as topName, but returns the properties handed to the top page, or an empty map on
        // an empty stack.
        return nav->depth() ? nav->data(nav->index(nav->depth() - 1), Navigator::PropsRole).toMap() : QVariantMap();
    }
    static QStringList routeNames()
    {
        Navigator *nav = Navigator::instance();
        QStringList names;
        // Collects the names from bottom to top, so tests can check both what was replaced and
        // what stayed below.
        for (int row = 0; row < nav->rowCount(); ++row)
            names.append(nav->data(nav->index(row), Navigator::NameRole).toString());
        return names;
    }
    // Returns the new route's id, which page states take through setRouteId so their results land
    // on that route only.
    static int openPage(const QString &type) { return OnboardingFlow::instance()->onbTo(type); }

    static QString toastMessage() { return shownToast(AppToast::MessageRole).toString(); }

    // Maps a data row's page key to a single save call with fixed inputs; the expected values in
    // pageStoresAndOpens_data are derived from these arguments. For example, saveHeightWeight(120,
    // 72) must store height 120.0 and 72.0 as both starting and current weight.
    static void answer(const QString &page)
    {
        OnboardingFlow *f = OnboardingFlow::instance();
        // The page passes a translation key, and the expected stored value is the bare "female".
        if (page == "gender") f->saveGender("gender.female");
        else if (page == "activity") f->saveActivityLevel("+6");
        else if (page == "tracking") f->saveTrackingExperience(AppTranslations::tr("common.no"));
        else if (page == "heightWeight") f->saveHeightWeight(120, 72);
        else if (page == "birthDate") f->saveBirthDate(2001, 2, 31, 72);
        else if (page == "targetWeight") f->saveTargetWeight(80, 72);
        else if (page == "speedLosing") f->saveWeeklyChange(80, 72, 0.4);
        else if (page == "speedEqual") f->saveWeeklyChange(80, 80, 0.4);
        else if (page == "diet") f->saveDiet("keto");
        else if (page == "goal") f->saveGoal("role_model");
        else if (page == "transition") f->leaveGoalPage();
        else if (page == "workoutPrefs") f->saveWorkoutPrefs("home", "ppl", "advanced", {"dumbbells", "bench"}, false);
        else if (page == "bodyweight") f->saveWorkoutPrefs("gym", "auto", "beginner", {"bench"}, true);
        else QFAIL("unknown page");
    }

private slots:
    // Set once for the whole run, before any test hashes a password.
    void initTestCase() { cloud::Auth::setMinimumHashCostForTests(true); }

    void init()
    {
        // The locale is reset for every test because pageStoresAndOpens and weightGoalText switch
        // it.
        AppTranslations::setCurrentLocale(QLocale(QStringLiteral("en_US")));
        // The zone is set before the clock is fixed, so the fixed start and the local-midnight
        // birth date are read in the same zone.
        Clock::setZone(QTimeZone("Asia/Riyadh"));
        Clock::setFixed(m_start);
        m_cloud.openCloud();
        AppToast::instance()->setHasOverlay(true);
        // Routes are registered again after the cloud opens, so onbTo and onb::routeName resolve
        // the onboarding page types in every test.
        OnboardingFlow::registerRoutes(Navigator::instance());
        // Clears any prompt that an earlier test installed; the push tests set their own.
        PushService::setPrompt({});
    }
    void cleanup()
    {
        // The pointer is dropped before the cloud closes, so no test can read a controller from
        // the previous one.
        m_user = nullptr;
        m_cloud.closeCloud();
    }

    // ------------------------------------------------------------ pages

    void pageStoresAndOpens_data()
    {
        // One row per page: the answer() key, the language, whether the page's write is made to
        // fail, the fields expected in the document with their types, the page type opened next,
        // and the properties handed to it.
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("writeFails");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("next");
        QTest::addColumn<QVariantMap>("handed");
        const QVariantMap none;
        // The expected birth date is built as the records layer stores it, at local midnight in
        // the clock's zone, so both value and type must match.
        const QVariant birth = records::timestampValue(QDateTime(QDate(2001, 3, 3), QTime(0, 0), QTimeZone("Asia/Riyadh")));

        QTest::newRow("gender") << "gender" << "en" << false << QVariantMap{{"gender", "female"}}
                                << "WorkoutFrequencyScreen" << none;
        // Navigation does not wait for the write, so a failed commit still leaves the next page on
        // top.
        QTest::newRow("gender, write fails: still moves on") << "gender" << "en" << true << QVariantMap{}
                                                             << "WorkoutFrequencyScreen" << none;
        QTest::newRow("activity") << "activity" << "en" << false << QVariantMap{{"activityLevel", "+6"}}
                                  << "TrackingExperienceScreen" << none;
        QTest::newRow("tracking in Arabic") << "tracking" << "ar" << false
                                            << QVariantMap{{"trackingExperience", QString::fromUtf8("لا")}}
                                            << "ResultsScreen" << none;
        // The page gets integers but the document must hold reals; the entered weight is handed on
        // as the integer 72.
        QTest::newRow("height and weight: reals")
            << "heightWeight" << "en" << false
            << QVariantMap{{"height", 120.0}, {"startingWeight", 72.0}, {"currentWeight", 72.0}} << "BirthDateScreen"
            << QVariantMap{{"enteredWeight", 72}};
        // The empty profile has no weight, so the page hands on the weight that was typed in.
        QTest::newRow("birth date: 31 February, local midnight; no weight stored: the entered one handed on")
            << "birthDate" << "en" << false << QVariantMap{{"birthDate", birth}} << "TargetWeightScreen"
            << QVariantMap{{"currentWeight", 72}};
        // Stored as qint64; the type check in pageStoresAndOpens fails if a real is written.
        QTest::newRow("target weight: an integer")
            << "targetWeight" << "en" << false << QVariantMap{{"targetWeight", qint64(72)}} << "WeightChangeScreen"
            << QVariantMap{{"currentWeight", 80}, {"targetWeight", 72}};
        QTest::newRow("losing speed: negative") << "speedLosing" << "en" << false
                                                << QVariantMap{{"weightChangePerWeek", -0.4}} << "ComparisonScreen" << none;
        QTest::newRow("equal weights: gaining") << "speedEqual" << "en" << false
                                                << QVariantMap{{"weightChangePerWeek", 0.4}} << "ComparisonScreen" << none;
        QTest::newRow("diet") << "diet" << "en" << false << QVariantMap{{"dietPreference", "keto"}}
                              << "GoalsSelectionScreen" << none;
        QTest::newRow("goal") << "goal" << "en" << false << QVariantMap{{"goal", "role_model"}}
                              << "WeightTransitionScreen" << QVariantMap{{"goal", "role_model"}};
        // Leaving the goal page stores nothing and opens the coach page.
        QTest::newRow("goal page opens the coach pages") << "transition" << "en" << false << QVariantMap{}
                                                         << "CoachPickScreen" << none;
        QTest::newRow("workout preferences")
            << "workoutPrefs" << "en" << false
            << QVariantMap{{"workoutPlace", "home"}, {"workoutSplit", "ppl"}, {"workoutLevel", "advanced"},
                           {"workoutEquipment", QVariantList{"dumbbells", "bench"}}}
            << "WorkoutTeaserScreen"
            << QVariantMap{{"place", "home"}, {"split", "ppl"}, {"level", "advanced"}, {"bodyweightOnly", false}};
        // With bodyweightOnly set, the list is stored empty even though "bench" was passed.
        QTest::newRow("bodyweight only: empty list")
            << "bodyweight" << "en" << false << QVariantMap{{"workoutEquipment", QVariantList{}}}
            << "WorkoutTeaserScreen"
            << QVariantMap{{"place", "gym"}, {"split", "auto"}, {"level", "beginner"}, {"bodyweightOnly", true}};
    }
    void pageStoresAndOpens()
    {
        QFETCH(QString, page);
        QFETCH(QString, language);
        QFETCH(bool, writeFails);
        QFETCH(QVariantMap, stored);
        QFETCH(QString, next);
        QFETCH(QVariantMap, handed);
        // The locale is set before answer() runs, so tr("common.no") returns the Arabic text that
        // the row expects to be stored.
        AppTranslations::setCurrentLocale(QLocale(language == "ar" ? "ar_SA" : "en_US"));
        signedInWithProfile({});
        const QVariantMap before = profile();
        // Armed just before the answer, so the page's own write is the commit that fails.
        if (writeFails) m_cloud.db->failNextCommit();

        answer(page);
        // The next page is open at once, before any write has finished.
        QCOMPARE(topName(), onb::routeName(next));
        // The properties are compared as a whole, so an extra key handed on fails the row.
        QCOMPARE(topProps(), handed);
        // Reading the document only after loading ends means the write has either landed or
        // failed.
        QTRY_VERIFY(!m_user->isLoading());
        const QVariantMap after = profile();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            QVERIFY2(after.contains(it.key()), qPrintable(it.key()));
            // Types are compared first because QVariant equality also matches numbers of different
            // types, so 72.0 would equal qint64(72).
            QCOMPARE(after.value(it.key()).typeId(), it.value().typeId());
            QCOMPARE(after.value(it.key()), it.value());
        }
        if (writeFails) {
            // A failed write leaves the whole document as it was and sets an error message.
            QCOMPARE(after, before);
            QVERIFY(!m_user->errorMessage().isEmpty());
        }
    }

    // A stored weight takes the place of the entered 72 and is handed on truncated, not rounded:
    // 81.7 becomes 81.
    void birthDateHandsOnTheStoredWeight()
    {
        signedInWithProfile({{"currentWeight", 81.7}});
        OnboardingFlow::instance()->saveBirthDate(1990, 1, 1, 72);
        QCOMPARE(topProps().value("currentWeight"), QVariant(81));
    }

    // ------------------------------------------------------------ targets

    void computationRefuses_data()
    {
        // An empty value removes nothing, since answered() has no empty key.
        QTest::addColumn<QString>("drop");      // the answer left out
        QTest::addColumn<QVariantMap>("change");
        QTest::addColumn<QString>("error");
        // One row per required answer; the expected error names the field, for example "Exception:
        // Missing answer: height".
        for (const char *f : {"gender", "activityLevel", "birthDate", "currentWeight", "height", "targetWeight",
                              "weightChangePerWeek"})
            QTest::newRow(f) << QString(f) << QVariantMap{} << QString("Exception: Missing answer: %1").arg(f);
        // A height of 12.0 is refused, and the message prints it without decimals.
        QTest::newRow("implausible height") << QString() << QVariantMap{{"height", 12.0}}
                                            << "Exception: Implausible height: 12";
    }
    void computationRefuses()
    {
        QFETCH(QString, drop);
        QFETCH(QVariantMap, change);
        QVariantMap fields = answered();
        fields.remove(drop);
        // Changed fields replace the answered value under the same key.
        for (auto it = change.cbegin(); it != change.cend(); ++it) fields.insert(it.key(), it.value());
        signedInWithProfile(fields);
        auto *plan = Registry::find<DietPlanController>();
        QCoro::waitFor(plan->calculateAndUpdateNutrition());
        QTEST(plan->error(), "error");
        QVERIFY(!plan->isLoading());
        // A refused computation writes no targets.
        QCOMPARE(profile().value("dailyCalories").toLongLong(), 2000); // the sign-up default stays
    }

    void computationWithoutProfile()
    {
        // No user signs up in this test, so the computation has no profile to read.
        auto *plan = Registry::put(new DietPlanController(Registry::find<UserController>()));
        QCoro::waitFor(plan->calculateAndUpdateNutrition());
        QCOMPARE(plan->error(), QString("Exception: User not found"));
    }

    void computationStoresTheTargets()
    {
        UserController *user = signedInWithProfile(answered());
        auto *plan = Registry::find<DietPlanController>();
        QCoro::waitFor(plan->calculateAndUpdateNutrition());
        QCOMPARE(plan->error(), QString());
        const UserModel &p = *user->userModel();
        // The expected targets come from the same UserController function with the answered values
        // (80 current, 165 height, 72 target, -0.5 a week) rather than from fixed numbers.
        const nutrition::Targets t = user->calculateNutrition(p.activityLevel, p.birthDate, p.gender, 80, 165, 72, -0.5);
        QCOMPARE(plan->calories(), t.calories);
        // 80 current minus 72 target gives 8.0.
        QCOMPARE(plan->totalWeightChange(), 8.0);
        const QVariantMap doc = profile();
        const QList<std::pair<const char *, int>> stored{
            {"dailyCalories", t.calories}, {"dailyProtein", t.protein}, {"dailyCarbs", t.carbs}, {"dailyFat", t.fat}};
        for (const auto &[field, value] : stored) {
            // All four targets must be stored as 64-bit integers.
            QCOMPARE(doc.value(field).typeId(), QMetaType::LongLong);
            QCOMPARE(doc.value(field).toInt(), value);
        }
        // The document must not hold a tdee value after the computation.
        QVERIFY(!doc.contains("tdee") || doc.value("tdee").isNull());
    }

    void failedTargetWriteIsAnError()
    {
        signedInWithProfile(answered());
        auto *plan = Registry::find<DietPlanController>();
        m_cloud.db->failNextCommit();
        QCoro::waitFor(plan->calculateAndUpdateNutrition());
        // The first target written is dailyCalories, so the failed commit is reported under that
        // name.
        QCOMPARE(plan->error(), QString("Exception: Could not store dailyCalories"));
        QVERIFY(!plan->isLoading());
    }

    void isLosing_data()
    {
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<bool>("losing");
        // Only a target strictly below the current weight counts as losing; equal, higher or
        // missing targets do not.
        QTest::newRow("target below") << QVariantMap{{"currentWeight", 80.0}, {"targetWeight", qint64(72)}} << true;
        QTest::newRow("equal") << QVariantMap{{"currentWeight", 80.0}, {"targetWeight", qint64(80)}} << false;
        QTest::newRow("target above") << QVariantMap{{"currentWeight", 80.0}, {"targetWeight", qint64(85)}} << false;
        QTest::newRow("no target") << QVariantMap{{"currentWeight", 80.0}} << false;
    }
    void isLosing()
    {
        QFETCH(QVariantMap, fields);
        signedInWithProfile(fields);
        QTEST(Registry::find<DietPlanController>()->isLosing(), "losing");
    }

    void weightGoalText()
    {
        const QDateTime may(QDate(2026, 5, 4), QTime(9, 0));
        AppTranslations::setCurrentLocale(QLocale("en_US"));
        // A negative change is shown as its absolute value with one decimal: -5 becomes "5.0".
        QCOMPARE(DietPlanController::weightGoalText(-5, may, "en"), QString("5.0 kg by 04 May, 2026"));
        // Without a date, the text ends right after "by ".
        QCOMPARE(DietPlanController::weightGoalText(7.5, std::nullopt, "en"), QString("7.5 kg by "));
        AppTranslations::setCurrentLocale(QLocale("ar_SA"));
        // One digit system: the date's digits are those of the weight.
        QCOMPARE(DietPlanController::weightGoalText(7.5, may, "ar"), QString::fromUtf8("7.5 كجم بحلول 04 مايو, 2026"));
        // An empty language code gives the same Arabic text as "ar" while the locale is Arabic.
        QCOMPARE(DietPlanController::weightGoalText(0, may, ""), QString::fromUtf8("0.0 كجم بحلول 04 مايو, 2026"));
    }

    void keypadValueReplacesAndStoresTheTarget()
    {
        signedInWithProfile(answered());
        auto *plan = Registry::find<DietPlanController>();
        QCoro::waitFor(plan->calculateAndUpdateNutrition());
        // The keypad text "155" becomes the protein target and is stored as an integer.
        QVERIFY(QCoro::waitFor(plan->setTarget(DietPlanController::Protein, "155")));
        QCOMPARE(plan->protein(), 155);
        QCOMPARE(profile().value("dailyProtein"), QVariant(qint64(155)));

        const int carbs = plan->carbs();
        // The failed commit makes setTarget return false and keeps the carbs value from before.
        m_cloud.db->failNextCommit();
        QVERIFY(!QCoro::waitFor(plan->setTarget(DietPlanController::Carbs, "99")));
        QCOMPARE(plan->carbs(), carbs);
        // Empty keypad text is refused as well.
        QVERIFY(!QCoro::waitFor(plan->setTarget(DietPlanController::Fat, "")));
    }

    // The reveal's coach row: the chosen persona, or none (three pillar rows).
    void currentCoach_data()
    {
        // The coach id written to the profile, or an invalid QVariant for none.
        QTest::addColumn<QVariant>("coachId");
        QTest::addColumn<int>("chosen"); // -1: none
        QTest::addColumn<int>("shown");
        QTest::newRow("chosen") << QVariant(qint64(2)) << 2 << 2;
        // With no choice, currentAssistantOrNull gives null while currentAssistant still shows id
        // 1.
        QTest::newRow("not set") << QVariant() << -1 << 1;
        // An id missing from the catalogue is treated like no choice.
        QTest::newRow("not in the catalogue") << QVariant(qint64(9)) << -1 << 1;
    }
    void currentCoach()
    {
        QFETCH(QVariant, coachId);
        // Three documents with mixed shapes: a padded, capitalised gender, an empty English name,
        // no id field, and a real id of 1.7.
        m_cloud.put("assistants/b", {{"id", 3}, {"name_ar", "سارة"}, {"name_en", ""}, {"gender", " Female "}});
        m_cloud.put("assistants/2", {{"name_ar", "خالد"}, {"name_en", "Khaled"}});
        m_cloud.put("assistants/a", {{"id", 1.7}, {"name_en", "Omar"}});
        signedInWithProfile(coachId.isValid() ? QVariantMap{{"coachId", coachId}} : QVariantMap{});
        auto *assistants = Registry::put(new AssistantController(Registry::find<UserController>()));
        QTRY_VERIFY(assistants->isLoaded());
        QCOMPARE(assistants->assistantList().size(), 3);
        // The 1.7 document comes first as id 1 and the id-3 document last, although document keys
        // "2", "a", "b" sort otherwise, so the list is ordered by id.
        QCOMPARE(assistants->assistantList().first().id, 1);
        const Assistant sara = assistants->assistantList().last();
        // " Female " with spaces and a capital letter still counts as female.
        QVERIFY(sara.isFemale());
        QCOMPARE(sara.nameFor(false), QString::fromUtf8("سارة")); // no English name
        // The avatar path is built from the id, 3, not from the document key "b".
        QCOMPARE(sara.avatarAsset(), QString("pics/assistants_emojis/3.webp"));
        // Waits until the user model holds the coach id, so the lookups below do not race the
        // profile snapshot.
        QTRY_VERIFY(m_user->userModel()->coachId == (coachId.isValid() ? std::optional<int>(coachId.toInt()) : std::nullopt));
        QTEST(currentAssistantOrNull(assistants) ? currentAssistantOrNull(assistants)->id : -1, "chosen");
        QTEST(currentAssistant(assistants).id, "shown");
    }

    // ------------------------------------------------------------ pages that wait

    void waitingPageShowsTheErrorAndRetries()
    {
        QVariantMap fields = answered();
        // Without height the computation refuses, so the waiting page must report the failure.
        fields.remove("height");
        signedInWithProfile(fields);
        LoadingScreenState page;
        page.setProperty("plan", QVariant::fromValue(Registry::find<DietPlanController>()));
        // The page is opened as the only route, which the depth check at the end relies on.
        page.setRouteId(openPage("LoadingScreen"));
        page.start();
        // The timeout is longer than the QTRY default of five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(page.failed(), 6000);
        QCOMPARE(topName(), onb::routeName("LoadingScreen"));
        QCOMPARE(toastMessage(), AppTranslations::tr("onboarding.error_preparing"));

        // Writes the document just read, plus the missing height.
        m_cloud.put("users/" + m_cloud.uid, [&] { QVariantMap d = profile(); d.insert("height", 165.0); return d; }());
        // The retry must wait for the model to see the height, or it fails again for the same
        // reason.
        QTRY_VERIFY(m_user->userModel()->height.has_value());
        page.start();
        QVERIFY(!page.failed());
        QTRY_COMPARE_WITH_TIMEOUT(topName(), onb::routeName("DietPlanSuccessScreen"), 6000);
        // Depth 1 means the success page took the waiting page's place instead of being pushed
        // above it.
        QCOMPARE(Navigator::instance()->depth(), 1); // the waiting page was replaced
    }

    void lastPageStaysWhenMarkingFails()
    {
        signedInWithProfile(answered());
        // CompletionScreen sits below the last page, so a failed finish leaves two routes.
        openPage("CompletionScreen");
        SocialProofScreenState page;
        page.setProperty("user", QVariant::fromValue(m_user));
        page.setRouteId(openPage("SocialProofScreenDesigned"));
        m_cloud.db->failNextCommit();
        // The failed commit makes finishing return false, keeps both routes, clears busy so the
        // button works again, and shows a toast.
        QVERIFY(!QCoro::waitFor(page.finishOnboarding()));
        QCOMPARE(Navigator::instance()->depth(), 2);
        QVERIFY(!page.busy());
        QVERIFY(!toastMessage().isEmpty());

        QVERIFY(QCoro::waitFor(page.finishOnboarding()));
        // A successful finish clears the whole stack.
        QCOMPARE(Navigator::instance()->depth(), 0);
        QVERIFY(m_user->isOnboarded());
        const auto records = QCoro::waitFor(m_cloud.db->collection("weight_records").get());
        // Two attempts leave exactly one onboarding weight record.
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.docs().first().data().value("source").toString(), QString("onboarding"));
    }

    // What arrives after its page was closed is not applied.
    void closedPageAppliesNothing()
    {
        m_cloud.put("recipes/r1", {{"name", "Soup"}, {"cover_image_url", "c.jpg"}});
        RecipeShowcaseState open, closed;
        // Both states get routes; the second route is popped right away, so that page is closed
        // before its load finishes.
        open.setRouteId(openPage("RecipeShowcaseScreen"));
        closed.setRouteId(openPage("RecipeShowcaseScreen"));
        Navigator::instance()->pop();
        // The tester checks that the card model's signals stay consistent while rows are added.
        QAbstractItemModelTester tester(open.cards(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCoro::waitFor(open.loadRecipes());
        QCoro::waitFor(closed.loadRecipes());
        QCOMPARE(open.cards()->count(), 1);
        QVERIFY(!open.loading());
        // The closed page keeps its loading flag and gets no cards.
        QVERIFY(closed.loading());
        QCOMPARE(closed.cards()->count(), 0);
    }

    void pledgeActsOnce()
    {
        // A page below the pledge page shows what stays on the stack.
        openPage("RecipeShowcaseScreen");
        PledgeScreenState page;
        page.setRouteId(openPage("PledgeScreenSoulful"));
        page.confirmPledge();
        // The second tap returns a task that is already finished.
        auto second = page.pledge();
        QVERIFY(second.isReady()); // the second tap does nothing, not even later
        QVERIFY(page.pledging());
        QTRY_COMPARE_WITH_TIMEOUT(topName(), onb::routeName("PledgeConfirmationScreen"), 3000);
        // The pledge page is replaced by the confirmation page, and the showcase below it stays.
        QCOMPARE(routeNames(), (QStringList{onb::routeName("RecipeShowcaseScreen"),
                                            onb::routeName("PledgeConfirmationScreen")}));
    }

    // The first day the teaser shows becomes the user's plan: that weekday
    // every week for four weeks, the exercises in the shown order with the
    // level's targets; a teaser that showed nothing writes no plan.
    void shownFirstDayBecomesThePlan()
    {
        // The profile is not onboarded, and no workouts exist yet in the cloud.
        signedInWithProfile({{"isOnboarded", false}});
        auto *plans = Registry::put(new WorkoutPlansController(Registry::find<UserController>()));
        const auto teaser = [](const QString &level) {
            // The properties are set before build(); the model tester lives only inside this
            // lambda, so it watches the model only while it is built.
            auto state = std::make_unique<WorkoutTeaserState>();
            state->setProperty("plans", QVariant::fromValue(Registry::find<WorkoutPlansController>()));
            QAbstractItemModelTester tester(state->exercises(), QAbstractItemModelTester::FailureReportingMode::QtTest);
            state->setProperty("place", "gym");
            state->setProperty("level", level);
            QCoro::waitFor(state->build());
            return state;
        };
        auto empty = teaser("beginner");
        QVERIFY(!empty->loading());
        // A teaser that showed no exercises returns an empty id and writes no plan document.
        QCOMPARE(QCoro::waitFor(empty->keepShownDay()), QString());
        QCOMPARE(QCoro::waitFor(m_cloud.db->collection("user_plans").get()).size(), 0);

        const QStringList muscles{"chest", "back", "legs"};
        // Three active gym workouts, one per muscle, named "Move <n>" under key w<n>.
        for (int i = 0; i < muscles.size(); ++i)
            m_cloud.put("workouts/w" + QString::number(i),
                        {{"is_active", true}, {"img_link", "https://example.com/w.jpg"}, {"location", "gym"},
                         {"name_en", "Move " + QString::number(i)}, {"primary_muscle_en", muscles[i]}});
        auto shown = teaser("advanced");
        QStringList shownIds; // "Move <n>" is w<n>
        for (const QVariantMap &row : shown->exercises()->rows()) {
            QCOMPARE(row.value("key").toString(), "w" + row.value("name").toString().section(' ', 1));
            shownIds.append(row.value("key").toString());
        }
        QCOMPARE(shownIds.size(), 3);
        const QString id = QCoro::waitFor(shown->keepShownDay());
        QVERIFY(!id.isEmpty());

        // The kept day is written as a plan with status "active", and its id is set as the user's
        // current plan.
        QCOMPARE(m_cloud.read("user_plans/" + id).value("status").toString(), QString("active"));
        QTRY_COMPARE(m_user->userModel()->currentPlanId, id);
        QTRY_VERIFY(plans->activePlanV2().has_value());
        // Seven days for each week of the first plan.
        QTRY_COMPARE(plans->planDaysForActivePlan().size(), 7 * onb::kFirstPlanWeeks);
        const QDate today = Clock::today();
        for (const PlanDay &day : plans->planDaysForActivePlan()) {
            const bool workout = day.dateValue().date().dayOfWeek() == today.dayOfWeek();
            QCOMPARE(day.isWorkout(), workout);
            if (!workout) continue;
            QCOMPARE(day.exerciseRefs(), shownIds);
            for (const PlanExercise &e : day.exercises) {
                // The advanced level is expected to give 4 sets of 8 reps for every exercise.
                QCOMPARE(e.targetSets, 4);
                QCOMPARE(e.targetReps, QString("8"));
            }
        }
        // The plan has a day for today, so it starts on the day the teaser was shown.
        QVERIFY(plans->planDay(today.toString("yyyy-MM-dd")).has_value());
    }

    // ------------------------------------------------------------ end to end

    // A new account walks every page as their buttons move, reaches the main
    // navigation, and stays there after a restart; Log Out on the intro of
    // another new account reaches the welcome page and the intro comes back.
    void signUpToMainNavigation()
    {
        // This test signs up through AuthController instead of the fixture, so it registers its
        // own controllers and the gate.
        m_user = AppRuntime::registerUserControllers().user;
        auto *auth = Registry::put(new AuthController(m_user));
        auto *plan = Registry::put(new DietPlanController(m_user));
        QCoreApplication::processEvents();
        auto gate = std::make_unique<NelvoAppState>(NelvoAppState::Controllers{m_user});
        QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QTRY_COMPARE(gate->gate(), NelvoAppState::Onboarding);
        QTRY_VERIFY(m_user->hasProfile());
        // The uid comes from the cloud's signed-in user, and it is stored on the fixture so
        // profile() reads this account.
        const QString uid = m_cloud.uid = m_cloud.auth->currentUser()->uid;
        // The prompt refuses, and the notification page must still move on to CompletionScreen.
        PushService::setPrompt([]() -> QCoro::Task<bool> { co_return false; });

        OnboardingFlow *f = OnboardingFlow::instance();
        const auto expectTop = [](const char *type) { QCOMPARE(topName(), onb::routeName(type)); };
        // Pages that store nothing are opened with onbTo directly, as their buttons would.
        f->onbTo("GenderScreen");
        f->saveGender("gender.male");
        f->saveActivityLevel("3-5");
        f->saveTrackingExperience(AppTranslations::tr("common.yes"));
        f->onbTo("HeightWeightScreen");
        f->saveHeightWeight(180, 90);
        // The weight must be in the model first, so the birth date page hands on 90 from the
        // profile.
        QTRY_COMPARE(m_user->userModel()->currentWeightValue(), 90.0);
        f->saveBirthDate(1990, 6, 15, 90);
        QCOMPARE(topProps().value("currentWeight"), QVariant(90));
        f->saveTargetWeight(90, 82);
        f->onbTo("WeightSpeedScreen", {{"currentWeight", 90}, {"targetWeight", 82}});
        // The target is below the current weight, so the stored change is expected to be -0.7.
        f->saveWeeklyChange(90, 82, 0.7);
        f->onbTo("DietSelectionScreen");
        f->saveDiet("classic");
        f->saveGoal("health");
        f->leaveGoalPage();
        expectTop("CoachPickScreen");
        // Going straight to the recipe showcase skips the workout pages.
        f->onbTo("RecipeShowcaseScreen"); // training declined
        {
            PledgeScreenState pledge;
            pledge.setRouteId(f->onbTo("PledgeScreenSoulful"));
            // Each page state lives in its own block and is destroyed before the next page is
            // driven.
            QCoro::waitFor(pledge.pledge());
        }
        // This page is opened with onbOff, and its route id is taken from the top of the stack.
        f->onbOff("NotificationPermissionScreen");
        {
            NotificationPermissionState notif;
            notif.setRouteId(Navigator::instance()->topRouteId());
            QCoro::waitFor(notif.requestAndNavigate());
        }
        expectTop("CompletionScreen");
        {
            LoadingScreenState loading;
            loading.setProperty("plan", QVariant::fromValue(plan));
            loading.setRouteId(f->onbTo("LoadingScreen"));
            loading.start();
            QTRY_COMPARE_WITH_TIMEOUT(topName(), onb::routeName("DietPlanSuccessScreen"), 6000);
        }
        SocialProofScreenState last;
        last.setProperty("user", QVariant::fromValue(m_user));
        last.setRouteId(f->onbTo("SocialProofScreenDesigned"));
        QVERIFY(QCoro::waitFor(last.finishOnboarding()));
        // Finishing clears the stack, and the gate then switches to the main navigation.
        QCOMPARE(routeNames(), QStringList{});
        QTRY_COMPARE(gate->gate(), NelvoAppState::Main);

        const QVariantMap p = profile();
        // trackingExperience stores the translated text of "common.yes" in English, "Yes".
        const QVariantMap expected{{"gender", "male"},           {"activityLevel", "3-5"},
                                   {"trackingExperience", "Yes"}, {"height", 180.0},
                                   {"startingWeight", 90.0},      {"currentWeight", 90.0},
                                   {"targetWeight", qint64(82)},  {"weightChangePerWeek", -0.7},
                                   {"dietPreference", "classic"}, {"goal", "health"},
                                   {"isOnboarded", true}};
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QCOMPARE(p.value(it.key()).typeId(), it.value().typeId());
            QCOMPARE(p.value(it.key()), it.value());
        }
        const UserModel &m = *m_user->userModel();
        // The targets are recomputed for 90 current, 180 height, 82 target and -0.7 a week, and
        // compared with the stored ones.
        const nutrition::Targets t = m_user->calculateNutrition(m.activityLevel, m.birthDate, m.gender, 90, 180, 82, -0.7);
        QCOMPARE(p.value("dailyCalories").toInt(), t.calories);
        QCOMPARE(p.value("dailyProtein").toInt(), t.protein);
        QCOMPARE(p.value("dailyCarbs").toInt(), t.carbs);
        QCOMPARE(p.value("dailyFat").toInt(), t.fat);
        QCOMPARE(plan->calories(), t.calories);
        const auto records = QCoro::waitFor(m_cloud.db->collection("weight_records").get());
        QCOMPARE(records.size(), 1);
        const QVariantMap record = records.docs().first().data();
        QCOMPARE(record.value("source").toString(), QString("onboarding"));
        // The record is dated on the fixed start day in yyyy-MM-dd form.
        QCOMPARE(record.value("date").toString(), m_start.date().toString("yyyy-MM-dd"));
        QCOMPARE(record.value("weight").toDouble(), 90.0);
        QCOMPARE(record.value("userId").toString(), uid);

        // A restart: new controllers over the same cloud.
        gate.reset();
        // The gate is dropped first, then the registry and navigator are reset and new controllers
        // are registered over the same cloud; the stored onboarded flag alone must bring the gate
        // to Main.
        Registry::resetForTests();
        Navigator::resetForTests();
        m_user = AppRuntime::registerUserControllers().user;
        Registry::put(new AuthController(m_user));
        QCoreApplication::processEvents();
        gate = std::make_unique<NelvoAppState>(NelvoAppState::Controllers{m_user});
        QTRY_COMPARE(gate->gate(), NelvoAppState::Main);
    }

    void logOutOnTheIntro()
    {
        m_user = AppRuntime::registerUserControllers().user;
        auto *auth = Registry::put(new AuthController(m_user));
        QCoreApplication::processEvents();
        NelvoAppState gate({m_user});
        QCoro::waitFor(auth->handleEmailSignUp(kEmail, kPassword, "Sara"));
        QTRY_COMPARE(gate.gate(), NelvoAppState::Onboarding);
        // The first answer moves past the intro, so the stack has a page above it.
        OnboardingFlow::instance()->saveGender("gender.female");
        // Pops every page above the intro.
        Navigator::instance()->popToHome(); // back to the intro
        QCoro::waitFor(auth->signOut());
        QTRY_COMPARE(gate.gate(), NelvoAppState::SignedOut);
        QCoro::waitFor(auth->handleEmailSignIn(kEmail, kPassword));
        QTRY_COMPARE(gate.gate(), NelvoAppState::Onboarding);
        // The account is not onboarded, so signing in again opens the intro with an empty stack.
        QCOMPARE(topName(), QString()); // the intro from its first page, nothing above it
    }

    void pushPermission()
    {
        int asked = 0;
        bool allow = false;
        // The prompt counts its calls and answers with whatever allow holds when it runs.
        PushService::setPrompt([&]() -> QCoro::Task<bool> {
            ++asked;
            co_return allow;
        });
        // Before any request the permission is undetermined.
        QCOMPARE(PushService::permission(), PushService::Permission::NotDetermined);
        QVERIFY(!QCoro::waitFor(PushService::requestPermission(true)));
        QCOMPARE(PushService::permission(), PushService::Permission::Denied);
        // A plain refusal writes nothing to the outbox.
        QCOMPARE(QDir(DataDir::file("outbox")).entryList(QDir::Files).size(), 0);

        // Once refused: the settings, not the prompt again.
        allow = true;
        // After a refusal, the prompt is not shown again even though it would now allow; the
        // request returns false and one "open settings" file is written to the outbox.
        QVERIFY(!QCoro::waitFor(PushService::requestPermission(true)));
        QCOMPARE(asked, 1);
        const QStringList outbox = QDir(DataDir::file("outbox")).entryList(QDir::Files);
        QCOMPARE(outbox.size(), 1);
        QFile file(QDir(DataDir::file("outbox")).filePath(outbox.first()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("open settings"));
    }

    void pushPermissionGrantedAndPageMovesOn()
    {
        int asked = 0;
        PushService::setPrompt([&]() -> QCoro::Task<bool> {
            ++asked;
            co_return true;
        });
        openPage("RecipeShowcaseScreen");
        NotificationPermissionState page;
        page.setRouteId(openPage("NotificationPermissionScreen"));
        // The prompt grants, and the permission page is replaced by CompletionScreen above the
        // showcase.
        QCoro::waitFor(page.requestAndNavigate());
        QCOMPARE(PushService::permission(), PushService::Permission::Granted);
        QCOMPARE(routeNames(), (QStringList{onb::routeName("RecipeShowcaseScreen"), onb::routeName("CompletionScreen")}));
        // Once granted, a new request returns true without prompting again.
        QVERIFY(QCoro::waitFor(PushService::requestPermission(true)));
        QCOMPARE(asked, 1);
    }
};

// Runs the tests under a QCoreApplication with no GUI; the moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(OnboardingFlowTest)
#include "test_onboarding_flow.moc"

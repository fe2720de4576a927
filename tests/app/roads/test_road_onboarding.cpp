/*
 * Drives the app through its screens as a Qt Test case: each slot starts a fresh RoadKit on a JSON
 * scenario and a language, taps and types as a user would, and waits on what the screen shows. The
 * questionnaire helpers forward to shared steps in the questionnaire namespace, always with this
 * class's kit. The long slot goes through sign-up and every questionnaire page in a fixed order,
 * waiting with onPage before each press. At its end it checks the stored profile against targets
 * recomputed from that profile's own answers, then looks at the plans tab.
 */
#include "QuestionnaireSteps.h"
#include "support/MessageLog.h"
#include "support/RoadKit.h"

#include "controllers/UserController.h"
#include "facility/Registry.h"

#include <QQuickItem>
#include <QtTest>

// A new user on the welcome page: the language sheet, then sign-up by e-mail
// and the whole questionnaire by touch, ending on home with the computed
// targets and the training day of the questionnaire as the plan.
class OnboardingRoad : public QObject {
    Q_OBJECT
    RoadKit kit;


    // A plain literal such as "common.next" binds to the const char* overload and a QString such
    // as QStringLiteral("onbButton") to the QString one, so the argument's type chooses which
    // questionnaire::press runs.
    bool press(const QString &label) { return questionnaire::press(kit, label); }
    bool press(const char *key) { return questionnaire::press(kit, key); }
    bool onPage(const char *key) { return questionnaire::onPage(kit, key); }
    // Reads the button's own enabled_ property rather than Qt's enabled; a button that cannot be
    // found counts as not taking taps, so a !buttonTakesTaps() check also passes when it is
    // missing.
    bool buttonTakesTaps()
    {
        QQuickItem *button = kit.find(QStringLiteral("onbButton"));
        return button && button->property("enabled_").toBool();
    }
    // The count is in wheel items, not in units: the height wheel turned 45 items from its first
    // item of 120 is only checked later as being above 120.
    bool turn(const QString &wheel, int items) { return questionnaire::turn(kit, wheel, items); }

private slots:
    // Qt Test calls this after each test function and each data row, so every slot's start begins
    // on a stopped kit.
    void cleanup() { kit.stop(); }

    // The sheet closes on a choice, and the page reads in the chosen language.
    void languageSheet_data()
    {
        // from is the starting language, option the object name of the sheet's entry to tap, and
        // pill the text the language pill must read once that choice is made.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pill");
        QTest::newRow("ar to en") << "ar" << "language_en_US" << "English";
        QTest::newRow("en to ar") << "en" << "language_ar_SA" << "العربية";
    }
    void languageSheet()
    {
        QFETCH(QString, from);
        QFETCH(QString, option);
        QFETCH(QString, pill);
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("auth-welcome.json")), from));
        QVERIFY(kit.tap(QStringLiteral("languagePill")));
        QVERIFY(kit.tap(option));
        // Waits for the kit's route count to drop to zero and then for the option itself to go,
        // before anything on the page is read.
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
        ROAD_VERIFY(kit, kit.waitGone(option));
        QQuickItem *shownPill = kit.find(QStringLiteral("languagePill"));
        QVERIFY(shownPill);
        // Captures by reference so the lambda can read pill, which is a local of this slot.
        ROAD_VERIFY(kit, kit.waitUntil([&] { return kit.find(pill) != nullptr; }));
        ROAD_VERIFY(kit, kit.waitFor(RoadKit::tr("auth.signup_with_email")));
        // The sheet opens again with the other language checked, and closes again.
        QVERIFY(kit.tap(QStringLiteral("languagePill")));
        // The same option is tapped again, now the language already in use, and the sheet must
        // still close.
        QVERIFY(kit.tap(option));
        ROAD_VERIFY(kit, kit.waitUntil([this] { return kit.routes() == 0; }));
    }

    void signUpToHomeWithTargetsAndPlan()
    {
        // Made before the start so the image-error check near the end covers messages from the
        // whole run.
        const MessageLog log;
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("auth-welcome.json"))));
        QVERIFY(kit.tap(RoadKit::tr("auth.signup_with_email")));
        const QList<QPair<QString, QString>> fields{{"nameField", "Sara Ali"},
                                                    {"emailField", "sara@example.com"},
                                                    {"passwordField", "secret12"},
                                                    {"confirmPasswordField", "secret12"}};
        // Each field is tapped first so that the typed text goes into it.
        for (const auto &[field, typed] : fields) {
            QVERIFY(kit.tap(field));
            kit.type(typed);
        }
        QVERIFY(kit.tap(QStringLiteral("submitButton")));

        // The intro's four pages; the name in the app's language.
        ROAD_VERIFY(kit, onPage("onboarding.intro1_desc"));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("Nelvo")));
        // Three intro_next presses and then intro_cta take the user past the four intro pages.
        for (int i = 0; i < 3; ++i) QVERIFY(press("onboarding.intro_next"));
        QVERIFY(press("onboarding.intro_cta"));

        ROAD_VERIFY(kit, onPage("onboarding.select_gender"));
        QVERIFY(kit.tap(QStringLiteral("gender.female")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_freq_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.workout_regular")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.tracking_title"));
        QVERIFY(kit.tap(RoadKit::tr("common.no")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.your_weight"));
        QVERIFY(press("common.next"));

        // The wheels start on their first items with nothing chosen; the
        // button waits for both.
        ROAD_VERIFY(kit, onPage("onboarding.height_weight"));
        QVERIFY(kit.waitFor(QStringLiteral("120 ") + RoadKit::tr("common.cm")));
        QVERIFY(kit.waitFor(QStringLiteral("30 ") + RoadKit::tr("common.kg_unit")));
        QVERIFY(!buttonTakesTaps());
        QVERIFY(turn(QStringLiteral("heightWheel"), 45));
        QVERIFY(!buttonTakesTaps());
        QVERIFY(turn(QStringLiteral("weightWheel"), 40));
        QVERIFY(press("common.next"));

        ROAD_VERIFY(kit, onPage("onboarding.birth_date"));
        QVERIFY(kit.waitFor(QStringLiteral("2012"))); // 14 years back from 2026
        QVERIFY(!buttonTakesTaps());
        QVERIFY(turn(QStringLiteral("monthWheel"), 3));
        QVERIFY(turn(QStringLiteral("dayWheel"), 9));
        // Month and day turned but not the year still leave the button off.
        QVERIFY(!buttonTakesTaps());
        QVERIFY(turn(QStringLiteral("yearWheel"), 16));
        QVERIFY(press("common.next"));

        // The ruler left at the current weight: equal weights count as gaining.
        ROAD_VERIFY(kit, onPage("onboarding.target_weight_title"));
        ROAD_VERIFY(kit, onPage("onboarding.want_gain"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.users_change_stat"));
        // The stat line is rich text: the gain prefix must be followed directly by a font tag.
        ROAD_VERIFY(kit, kit.findContaining(RoadKit::tr("onboarding.gain_prefix") + QStringLiteral("<font")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.gain_per_week"));
        ROAD_VERIFY(kit, kit.find(QStringLiteral("0.8 ") + RoadKit::tr("common.kg")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.comparison_title"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.diet_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.diet_classic")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.goal_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.goal_health")));
        QVERIFY(press("common.next"));
        QVERIFY(press("onboarding.lets_start"));

        // The coach's three pages.
        ROAD_VERIFY(kit, onPage("onboarding.coach_pick_title"));
        // Here the QString overload is used, with the button's object name.
        QVERIFY(press(QStringLiteral("onbButton")));
        ROAD_VERIFY(kit, onPage("onboarding.coach_intro_title"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.coach_chat_title"));
        QVERIFY(press("onboarding.coach_intro_cta"));

        // Training: yes, at the gym, the default split and level; the first day.
        ROAD_VERIFY(kit, onPage("onboarding.workout_optin_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.workout_optin_yes")));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_place"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.place_gym")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_split"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_level"));
        QVERIFY(press("onboarding.workout_prefs_cta"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_teaser_title"));
        // Muscles by their names, never the catalogue's keys ("upper_back").
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("1")));
        // Every shown text is checked, and QVERIFY2 prints the one holding an underscore.
        for (const QString &text : kit.shownTexts()) QVERIFY2(!text.contains(QLatin1Char('_')), qPrintable(text));
        QVERIFY(press("onboarding.workout_teaser_cta"));
        // Read here because the split page was left on its default; the plans tab must later show
        // this label.
        const QString dayTitle = RoadKit::tr("onboarding.split_full_body");

        // The showcase's pictures come from the catalogue's storage paths.
        ROAD_VERIFY(kit, onPage("onboarding.recipes_title"));
        // An empty list does not count as ready: at least one showcase picture must exist, and
        // every one of them must report loadState "ready".
        ROAD_VERIFY(kit, kit.waitUntil([this] {
            const QList<QQuickItem *> pictures = kit.findAll(QStringLiteral("showcaseImage"));
            return !pictures.isEmpty() && std::all_of(pictures.cbegin(), pictures.cend(), [](QQuickItem *p) {
                return p->property("loadState").toString() == QLatin1String("ready");
            });
        }));
        QVERIFY(press("onboarding.recipes_cta"));
        ROAD_VERIFY(kit, onPage("onboarding.press_to_pledge"));
        QVERIFY(kit.tap(QStringLiteral("✓")));
        QVERIFY(press("onboarding.lets_start_rocket"));
        QVERIFY(press("onboarding.notif_show_how"));
        QVERIFY(press("onboarding.notif_allow_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.notif_mock_allow")));
        ROAD_VERIFY(kit, onPage("onboarding.welcome_nalvo"));
        QVERIFY(press("onboarding.lets_start_rocket"));

        // The computed targets, revealed and then on home.
        ROAD_VERIFY(kit, onPage("onboarding.reveal_pillars_title"));
        ROAD_VERIFY(kit, onPage("onboarding.goal_gain_title"));
        // The ruler was left at the current weight, so the goal line reads a change of 0.0 kg.
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("0.0 kg by 01 March, 2026")));
        auto *user = Registry::find<UserController>();
        QVERIFY(user && user->userModel());
        const UserModel &p = *user->userModel();
        QCOMPARE(p.gender, std::optional<QString>("female"));
        QVERIFY(p.heightValue() > 120 && p.currentWeightValue() > 30);
        // The targets are recomputed with the controller's own calculateNutrition from the answers
        // stored in the profile, so the test checks that onboarding stored what the calculator
        // gives for those answers rather than fixed numbers.
        const nutrition::Targets t =
            user->calculateNutrition(p.activityLevel, p.birthDate, p.gender, p.currentWeightValue(), p.heightValue(),
                                     p.targetWeightValue(), p.weightChangePerWeekValue());
        // The stored calories are written after the reveal, so this waits for them; protein is
        // then compared at once.
        ROAD_VERIFY(kit, kit.waitUntil([&] { return user->userModel()->dailyCalories == t.calories; }));
        QCOMPARE(user->userModel()->dailyProtein, t.protein);
        QVERIFY(t.calories != 2000);
        ROAD_VERIFY(kit, kit.waitFor(QString::number(t.calories)));
        QVERIFY(press("onboarding.lets_start_rocket"));
        ROAD_VERIFY(kit, onPage("onboarding.social_headline"));
        // The community's six portraits are in the package and drawn.
        ROAD_VERIFY(kit, kit.waitUntil([this] {
            const QList<QQuickItem *> avatars = kit.findAll(QStringLiteral("communityAvatar"));
            // Exactly six avatars must be found, and each must report ready.
            return avatars.size() == 6
                   && std::all_of(avatars.begin(), avatars.end(), [](QQuickItem *a) { return a->property("ready").toBool(); });
        }));
        // No image failed to load at any point since the log was made.
        QCOMPARE(log.containing(QStringLiteral("Error loading image")), QStringList());
        QVERIFY(press("onboarding.social_cta"));

        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        ROAD_VERIFY(kit, kit.waveAwayWelcome());
        // Home must show the same calorie figure that the reveal page showed.
        ROAD_VERIFY(kit, kit.waitFor(QString::number(t.calories)));

        // The day of the questionnaire is the plan on the plans tab.
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard")));
        ROAD_VERIFY(kit, kit.findContaining(dayTitle));
        // The plan header holds the full-body day, and the card shown when there is no plan is
        // absent.
        QVERIFY(!kit.find(QStringLiteral("noPlanCard")));
    }
};

// QTEST_MAIN supplies main() running every private slot in turn; the moc include is needed because
// the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(OnboardingRoad)
#include "test_road_onboarding.moc"

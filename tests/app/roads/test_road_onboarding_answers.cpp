#include "QuestionnaireSteps.h"
#include "support/RoadKit.h"

#include "controllers/UserController.h"
#include "facility/Registry.h"

#include <QQuickItem>
#include <QtTest>

// What a new user answers in the questionnaire is what the app keeps: the
// weekly speed as the finger leaves the slider, and the training split as the
// first day's page names it.
class OnboardingAnswersRoad : public QObject {
    Q_OBJECT
    RoadKit kit;

    bool press(const QString &label) { return questionnaire::press(kit, label); }
    bool press(const char *key) { return questionnaire::press(kit, key); }
    bool onPage(const char *key) { return questionnaire::onPage(kit, key); }
    bool turn(const QString &wheel, int items) { return questionnaire::turn(kit, wheel, items); }
    static QString withArg(const char *key, const char *name, const QString &value)
    {
        return RoadKit::tr(key).replace(QLatin1Char('@') + QLatin1String(name), value);
    }
    // The first day's page names the split alike in its subtitle and its chip.
    bool teaserNames(const char *splitKey)
    {
        const QString label = RoadKit::tr(splitKey);
        return onPage("onboarding.workout_teaser_title")
               && kit.waitFor(withArg("onboarding.workout_teaser_subtitle", "split", label))
               && kit.waitFor(withArg("onboarding.workout_focus", "focus", label), 15000);
    }

    // The weekly change the signed-in user's profile holds, when it has one.
    static std::optional<double> storedSpeed()
    {
        auto *user = Registry::find<UserController>();
        return user && user->userModel() ? user->userModel()->weightChangePerWeek : std::nullopt;
    }

    // Where on the slider's track (in scene coordinates) its thumb stands
    // for `value`: from the start edge, which is the right one in Arabic.
    static QPointF pointFor(QQuickItem *slider, double value)
    {
        auto *handle = slider->property("handle").value<QQuickItem *>();
        const double from = slider->property("from").toDouble(), to = slider->property("to").toDouble();
        const qreal left = slider->property("leftPadding").toReal(), right = slider->property("rightPadding").toReal();
        const qreal travel = slider->width() - left - right - handle->width();
        qreal x = left + handle->width() / 2 + travel * (value - from) / (to - from);
        if (slider->property("mirrored").toBool()) x = slider->width() - x;
        return slider->mapToScene(QPointF(x, slider->height() / 2));
    }
    static QPointF thumbCentre(QQuickItem *slider)
    {
        auto *handle = slider->property("handle").value<QQuickItem *>();
        return handle->mapToScene(QPointF(handle->width() / 2, handle->height() / 2));
    }

private slots:
    void cleanup() { kit.stop(); }

    // From 80 kg towards 72: the slider starts at 0.4 kg. The thumb is
    // dragged to 1.2, then a tap on the track sets 0.9; the number and the
    // advice follow, and the profile keeps -0.9 (losing), also after a restart.
    void weeklySpeedFollowsTheFinger_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::newRow("en") << "en";
        QTest::newRow("ar") << "ar";
    }
    void weeklySpeedFollowsTheFinger()
    {
        QFETCH(QString, lang);
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("onb-weight-change.json")), lang));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.lose_per_week"));
        const QString kg = QStringLiteral(" ") + RoadKit::tr("common.kg");
        QQuickItem *shown = kit.waitFor(QStringLiteral("0.4") + kg);
        ROAD_VERIFY(kit, shown);
        // A control of no height would take no finger: the kit finds only
        // what is shown with a size.
        QQuickItem *slider = kit.waitFor(QStringLiteral("speedSlider"));
        ROAD_VERIFY(kit, slider && kit.scrollIntoView(slider));
        ROAD_VERIFY(kit, onPage("onboarding.speed_slow"));
        // Faster lies towards the end edge: the left one in Arabic.
        QCOMPARE(pointFor(slider, 1.2).x() < thumbCentre(slider).x(), lang == QLatin1String("ar"));

        // The thumb follows a drag; the number moves by tenths.
        const QPointF thumb = thumbCentre(slider);
        kit.drag(thumb, pointFor(slider, 1.2) - thumb);
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("1.2") + kg));
        ROAD_VERIFY(kit, onPage("onboarding.speed_ideal"));
        // A tap on the track moves the thumb there.
        QVERIFY(kit.tap(slider, slider->mapFromScene(pointFor(slider, 0.9))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("0.9") + kg));

        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.comparison_title"));
        ROAD_VERIFY(kit, kit.waitUntil([] { return storedSpeed() == -0.9; }));
        // Back on the page, the thumb is where the finger left it.
        QVERIFY(kit.tap(kit.find(QStringLiteral("onbBack"))));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("0.9") + kg));

        QVERIFY(kit.restart());
        ROAD_VERIFY(kit, kit.waitUntil([] { return storedSpeed() == -0.9; }));
    }

    // The whole questionnaire from sign-up, gaining weight: the speed dragged
    // to 0.6 is stored, and the split chosen on the training page is the one
    // the first day's chip and subtitle name; back on the split step another
    // choice gives a new first day that names it, and that day is the plan
    // on the plans tab.
    void wholeOnboardingKeepsSpeedAndSplit_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("en") << "en" << "onboarding.split_ppl" << "onboarding.split_upper_lower";
        QTest::newRow("ar") << "ar" << "onboarding.split_upper_lower" << "onboarding.split_ppl";
    }
    void wholeOnboardingKeepsSpeedAndSplit()
    {
        QFETCH(QString, lang);
        QFETCH(QString, first);
        QFETCH(QString, second);
        QVERIFY(kit.start(RoadKit::scenario(QStringLiteral("auth-welcome.json")), lang));
        QVERIFY(kit.tap(RoadKit::tr("auth.signup_with_email")));
        const QList<QPair<QString, QString>> fields{{"nameField", "Sara Ali"},
                                                    {"emailField", "sara@example.com"},
                                                    {"passwordField", "secret12"},
                                                    {"confirmPasswordField", "secret12"}};
        for (const auto &[field, typed] : fields) {
            QVERIFY(kit.tap(field));
            kit.type(typed);
        }
        QVERIFY(kit.tap(QStringLiteral("submitButton")));

        ROAD_VERIFY(kit, onPage("onboarding.intro1_desc"));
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
        ROAD_VERIFY(kit, onPage("onboarding.height_weight"));
        QVERIFY(turn(QStringLiteral("heightWheel"), 45));
        QVERIFY(turn(QStringLiteral("weightWheel"), 40));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.birth_date"));
        QVERIFY(turn(QStringLiteral("monthWheel"), 3));
        QVERIFY(turn(QStringLiteral("dayWheel"), 9));
        QVERIFY(turn(QStringLiteral("yearWheel"), 16));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.target_weight_title"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.users_change_stat"));
        QVERIFY(press("common.next"));

        // Gaining: 0.1 to 0.8 kg a week, from 0.4.
        ROAD_VERIFY(kit, onPage("onboarding.gain_per_week"));
        const QString kg = QStringLiteral(" ") + RoadKit::tr("common.kg");
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("0.4") + kg));
        QQuickItem *slider = kit.waitFor(QStringLiteral("speedSlider"));
        QVERIFY(slider && kit.scrollIntoView(slider));
        const QPointF thumb = thumbCentre(slider);
        kit.drag(thumb, pointFor(slider, 0.6) - thumb);
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("0.6") + kg));
        ROAD_VERIFY(kit, onPage("onboarding.speed_fast_fat"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.comparison_title"));
        ROAD_VERIFY(kit, kit.waitUntil([] { return storedSpeed() == 0.6; }));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.diet_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.diet_classic")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.goal_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.goal_health")));
        QVERIFY(press("common.next"));
        QVERIFY(press("onboarding.lets_start"));
        ROAD_VERIFY(kit, onPage("onboarding.coach_pick_title"));
        QVERIFY(press(QStringLiteral("onbButton")));
        ROAD_VERIFY(kit, onPage("onboarding.coach_intro_title"));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.coach_chat_title"));
        QVERIFY(press("onboarding.coach_intro_cta"));

        // Training at the gym, the split chosen, the level left.
        ROAD_VERIFY(kit, onPage("onboarding.workout_optin_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.workout_optin_yes")));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_place"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.place_gym")));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_split"));
        QVERIFY(kit.tap(RoadKit::tr(qPrintable(first))));
        QVERIFY(press("common.next"));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_level"));
        QVERIFY(press("onboarding.workout_prefs_cta"));
        ROAD_VERIFY(kit, teaserNames(qPrintable(first)));

        // Back to the split, another choice: a new first day.
        QVERIFY(kit.tap(kit.find(QStringLiteral("onbBack"))));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_level"));
        QVERIFY(kit.tap(kit.find(QStringLiteral("onbBack"))));
        ROAD_VERIFY(kit, onPage("onboarding.workout_prefs_split"));
        QVERIFY(kit.tap(RoadKit::tr(qPrintable(second))));
        QVERIFY(press("common.next"));
        QVERIFY(press("onboarding.workout_prefs_cta"));
        ROAD_VERIFY(kit, teaserNames(qPrintable(second)));
        ROAD_VERIFY(kit, !kit.findContaining(RoadKit::tr(qPrintable(first))));
        QVERIFY(press("onboarding.workout_teaser_cta"));

        ROAD_VERIFY(kit, onPage("onboarding.recipes_title"));
        QVERIFY(press("onboarding.recipes_cta"));
        ROAD_VERIFY(kit, onPage("onboarding.press_to_pledge"));
        QVERIFY(kit.tap(QStringLiteral("✓")));
        QVERIFY(press("onboarding.lets_start_rocket"));
        QVERIFY(press("onboarding.notif_show_how"));
        QVERIFY(press("onboarding.notif_allow_title"));
        QVERIFY(kit.tap(RoadKit::tr("onboarding.notif_mock_allow")));
        ROAD_VERIFY(kit, onPage("onboarding.welcome_nalvo"));
        QVERIFY(press("onboarding.lets_start_rocket"));
        ROAD_VERIFY(kit, onPage("onboarding.reveal_pillars_title"));
        QVERIFY(press("onboarding.lets_start_rocket"));
        ROAD_VERIFY(kit, onPage("onboarding.social_headline"));
        QVERIFY(press("onboarding.social_cta"));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("homeScreen")));
        ROAD_VERIFY(kit, kit.waveAwayWelcome());

        // The second day is the plan, and the speed stays as dragged.
        QVERIFY(kit.tap(QStringLiteral("navItem2")));
        ROAD_VERIFY(kit, kit.waitFor(QStringLiteral("planHeaderCard")));
        ROAD_VERIFY(kit, kit.findContaining(RoadKit::tr(qPrintable(second))));
        QCOMPARE(storedSpeed(), std::optional<double>(0.6));
    }
};

QTEST_MAIN(OnboardingAnswersRoad)
#include "test_road_onboarding_answers.moc"

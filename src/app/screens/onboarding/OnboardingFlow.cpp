/*
 * Drives the onboarding questionnaire as one shared object, also handed to QML. It registers a
 * route per page type; each save method reports the answer to analytics, writes it to the user
 * profile without waiting, and pushes the next page with the properties that page needs. The
 * remaining methods pass through to the onb rules for the pages' pickers, texts and assets.
 */
#include "screens/onboarding/OnboardingFlow.h"

#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "models/RecordWriter.h"
#include "screens/onboarding/OnboardingRules.h"
#include "services/AnalyticsService.h"
#include "translations/AppTranslations.h"

#include <QFile>
#include <QQmlEngine>

OnboardingFlow *OnboardingFlow::instance()
{
    // Created on first call and kept in a function-local static, so every caller gets the same
    // object.
    static OnboardingFlow *flow = new OnboardingFlow;
    return flow;
}

OnboardingFlow *OnboardingFlow::create(QQmlEngine *, QJSEngine *)
{
    // C++ ownership keeps the QML engine from deleting the shared instance.
    QQmlEngine::setObjectOwnership(instance(), QQmlEngine::CppOwnership);
    return instance();
}

const QStringList &OnboardingFlow::pageTypes()
{
    // Each name is both the QML file name and, through onb::routeName, the route name.
    static const QStringList types{
        QStringLiteral("OnboardingScreen"),           QStringLiteral("GenderScreen"),
        QStringLiteral("WorkoutFrequencyScreen"),     QStringLiteral("TrackingExperienceScreen"),
        QStringLiteral("ResultsScreen"),              QStringLiteral("HeightWeightScreen"),
        QStringLiteral("BirthDateScreen"),            QStringLiteral("TargetWeightScreen"),
        QStringLiteral("WeightChangeScreen"),         QStringLiteral("WeightSpeedScreen"),
        QStringLiteral("ComparisonScreen"),           QStringLiteral("DietSelectionScreen"),
        QStringLiteral("GoalsSelectionScreen"),       QStringLiteral("WeightTransitionScreen"),
        QStringLiteral("WorkoutOptInScreen"),         QStringLiteral("WorkoutPrefsScreen"),
        QStringLiteral("WorkoutTeaserScreen"),        QStringLiteral("RecipeShowcaseScreen"),
        QStringLiteral("PledgeScreenSoulful"),        QStringLiteral("PledgeConfirmationScreen"),
        QStringLiteral("NotificationPermissionScreen"), QStringLiteral("CompletionScreen"),
        QStringLiteral("LoadingScreen"),              QStringLiteral("DietPlanSuccessScreen"),
        QStringLiteral("SocialProofScreenDesigned"),
        QStringLiteral("CoachPickScreen"),            QStringLiteral("CoachIntroScreen"),
        QStringLiteral("CoachChatPreviewScreen"),
    };
    return types;
}

void OnboardingFlow::registerRoutes(Navigator *nav)
{
    // E.g. "GenderScreen" maps to qrc:/Nalvo/screens/onboarding/GenderScreen.qml.
    for (const QString &type : pageTypes())
        nav->registerRoute(onb::routeName(type), QUrl(QStringLiteral("qrc:/Nalvo/screens/onboarding/%1.qml").arg(type)));
}

int OnboardingFlow::onbTo(const QString &type, const QVariantMap &props)
{
    return Navigator::instance()->push(onb::routeName(type), props);
}

int OnboardingFlow::onbOff(const QString &type, const QVariantMap &props)
{
    // Replaces the top page instead of pushing, so the replaced page is not returned to.
    return Navigator::instance()->replaceTop(onb::routeName(type), props);
}

void OnboardingFlow::write(const QString &field, const QVariant &value)
{
    // Skipped silently without a user controller; the update is not awaited, so its failure is not
    // seen here.
    if (m_user) m_user->updateField(field, value); // not awaited
}

void OnboardingFlow::report(const QString &step, const QVariant &value)
{
    AnalyticsService().logOnboardingStep(step, value);
}

void OnboardingFlow::saveAndOpen(const QString &field, const QVariant &value, const QString &next,
                                 const QVariantMap &props)
{
    // Analytics first, then the profile write, then navigation.
    report(field, value);
    write(field, value);
    onbTo(next, props);
}

void OnboardingFlow::saveGender(const QString &key)
{
    qCInfo(lcUi).noquote() << QStringLiteral("[onb] gender CTA tapped — selected=") + key;
    report(QStringLiteral("gender"), key);
    if (UserController *user = m_user) {
        // The lambda takes the controller and value by value, so the coroutine outlives this call;
        // the guard checks the controller still exists before reading its error. Analytics
        // receives the key, the profile receives onb::genderValue(key), and navigation does not
        // wait for the write.
        [](UserController *user, QString value) -> QCoro::Task<void> {
            QPointer<UserController> guard(user);
            auto write = user->updateField(QStringLiteral("gender"), value);
            co_await write;
            if (guard && guard->errorMessage().isEmpty()) qCInfo(lcUi).noquote() << "[onb] gender updateField OK";
        }(user, onb::genderValue(key));
    }
    qCInfo(lcUi).noquote() << "[onb] gender → navigating to WorkoutFrequencyScreen";
    onbTo(QStringLiteral("WorkoutFrequencyScreen"));
    qCInfo(lcUi).noquote() << "[onb] gender → onbTo() returned";
}

void OnboardingFlow::saveActivityLevel(const QString &value)
{
    saveAndOpen(QStringLiteral("activityLevel"), value, QStringLiteral("TrackingExperienceScreen"));
}

void OnboardingFlow::saveTrackingExperience(const QString &shownText)
{
    saveAndOpen(QStringLiteral("trackingExperience"), shownText, QStringLiteral("ResultsScreen"));
}

void OnboardingFlow::saveHeightWeight(int heightCm, int weightKg)
{
    report(QStringLiteral("heightWeight"), QVariantList{heightCm, weightKg});
    // Stored as doubles; the entered weight becomes both the starting and the current weight.
    write(QStringLiteral("height"), double(heightCm));
    write(QStringLiteral("startingWeight"), double(weightKg));
    write(QStringLiteral("currentWeight"), double(weightKg));
    // The birth date page passes the entered weight on to the target page.
    onbTo(QStringLiteral("BirthDateScreen"), {{QStringLiteral("enteredWeight"), weightKg}});
}

void OnboardingFlow::saveBirthDate(int year, int month, int day, int enteredWeightKg)
{
    // Built in the app clock's zone and written as a record timestamp.
    const QDateTime date = onb::birthDate(year, month, day, Clock::zone());
    report(QStringLiteral("birthDate"), date);
    write(QStringLiteral("birthDate"), records::timestampValue(date));
    int weight = enteredWeightKg;
    // A positive profile weight wins over the entered one and is truncated, e.g. 72.8 gives 72.
    if (m_user && m_user->userModel() && m_user->userModel()->currentWeightValue() > 0)
        weight = int(m_user->userModel()->currentWeightValue()); // whole kilograms, the fraction dropped
    onbTo(QStringLiteral("TargetWeightScreen"), {{QStringLiteral("currentWeight"), weight}});
}

void OnboardingFlow::saveTargetWeight(int currentWeightKg, int targetWeightKg)
{
    // Stored as qint64; the next page gets both weights.
    saveAndOpen(QStringLiteral("targetWeight"), qint64(targetWeightKg), QStringLiteral("WeightChangeScreen"),
                {{QStringLiteral("currentWeight"), currentWeightKg}, {QStringLiteral("targetWeight"), targetWeightKg}});
}

void OnboardingFlow::saveWeeklyChange(int currentWeightKg, int targetWeightKg, double speed)
{
    // The direction from the two weights and the rounded speed give the stored per-week change.
    const double change = onb::weeklyChange(onb::isLosing(currentWeightKg, targetWeightKg), onb::roundSpeed(speed));
    saveAndOpen(QStringLiteral("weightChangePerWeek"), change, QStringLiteral("ComparisonScreen"));
}

void OnboardingFlow::saveDiet(const QString &value)
{
    saveAndOpen(QStringLiteral("dietPreference"), value, QStringLiteral("GoalsSelectionScreen"));
}

void OnboardingFlow::saveGoal(const QString &value)
{
    // The goal is also handed to the transition page.
    saveAndOpen(QStringLiteral("goal"), value, QStringLiteral("WeightTransitionScreen"), {{QStringLiteral("goal"), value}});
}

void OnboardingFlow::leaveGoalPage()
{
    const QString coach = onb::routeName(QStringLiteral("CoachPickScreen"));
    // The coach pages come only when the navigator has a valid source for the coach pick route;
    // otherwise the flow goes straight to the workout opt-in.
    onbTo(Navigator::instance()->routeSource(coach).isValid() ? QStringLiteral("CoachPickScreen")
                                                               : QStringLiteral("WorkoutOptInScreen"));
}

void OnboardingFlow::saveWorkoutPrefs(const QString &place, const QString &split, const QString &level,
                                      const QStringList &equipment, bool bodyweightOnly)
{
    // Bodyweight only clears the equipment for both analytics and profile; the string list becomes
    // a QVariantList of strings.
    const QVariantList kit = bodyweightOnly ? QVariantList() : QVariant(equipment).toList();
    report(QStringLiteral("workoutPrefs"), QVariantList{place, split, level, kit});
    write(QStringLiteral("workoutPlace"), place);
    write(QStringLiteral("workoutSplit"), split);
    write(QStringLiteral("workoutLevel"), level);
    write(QStringLiteral("workoutEquipment"), kit);
    // The teaser page gets no equipment list.
    onbTo(QStringLiteral("WorkoutTeaserScreen"),
          {{QStringLiteral("place"), place}, {QStringLiteral("split"), split}, {QStringLiteral("level"), level},
           {QStringLiteral("bodyweightOnly"), bodyweightOnly}});
}

QString OnboardingFlow::profileGoal() const
{
    // Empty without a user controller or model.
    return m_user && m_user->userModel() ? m_user->userModel()->goalText() : QString();
}

QString OnboardingFlow::goalKey(const QString &family, const QString &goal) const { return onb::goalKey(family, goal); }

double OnboardingFlow::rulerOffset(int weight, double maxOffset) const { return onb::rulerOffset(weight, maxOffset); }

// -1 stands for no weight at that offset.
int OnboardingFlow::rulerWeight(double offset) const { return onb::rulerWeight(offset).value_or(-1); }

double OnboardingFlow::roundSpeed(double value) const { return onb::roundSpeed(value); }

QString OnboardingFlow::speedVerdict(bool losing, double speed) const { return onb::speedVerdict(losing, speed); }

QVariantList OnboardingFlow::birthYears() const
{
    QVariantList years;
    // Built from the app clock's current year.
    for (int y : onb::birthYears(Clock::today().year())) years.append(y);
    return years;
}

bool OnboardingFlow::isEnglish() const
{
    const auto locale = AppTranslations::currentLocale();
    // False when no current locale is set.
    return locale && locale->language() == QLocale::English;
}

QUrl OnboardingFlow::asset(const QString &path) const
{
    const QString resource = QStringLiteral(":/") + path;
    // E.g. "img/a.png" gives qrc:/img/a.png when that resource exists; a missing resource gives an
    // empty QUrl.
    return QFile::exists(resource) ? QUrl(QStringLiteral("qrc") + resource) : QUrl();
}

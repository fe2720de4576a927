/*
 * Decides which page the app's home slot shows and routes outside links into the app. The
 * constructor seeds the sign-in state from Session and follows it and the user controller's
 * profile. Every change runs recompute, which turns these facts into a Gate through computeGate,
 * logs a new profile error once, renews the home page when the gate moves and emits gateChanged.
 * Links parsed by handleWidgetUri act only through afterReady, which retries until the navigator
 * is mounted and the meal controllers exist. start and onResumed both reconcile the water widget
 * and refresh a stale location.
 */
#include "NelvoAppState.h"

#include "controllers/MealsController.h"
#include "controllers/NavigationController.h"
#include "controllers/UserController.h"
#include "device/Analytics.h"
#include "device/CrashReporter.h"
#include "facility/AppLifecycle.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "services/LocationService.h"
#include "coordinators/MealInputHandler.h"
#include "screens/auth/MainAuthPageState.h"
#include "coordinators/WidgetSync.h"
#include "translations/AppTranslations.h"
#include "utils/Session.h"
#include "utils/DayKey.h"

#include <QDebug>
#include <QTimer>
#include <QUrlQuery>

NelvoAppState::NelvoAppState(const Controllers &controllers, QObject *parent)
    : QObject(parent), m_user(controllers.user), m_meals(controllers.meals), m_input(controllers.input),
      m_navigation(controllers.navigation), m_location(controllers.location)
{
    // The navigator's observer: every page on screen is a screen view.
    connect(Navigator::instance(), &Navigator::pageShown, this, &Analytics::logScreenView);
    // The gate depends on the profile's state, so every profile change must rerun it.
    if (m_user) connect(m_user, &UserController::profileChanged, this, &NelvoAppState::recompute);
    // The local cloud knows the sign-in state as soon as it is open, so the
    // first frame can already show it; the stream then follows changes.
    if (Session::isAvailable()) {
        // Without this seed the gate would stay Waiting until the stream's first event, even with
        // a session already open.
        m_authKnown = true;
        m_signedIn = !Session::currentUid().isEmpty();
        recompute();
    }
    Session::listen(this, [this](const QString &uid) {
        m_authKnown = true;
        m_signedIn = !uid.isEmpty();
        recompute();
    });
    connect(AppLifecycle::instance(), &AppLifecycle::resumed, this, &NelvoAppState::onResumed);
}

NelvoAppState::Gate NelvoAppState::computeGate(bool authKnown, bool signedIn, bool profileLoaded,
                                               const QString &profileError, bool hasProfile, bool isOnboarded)
{
    // The checks run in order, so the earliest missing fact wins. For example, signed in with a
    // profile loaded, no error and a profile present but not onboarded gives Onboarding, while
    // signed out gives SignedOut whatever the profile flags say.
    if (!authKnown) return Waiting;
    if (!signedIn) return SignedOut;
    if (!profileLoaded) return ProfileLoading;
    if (!profileError.isEmpty()) return ProfileError;
    if (!hasProfile) return Welcome;
    return isOnboarded ? Main : Onboarding;
}

QUrl NelvoAppState::pageFor(Gate gate)
{
    switch (gate) {
    case Waiting:
    // A spinner covers both states where an answer is still on its way.
    case ProfileLoading: return QUrl(QStringLiteral("qrc:/Nalvo/widgets/GateSpinner.qml"));
    case SignedOut:
    case Welcome: return QUrl(QStringLiteral("qrc:/Nalvo/screens/auth/MainAuthPage.qml"));
    case ProfileError: return QUrl(QStringLiteral("qrc:/Nalvo/widgets/GateErrorPage.qml"));
    case Onboarding: return QUrl(QStringLiteral("qrc:/Nalvo/screens/onboarding/OnboardingScreen.qml"));
    case Main: return QUrl(QStringLiteral("qrc:/Nalvo/screens/home/MainNavigation.qml"));
    }
    return {};
}

QList<NelvoAppState::TextStyle> NelvoAppState::textStylesFor(Gate gate)
{
    // Turns each key into its translated text in the current language, keeping the order given.
    const auto tr = [](std::initializer_list<const char *> keys) {
        QStringList texts;
        for (const char *key : keys) texts << AppTranslations::tr(QString::fromLatin1(key));
        return texts;
    };
    switch (gate) {
    case SignedOut:
    case Welcome: {
        // The language button shows a name, not a translation key, chosen by whether the current
        // language code is "ar".
        const QString language = MainAuthPageState::languageName(AppTranslations::languageCode() == QLatin1String("ar"));
        return {{48, QFont::Bold, tr({"auth.app_name"})},
                {32, QFont::Bold, tr({"auth.tagline"})},
                {16, QFont::Normal, tr({"auth.subtitle"})},
                {16, QFont::DemiBold, tr({"auth.continue_with_apple", "auth.continue_with_google", "auth.signup_with_email"})},
                {14, QFont::Medium, {language}},
                {14, QFont::Normal, tr({"auth.already_have_account"})},
                {14, QFont::Bold, tr({"auth.login"})},
                {12, QFont::Normal, tr({"auth.agree_prefix", "auth.terms", "auth.and", "auth.privacy"})}};
    }
    // Other gates have no text styles to prepare ahead of their first frame.
    default:
        return {};
    }
}

void NelvoAppState::recompute()
{
    // While signed in, the user controller may still be reacting to the same
    // sign-in event: its own state decides whether the profile is loaded.
    const bool loaded = m_user && m_user->profileLoaded();
    const QString error = m_user ? m_user->profileLoadError() : QString();
    // A held gate overrides every input, but the profile error is still read and logged below.
    const Gate next = m_heldGate ? *m_heldGate
                                 : computeGate(m_authKnown, m_signedIn, loaded, error,
                                               m_user && m_user->hasProfile(), m_user && m_user->isOnboarded());
    // Nothing is emitted when neither the gate nor the error changed, so repeated profile signals
    // cost nothing.
    if (next == m_gate && error == m_gateError) return;
    const bool pageChanges = next != m_gate;
    m_gate = next;
    // The page shows a plain sentence; what went wrong is for the log.
    if (!error.isEmpty() && error != m_gateError) {
        qWarning().noquote() << "The profile could not be loaded:" << error;
        CrashReporter::recordError(QStringLiteral("Profile load failed: ") + error, {}, false);
    }
    m_gateError = error;
    // Only a page change renews the home page; an error change alone just emits.
    if (pageChanges) Navigator::instance()->renewHomePage();
    if (qEnvironmentVariableIsSet("NALVO_TRACE_GATE")) qInfo() << "gate" << next << "loaded" << loaded << "error" << error;
    emit gateChanged();
}

void NelvoAppState::holdGate(Gate gate)
{
    // Nothing here ever clears m_heldGate, so the gate stays held for this object's life.
    m_heldGate = gate;
    recompute();
}

void NelvoAppState::start()
{
    WidgetSync::reconcileWater();
    refreshLocation();
}

void NelvoAppState::onResumed()
{
    WidgetSync::reconcileWater();
    refreshLocation();
}

void NelvoAppState::refreshLocation()
{
    if (m_location) m_location->refreshIfStale();
}

void NelvoAppState::retryProfile()
{
    if (m_user) m_user->retryProfileLoad();
}

void NelvoAppState::signOut() { Session::signOut(); }

bool NelvoAppState::isReady() const
{
    // The meal controllers are QPointers, so a deleted controller reads as null and keeps the app
    // not ready.
    return Navigator::instance()->isMounted() && m_input && m_meals;
}

void NelvoAppState::afterReady(std::function<void()> action, int attempts)
{
    if (isReady()) {
        action();
        return;
    }
    // Gives up silently after 20 retries 300 ms apart (about six seconds), and the action is
    // dropped.
    if (attempts >= 20) return;
    // The timer is tied to this object, and the QPointer also guards the retry if the object goes
    // away.
    QPointer<NelvoAppState> self(this);
    QTimer::singleShot(300, this, [self, action = std::move(action), attempts]() mutable {
        if (self) self->afterReady(std::move(action), attempts + 1);
    });
}

bool NelvoAppState::handleWidgetUri(const QUrl &uri)
{
    if (!uri.isValid() || uri.isEmpty()) return false;
    // Links come from outside the app: only its own scheme, and only the
    // logging roads it has, open anything.
    if (uri.scheme() != QLatin1String("nalvo")) {
        qInfo() << "Link ignored: not a nalvo link, scheme" << uri.scheme();
        return false;
    }
    const QUrlQuery query(uri);
    // Fully decoded, so percent-escaped values compare as plain words.
    const QString method = query.queryItemValue(QStringLiteral("method"), QUrl::FullyDecoded);
    // A method parameter takes precedence over go. An unknown method rejects the link instead of
    // falling through to go.
    if (!method.isEmpty()) {
        static const QStringList roads{QStringLiteral("camera"), QStringLiteral("describe"), QStringLiteral("barcode")};
        if (!roads.contains(method)) {
            qInfo() << "Link ignored: unknown logging method" << method.left(40); // quoted: outside text
            return false;
        }
        openMealLogging(method);
        return true;
    }
    const QString go = query.queryItemValue(QStringLiteral("go"), QUrl::FullyDecoded);
    int tab = -1;
    // go=timeline picks tab 1 and go=plans picks tab 2. Any other value, or none, returns false.
    if (go == QLatin1String("timeline")) tab = 1;
    else if (go == QLatin1String("plans")) tab = 2;
    if (tab < 0) return false;
    // The QPointer is captured, so the navigation controller is checked again when the action
    // finally runs.
    afterReady([navigation = m_navigation, tab] {
        if (navigation) navigation->changePage(tab);
    });
    return true;
}

void NelvoAppState::openMealLogging(const QString &method)
{
    afterReady([meals = m_meals, input = m_input, method] {
        if (!Navigator::instance()->isMounted()) return;
        // Selects today's day key in the meal log before the dialog opens.
        if (meals) meals->updateSelectedDate(dayKey(Clock::today()));
        if (input) {
            const bool barcode = method == QLatin1String("barcode");
            // camera gives isCamera true; barcode gives barcode true and isCamera false; describe
            // gives both false.
            input->showMealTypeDialog(/*isCamera=*/!barcode && method != QLatin1String("describe"), barcode);
        }
    });
}

/*
 * Runs the account operations as coroutines: e-mail sign-in and sign-up, the two social sign-ins,
 * password reset, sign-out and account deletion. All of them except deletion are framed by
 * AuthOperation, which takes the busy flag through begin() and gives it back through end() when
 * the coroutine finishes. After each await, a QPointer check is made, because the controller may
 * be destroyed while suspended. Successful sign-ins go through _processSignedInUser, which makes
 * sure a profile document exists and stamps lastLogin before popping to home. A sign-up whose
 * profile write failed is remembered in the light store by lower-cased e-mail, so that a later
 * sign-up, sign-in or app start can write the profile with the typed name.
 */
#include "controllers/AuthController.h"

#include "cloud/Database.h"
#include "controllers/UserController.h"
#include "device/PushService.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "models/UserModel.h"
#include "services/AccountData.h"
#include "services/ProfileDocument.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "services/LoadingOverlay.h"
#include "services/MealImageCache.h"

#include <QDebug>
#include <QPointer>
#include <QtConcurrent>

#include <QCoroFuture>

namespace {

// Throws a cloud::Error with code "unavailable" instead of returning null, so callers need no null
// check of their own.
cloud::Auth *auth()
{
    auto *a = cloud::Auth::instance();
    if (!a) throw cloud::Error(QStringLiteral("unavailable"), QStringLiteral("No authentication service"));
    return a;
}

// Sign-ups whose account exists but whose profile could not be written:
// normalised e-mail -> the typed name, used when the profile is created. Kept
// in the light store so a restart before that still knows the name.
const QString kUnfinishedSignUps = QStringLiteral("unfinished_sign_ups");

// Mixed-case and lower-case spellings of one address share an entry.
QString signUpKey(const QString &email) { return email.toLower(); }

QVariantMap unfinishedSignUps() { return LightStore::instance()->value(kUnfinishedSignUps).toMap(); }

bool isUnfinishedSignUp(const QString &email) { return unfinishedSignUps().contains(signUpKey(email)); }

// Reads, changes and writes back the whole map; a failed store write is only logged and the
// sign-up carries on.
void rememberUnfinishedSignUp(const QString &email, const QString &name)
{
    QVariantMap all = unfinishedSignUps();
    all.insert(signUpKey(email), name);
    if (!LightStore::instance()->setValue(kUnfinishedSignUps, all))
        qWarning().noquote() << "Could not store the unfinished sign-up; its name is kept until the app closes";
}

void forgetUnfinishedSignUp(const QString &email)
{
    QVariantMap all = unfinishedSignUps();
    // When there is no entry for this address, nothing is written. The key itself is removed once
    // its last entry goes, instead of storing an empty map.
    if (!all.remove(signUpKey(email))) return;
    if (all.isEmpty()) LightStore::instance()->remove(kUnfinishedSignUps);
    else LightStore::instance()->setValue(kUnfinishedSignUps, all);
}

} // namespace

// The frame around every account operation: the busy flag and the loading
// overlay are released however the operation ends.
class AuthOperation {
public:
    // begin() returns false while another operation runs; started() is then false and the
    // destructor skips end(), so the running operation keeps its busy flag and overlay.
    explicit AuthOperation(AuthController *controller) : m_controller(controller)
    {
        m_started = controller->begin();
    }
    ~AuthOperation()
    {
        if (m_started && m_controller) m_controller->end();
    }
    bool started() const { return m_started; }

private:
    // A QPointer because the frame lives inside a coroutine that may outlive the controller; end()
    // is skipped then.
    QPointer<AuthController> m_controller;
    bool m_started = false;
};

AuthController::AuthController(UserController *profile, QObject *parent) : QObject(parent), m_profile(profile) {}

// Without the auth singleton neither the unfinished-sign-up check nor the sign-in listener is set
// up.
void AuthController::onInit()
{
    auto *a = cloud::Auth::instance();
    if (!a) return;
    // The app stopped between a failed profile write and the sign-out that
    // follows it: the profile is made with the typed name now.
    if (const auto user = a->currentUser(); user && isUnfinishedSignUp(user->email)) _finishSignUp(*user);
    // Every later change of sign-in state goes to _onSignInState.
    a->listenAuthState(this, [this](const std::optional<cloud::User> &user) { _onSignInState(user); });
}

// Started without being awaited. The typed name comes from the stored map, and the entry is
// forgotten only after the profile write succeeds.
QCoro::Task<void> AuthController::_finishSignUp(cloud::User user)
{
    try {
        auto creation = _createUserDocument(user, unfinishedSignUps().value(signUpKey(user.email)).toString());
        co_await creation;
        forgetUnfinishedSignUp(user.email);
    } catch (const std::exception &) {
        // Kept for the next start or sign-in.
    }
}

void AuthController::setLoading(bool loading)
{
    // Notifies only on a real change, so the end() after an error path that already cleared the
    // flag emits nothing.
    if (m_isLoading == loading) return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void AuthController::setErrorMessage(const QString &message)
{
    if (m_errorMessage == message) return;
    m_errorMessage = message;
    emit errorMessageChanged();
}

// The only guard against overlapping operations: a call while m_isLoading is true gets false and
// does nothing.
bool AuthController::begin()
{
    if (m_isLoading) return false;
    setLoading(true);
    _showLoadingOverlay();
    return true;
}

void AuthController::end()
{
    _dismissLoadingOverlay();
    setLoading(false);
}

void AuthController::togglePasswordVisibility()
{
    m_isPasswordVisible = !m_isPasswordVisible;
    emit isPasswordVisibleChanged();
}

void AuthController::requestSignOut() { signOut(); }

void AuthController::_showLoadingOverlay()
{
    Navigator *nav = Navigator::instance();
    // No overlay is opened over a dialog already on the route stack; m_overlayRoute then stays 0,
    // so the later dismiss closes nothing.
    for (int row = 0; row < nav->rowCount(); ++row)
        if (nav->data(nav->index(row), Navigator::KindRole).toInt() == Navigator::Dialog) return;
    m_overlayRoute = LoadingOverlay::open();
}

void AuthController::_dismissLoadingOverlay()
{
    // Only our own overlay: a dialog someone else opened stays.
    const int route = m_overlayRoute;
    // Cleared before closing, so the second dismiss in one operation (an error path, then end())
    // does nothing.
    m_overlayRoute = 0;
    // The contains() check covers an overlay already closed elsewhere, for instance by popToHome.
    if (route && Navigator::instance()->contains(route)) Navigator::instance()->close(route);
}

void AuthController::showFailureToast(const QString &message)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0xFF, 0xCD, 0xD2);
    options.colorText = Qt::black;
    AppToast::show(AppTranslations::tr(QStringLiteral("common.error")), message, options);
}

void AuthController::showHome()
{
    // The gate below follows the same sign-in state and profile and shows the
    // main navigation, the onboarding or the welcome page by itself.
    Navigator::instance()->popToHome();
}

QString AuthController::authErrorKey(const QString &code)
{
    // Codes that are not listed fall to the generic key: "too-many-requests" gives
    // auth.error_generic.
    if (code == QLatin1String("user-not-found")) return QStringLiteral("auth.error_user_not_found");
    if (code == QLatin1String("wrong-password")) return QStringLiteral("auth.error_wrong_password");
    if (code == QLatin1String("email-already-in-use")) return QStringLiteral("auth.error_email_in_use");
    if (code == QLatin1String("invalid-email")) return QStringLiteral("auth.error_invalid_email");
    if (code == QLatin1String("weak-password")) return QStringLiteral("auth.error_weak_password");
    return QStringLiteral("auth.error_generic");
}

QString AuthController::resetErrorKey(const QString &code)
{
    // Narrower than authErrorKey: only two codes get their own key, and every other code gets the
    // reset-password failure key.
    if (code == QLatin1String("user-not-found")) return QStringLiteral("auth.error_user_not_found");
    if (code == QLatin1String("invalid-email")) return QStringLiteral("auth.error_invalid_email");
    return QStringLiteral("auth.error_reset_password");
}

void AuthController::_handleAuthError(const cloud::AuthError &error)
{
    setErrorMessage(AppTranslations::tr(authErrorKey(error.code())));
    showFailureToast(m_errorMessage);
}

// ---------------------------------------------------------------- listener

void AuthController::_onSignInState(const std::optional<cloud::User> &user)
{
    // Signed out: stale error text and a stuck busy flag are cleared.
    if (!user) {
        setErrorMessage(QString());
        setLoading(false);
        return;
    }
    // Started without being awaited, so the listener does not wait for the profile read.
    _fetchUserForPush(*user);
}

QCoro::Task<void> AuthController::_fetchUserForPush(cloud::User user)
{
    QPointer<AuthController> self(this);
    try {
        auto read = database()->doc(QStringLiteral("users/") + user.uid).get();
        const cloud::DocumentSnapshot snap = co_await read;
        // Only users who already have a profile document are logged in to push here.
        if (snap.exists()) PushService::login(user.uid);
    } catch (const std::exception &e) {
        // The catch runs after a suspension, when the controller may already be gone.
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        // The reason (a stored path, a code) is for the log; the user gets the sentence.
        qCWarning(lcAuth).noquote() << QStringLiteral("Error fetching user data: ") + errorText(e);
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_fetch_user")));
        self->showFailureToast(self->m_errorMessage);
    }
}

// ---------------------------------------------------------------- e-mail

QCoro::Task<void> AuthController::handleEmailSignIn(QString email, QString password)
{
    // Constructed first, so the flag and overlay are released on every co_return and exception
    // path below.
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    cloud::User user;
    try {
        // Only cloud::AuthError is caught here; any other exception leaves the coroutine, and op
        // still ends the operation.
        auto signIn = auth()->signInWithEmailAndPassword(email, password);
        user = co_await signIn;
    } catch (const cloud::AuthError &e) {
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        self->_handleAuthError(e);
        co_return;
    }
    if (!self) co_return;
    // Awaited while op is alive, so isLoading stays true through the profile check and lastLogin
    // stamp.
    auto processing = self->_processSignedInUser(user);
    co_await processing;
}

QCoro::Task<void> AuthController::handleEmailSignUp(QString email, QString password, QString name)
{
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    setErrorMessage(QString());

    cloud::User user;
    // The error is held outside the handler because the retry sign-in below needs a co_await, and
    // C++ allows no co_await inside a catch block.
    std::optional<cloud::AuthError> createError;
    try {
        auto creation = auth()->createUserWithEmailAndPassword(email, password);
        user = co_await creation;
    } catch (const cloud::AuthError &e) {
        createError = e;
    }
    if (!self) co_return;

    if (createError) {
        // The account of an earlier attempt whose profile was never written:
        // with the same password this attempt finishes it.
        const bool unfinished = createError->code() == QLatin1String("email-already-in-use")
                                && isUnfinishedSignUp(email);
        bool resumed = false;
        // Resumes only for an address remembered as unfinished; a wrong password on this sign-in
        // is swallowed and the original create error is shown instead.
        if (unfinished) {
            try {
                auto signIn = auth()->signInWithEmailAndPassword(email, password);
                user = co_await signIn;
                resumed = true;
            } catch (const cloud::AuthError &) {
            }
            if (!self) co_return;
        }
        if (!resumed) {
            self->_dismissLoadingOverlay();
            self->_handleAuthError(*createError);
            co_return;
        }
    }

    // Tracked in a flag for the same reason: the sign-out below is awaited, so it cannot sit in
    // the catch block.
    bool written = false;
    try {
        auto profile = self->_createUserDocument(user, name);
        co_await profile;
        written = true;
    } catch (const std::exception &) {
    }
    if (!self) co_return;
    if (!written) {
        // Not left signed in without a profile: out again, with a toast; the
        // next sign-up or sign-in with this account creates the profile.
        rememberUnfinishedSignUp(user.email.isEmpty() ? email : user.email, name);
        try {
            auto signOut = auth()->signOut();
            co_await signOut;
        } catch (const std::exception &e) {
            qCWarning(lcAuth).noquote() << QStringLiteral("Error during sign out: ") + errorText(e);
        }
        if (!self) co_return;
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_create_profile")));
        self->showFailureToast(self->m_errorMessage);
        co_return;
    }
    // Success also clears any entry left by an earlier failed attempt with this address.
    forgetUnfinishedSignUp(user.email.isEmpty() ? email : user.email);
    self->showHome();
}

// Builds an e-mail profile stamped with Clock::now(). Errors are logged and rethrown, so each
// caller decides what follows: sign-up signs out, sign-in shows a toast, and start-up keeps the
// stored entry.
QCoro::Task<void> AuthController::_createUserDocument(cloud::User user, QString name)
{
    QPointer<AuthController> self(this);
    UserModel profile;
    profile.userId = user.uid;
    profile.name = name;
    profile.authProvider = QStringLiteral("email");
    profile.createdAt = Clock::now();
    try {
        auto creation = ProfileDocument::createProfileIfAbsent(profile, /*keepTypedName=*/true);
        co_await creation;
    } catch (const std::exception &e) {
        // The overlay goes at once, even though the caller also handles the error.
        if (self) self->_dismissLoadingOverlay();
        qCWarning(lcAuth).noquote() << QStringLiteral("Error creating user document: ") + errorText(e);
        throw;
    }
}

QCoro::Task<void> AuthController::_processSignedInUser(cloud::User user)
{
    QPointer<AuthController> self(this);
    try {
        const cloud::DocumentReference ref = database()->doc(QStringLiteral("users/") + user.uid);
        auto read = ref.get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!self) co_return;
        // A sign-up that failed to write its profile may have had it made
        // meanwhile by the user controller, without the typed name.
        const bool unfinished = isUnfinishedSignUp(user.email);
        // Three cases. With no profile, one is created from the remembered or display name and
        // home is shown without a lastLogin stamp. With a profile and a remembered address,
        // createProfileIfAbsent is called with the typed name and the profile is then stamped.
        // Otherwise the profile is only stamped.
        if (!snap.exists() || unfinished) {
            const QString name = unfinished ? unfinishedSignUps().value(signUpKey(user.email)).toString()
                                            : user.displayName;
            auto creation = self->_createUserDocument(user, name);
            co_await creation;
            if (!self) co_return;
            forgetUnfinishedSignUp(user.email);
            if (!snap.exists()) {
                self->showHome();
                co_return;
            }
        }
        QVariantMap stamp;
        // A server timestamp, so the stored time comes from the database and not from this
        // device's clock.
        stamp.insert(QStringLiteral("lastLogin"), cloud::FieldValue::serverTimestamp());
        auto write = ref.update(stamp);
        co_await write;
        if (!self) co_return;
        self->showHome();
    } catch (const std::exception &e) {
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        qCWarning(lcAuth).noquote() << QStringLiteral("Error processing signed in user: ") + errorText(e);
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_process_signin")));
        self->showFailureToast(self->m_errorMessage);
    }
}

// ---------------------------------------------------------------- social

QCoro::Task<void> AuthController::handleGoogleSignIn()
{
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    cloud::User user;
    try {
        auto signIn = auth()->signInWithGoogle();
        user = co_await signIn;
    } catch (const std::exception &e) {
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_google_signin")));
        // The toast appends the user-facing error text, while the log gets the fuller errorText.
        self->showFailureToast(self->m_errorMessage + QStringLiteral(": ") + userErrorText(e));
        qCWarning(lcAuth).noquote() << QStringLiteral("Google sign in error: ") + errorText(e);
        co_return;
    }
    if (!self) co_return;
    auto processing = self->_processSignedInUser(user);
    co_await processing;
}

QCoro::Task<void> AuthController::handleAppleSignIn()
{
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    cloud::User user;
    try {
        auto signIn = auth()->signInWithApple();
        user = co_await signIn;
    } catch (const std::exception &e) {
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        // A cancelled dialog ends quietly, with the overlay gone and no message; any other
        // exception, auth error or not, shows the generic sign-in error.
        const auto *authError = dynamic_cast<const cloud::AuthError *>(&e);
        if (authError && authError->code() == QLatin1String("canceled")) co_return;
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_apple_signin")));
        self->showFailureToast(self->m_errorMessage);
        co_return;
    }
    if (!self) co_return;
    auto processing = self->_processSignedInUser(user);
    co_await processing;
}

// ---------------------------------------------------------------- reset, sign-out

QCoro::Task<void> AuthController::resetPassword(QString email)
{
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    setErrorMessage(QString());
    QString failureKey;
    try {
        auto mail = auth()->sendPasswordResetEmail(email);
        co_await mail;
    } catch (const cloud::AuthError &e) {
        // Other exceptions fall to the generic reset key below; an empty failureKey after this
        // block means the mail was sent.
        failureKey = resetErrorKey(e.code());
    } catch (const std::exception &) {
        failureKey = QStringLiteral("auth.error_reset_password");
    }
    if (!self) co_return;
    self->_dismissLoadingOverlay();
    if (!failureKey.isEmpty()) {
        self->setErrorMessage(AppTranslations::tr(failureKey));
        self->showFailureToast(self->m_errorMessage);
        co_return;
    }
    AppToast::success(AppTranslations::tr(QStringLiteral("auth.reset_link_sent")),
                      AppTranslations::tr(QStringLiteral("auth.reset_link_sent_message")));
}

// Not framed by AuthOperation: it neither checks nor sets the busy flag and opens no overlay. It
// throws when no user is signed in or auth is unavailable.
QCoro::Task<void> AuthController::deleteAccount()
{
    QPointer<AuthController> self(this);
    cloud::Auth *a = auth();
    const std::optional<cloud::User> user = a->currentUser();
    if (!user) throw cloud::AuthError(QStringLiteral("no-current-user"), QStringLiteral("No user is signed in."));
    // The data goes first, while the account can still reach it: a deletion
    // refused after this leaves an empty account to try again from, never
    // data that no account can reach. A failure is thrown as it is.
    QPointer<UserController> profile = m_profile;
    // The profile is released before removal and reloaded through retryProfileLoad if removal or
    // deletion throws.
    if (profile) profile->releaseAccount();
    try {
        auto removing = accountdata::removeAccountData(user->uid);
        co_await removing;
        auto deleting = a->deleteCurrentUser();
        co_await deleting;
    } catch (...) {
        if (profile) profile->retryProfileLoad();
        throw;
    }
    // What this device kept of the account goes too: its push identity, its
    // keys and sign-up name in the light store, the downloaded copies of its
    // photos (their addresses hold the id), and the old copies of its
    // documents in the database's log.
    PushService::logout();
    // Removes every light-store key ending in "_" plus the id; uid "u1" removes any key ending in
    // "_u1".
    LightStore::instance()->removeEndingWith(QLatin1Char('_') + user->uid);
    forgetUnfinishedSignUp(user->email);
    {
        MealImageCache *cache = MealImageCache::instance();
        // The cache scan runs on a worker thread and is awaited; its returned count is ignored.
        QFuture<int> forgetting = QtConcurrent::run([cache, uid = user->uid] { return cache->removeNaming(uid); });
        co_await forgetting;
    }
    // The database may be absent here; a failure to empty its log is only logged, since the
    // account is already deleted.
    if (cloud::Database *db = cloud::Database::instance()) {
        try {
            auto emptying = db->emptyLog();
            co_await emptying;
        } catch (const std::exception &e) {
            qCWarning(lcAuth).noquote() << QStringLiteral("Database log not emptied after the deletion: ") + errorText(e);
        }
    }
    // Cleared last, and home is shown only if this controller still exists.
    if (profile) profile->clearUserData();
    if (self) self->showHome();
}

QCoro::Task<void> AuthController::signOut()
{
    AuthOperation op(this);
    if (!op.started()) co_return;
    QPointer<AuthController> self(this);
    try {
        // Local user data is cleared before the sign-out call, so it is gone even when the
        // sign-out fails.
        if (m_profile) m_profile->clearUserData();
        // The local cloud has no Google session to end: only ours.
        auto signOut = auth()->signOut();
        co_await signOut;
        if (!self) co_return;
        self->setErrorMessage(QString());
        self->showHome();
    } catch (const std::exception &e) {
        if (!self) co_return;
        self->_dismissLoadingOverlay();
        self->setErrorMessage(AppTranslations::tr(QStringLiteral("auth.error_signout")));
        qCWarning(lcAuth).noquote() << QStringLiteral("Error during sign out: ") + errorText(e);
        self->showFailureToast(self->m_errorMessage);
    }
}

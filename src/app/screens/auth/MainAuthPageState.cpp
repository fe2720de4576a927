/*
 * Forwards the auth controller's error text to a toast once per change, deferred to the event
 * loop. It also passes social sign-in and language choices on to their controllers.
 */
#include "screens/auth/MainAuthPageState.h"

#include "screens/auth/AuthTask.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QTimer>

MainAuthPageState::MainAuthPageState(QObject *parent) : QObject(parent) {}

void MainAuthPageState::setAuth(AuthController *auth)
{
    if (m_auth == auth) return;
    // Drops every connection from the old controller so its errors no longer reach this page.
    if (m_auth) disconnect(m_auth, nullptr, this, nullptr);
    m_auth = auth;
    if (!m_auth) return;
    connect(m_auth, &AuthController::errorMessageChanged, this, &MainAuthPageState::scheduleRelay);
    scheduleRelay();
}

void MainAuthPageState::scheduleRelay()
{
    // The flag merges several changes within one pass of the event loop into a single toast.
    if (!m_auth || m_auth->errorMessage().isEmpty() || m_relayScheduled) return;
    // After the current frame, as a rebuild would.
    m_relayScheduled = true;
    QTimer::singleShot(0, this, &MainAuthPageState::relayError);
}

void MainAuthPageState::relayError()
{
    // Cleared first so that any later change schedules a new relay.
    m_relayScheduled = false;
    // Checked again because the text may have been cleared, or the controller removed, since
    // scheduling.
    if (!m_auth || m_auth->errorMessage().isEmpty()) return;
    AppToast::error(AppTranslations::tr(QStringLiteral("common.error")), m_auth->errorMessage());
    // Clearing the text keeps the same message from being shown twice.
    m_auth->setErrorMessage(QString());
}

void MainAuthPageState::continueWithApple()
{
    if (m_auth) startAuthTask(m_auth->handleAppleSignIn());
}

void MainAuthPageState::continueWithGoogle()
{
    if (m_auth) startAuthTask(m_auth->handleGoogleSignIn());
}

QString MainAuthPageState::languageName(bool arabic)
{
    return arabic ? QStringLiteral("\u0627\u0644\u0639\u0631\u0628\u064a\u0629") : QStringLiteral("English");
}

void MainAuthPageState::chooseLanguage(const QString &code)
{
    if (m_language) m_language->changeLanguage(code);
}

/*
 * Log-in sheet logic: validate fills both error keys, and the submit and social buttons hand their
 * sign-in tasks to startAuthTask.
 */
#include "screens/auth/LoginBottomSheetState.h"

#include "controllers/AuthController.h"
#include "screens/auth/AuthFormRules.h"
#include "screens/auth/AuthTask.h"

LoginBottomSheetState::LoginBottomSheetState(QObject *parent)
    : QObject(parent)
{
}

bool LoginBottomSheetState::validate()
{
    // Both rules always run, so the e-mail and password errors appear together on one submit.
    m_emailError = authrules::email(m_email);
    m_passwordError = authrules::loginPassword(m_password);
    emit errorsChanged();
    return m_emailError.isEmpty() && m_passwordError.isEmpty();
}

bool LoginBottomSheetState::_handleLogin()
{
    if (!validate()) return false;
    if (m_auth) startAuthTask(m_auth->handleEmailSignIn(m_email, m_password));
    return true;
}

void LoginBottomSheetState::continueWithApple()
{
    // Social sign-in skips validation because it uses no typed field; a null controller makes it a
    // no-op.
    if (m_auth) startAuthTask(m_auth->handleAppleSignIn());
}

void LoginBottomSheetState::continueWithGoogle()
{
    if (m_auth) startAuthTask(m_auth->handleGoogleSignIn());
}

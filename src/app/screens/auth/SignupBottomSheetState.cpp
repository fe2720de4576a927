/*
 * Runs the four sign-up rules and, when all of them pass, starts account creation without waiting
 * for it.
 */
#include "screens/auth/SignupBottomSheetState.h"

#include "controllers/AuthController.h"
#include "screens/auth/AuthFormRules.h"
#include "screens/auth/AuthTask.h"

SignupBottomSheetState::SignupBottomSheetState(QObject *parent)
    : QObject(parent)
{
}

bool SignupBottomSheetState::validate()
{
    m_nameError = authrules::name(m_name);
    m_emailError = authrules::email(m_email);
    m_passwordError = authrules::signupPassword(m_password);
    m_confirmError = authrules::confirmPassword(m_password, m_confirm);
    emit errorsChanged();
    // Every rule runs, so all four errors can show after one submit.
    return m_nameError.isEmpty() && m_emailError.isEmpty() && m_passwordError.isEmpty() && m_confirmError.isEmpty();
}

bool SignupBottomSheetState::_handleSignup()
{
    if (!validate()) return false;
    // The controller takes the e-mail and the password before the name.
    if (m_auth) startAuthTask(m_auth->handleEmailSignUp(m_email, m_password, m_name));
    return true;
}

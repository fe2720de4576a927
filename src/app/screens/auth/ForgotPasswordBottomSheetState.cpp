/*
 * Checks the e-mail field and, when it passes, starts the reset request without waiting for it.
 */
#include "screens/auth/ForgotPasswordBottomSheetState.h"

#include "controllers/AuthController.h"
#include "screens/auth/AuthFormRules.h"
#include "screens/auth/AuthTask.h"

ForgotPasswordBottomSheetState::ForgotPasswordBottomSheetState(QObject *parent)
    : QObject(parent)
{
}

bool ForgotPasswordBottomSheetState::validate()
{
    m_emailError = authrules::email(m_email);
    emit errorsChanged();
    return m_emailError.isEmpty();
}

bool ForgotPasswordBottomSheetState::_handleResetPassword()
{
    if (!validate()) return false;
    // With no auth controller nothing is sent, yet true is still returned once the e-mail passes.
    if (m_auth) startAuthTask(m_auth->resetPassword(m_email));
    return true;
}

/*
 * Turns each sign-in state from Session into onSignedOut and onSignedIn calls on the subclass.
 */
#include "controllers/SignInAwareController.h"

#include "utils/Session.h"

void SignInAwareController::onInit()
{
    Session::listen(this, [this](const QString &uid) { handleState(uid); });
}

void SignInAwareController::handleState(const QString &uid)
{
    // m_known lets the first state through even when it is signed-out, which is an empty uid.
    if (m_known && uid == m_uid) return;
    m_known = true;
    const bool hadUser = !m_uid.isEmpty();
    m_uid = uid;
    if (hadUser) onSignedOut(); // a switch of account clears first
    if (!uid.isEmpty()) onSignedIn(uid);
}

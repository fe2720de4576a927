/*
 * Registers the four auth screen state classes with QML under the Nalvo.Auth module, version 1.0.
 */
#include "screens/auth/ForgotPasswordBottomSheetState.h"
#include "screens/auth/LoginBottomSheetState.h"
#include "screens/auth/MainAuthPageState.h"
#include "screens/auth/SignupBottomSheetState.h"

#include <QCoreApplication>
#include <QQmlEngine>

// The screens' state classes, for `import Nalvo.Auth 1.0`.
static void registerAuthQmlTypes()
{
    qmlRegisterType<MainAuthPageState>("Nalvo.Auth", 1, 0, "MainAuthPageState");
    qmlRegisterType<LoginBottomSheetState>("Nalvo.Auth", 1, 0, "LoginBottomSheetState");
    qmlRegisterType<SignupBottomSheetState>("Nalvo.Auth", 1, 0, "SignupBottomSheetState");
    qmlRegisterType<ForgotPasswordBottomSheetState>("Nalvo.Auth", 1, 0, "ForgotPasswordBottomSheetState");
}
// Runs the registration when QCoreApplication is constructed, before any QML engine can load the
// module.
Q_COREAPP_STARTUP_FUNCTION(registerAuthQmlTypes)

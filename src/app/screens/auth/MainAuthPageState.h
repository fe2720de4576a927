#pragma once

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "controllers/AuthController.h"
#include "controllers/LanguageController.h"


// The welcome page's logic: the social sign-in buttons, the language choice
// and the relay of the controller's failure text into a red toast.
class MainAuthPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AuthController *auth READ auth WRITE setAuth REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language REQUIRED)
public:
    explicit MainAuthPageState(QObject *parent = nullptr);

    AuthController *auth() const { return m_auth; }
    // Relays the controller's failure text from now on, and any already there.
    void setAuth(AuthController *auth);

    Q_INVOKABLE void continueWithApple();
    Q_INVOKABLE void continueWithGoogle();
    // "ar_SA" or "en_US"; not waited for.
    Q_INVOKABLE void chooseLanguage(const QString &code);
    // What the language pill shows: the current language in its own script.
    static QString languageName(bool arabic);
    Q_INVOKABLE QString pillText(bool arabic) const { return languageName(arabic); }

private:
    void scheduleRelay();
    void relayError();
    QPointer<AuthController> m_auth;
    QPointer<LanguageController> m_language;
    bool m_relayScheduled = false;
};

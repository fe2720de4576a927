#pragma once

#include "controllers/SignInAwareController.h"

#include <QVariantMap>
#include <memory>

namespace cloud { class ListenerRegistration; }

// Owner of the signed-in user's profile document, followed live.
// The gate reads profileLoaded / profileLoadError / hasProfile / isOnboarded;
// isLoading and errorMessage belong to the operations on the profile and
// never take over the gate.
class UserController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool profileLoaded READ profileLoaded NOTIFY profileChanged)
    Q_PROPERTY(QString profileLoadError READ profileLoadError NOTIFY profileChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(bool isOnboarded READ isOnboarded NOTIFY profileChanged)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY profileChanged)
public:
    explicit UserController(QObject *parent = nullptr);
    ~UserController() override;

    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    bool profileLoaded() const { return m_profileLoaded; }
    QString profileLoadError() const { return m_profileLoadError; }
    bool hasProfile() const { return !m_profile.isEmpty(); }
    bool isOnboarded() const { return m_profile.value(QStringLiteral("isOnboarded")).toBool(); }
    QVariantMap profile() const { return m_profile; }
    QString gender() const { return m_profile.value(QStringLiteral("gender")).toString(); }

    Q_INVOKABLE void retryProfileLoad();

signals:
    void stateChanged();
    void profileChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void watchProfile(const QString &uid);
    void stopWatch();

    bool m_isLoading = false;
    QString m_errorMessage;
    bool m_profileLoaded = false;
    QString m_profileLoadError;
    QVariantMap m_profile;
    std::unique_ptr<cloud::ListenerRegistration> m_profileWatch;
};

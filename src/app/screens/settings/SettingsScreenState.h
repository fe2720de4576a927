#pragma once

#include "controllers/AuthController.h"
#include "controllers/UserController.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>

class UserModel;

// The settings hub: the profile hero, the goal and detail summaries, the
// notifications banner, contact, account deletion, log-out and links.
class SettingsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(AuthController *auth MEMBER m_auth REQUIRED)
    Q_PROPERTY(QString memberId READ memberId CONSTANT)
    Q_PROPERTY(bool bannerVisible READ bannerVisible NOTIFY bannerChanged)
    Q_PROPERTY(QString heroEmoji READ heroEmoji NOTIFY profileChanged)
    Q_PROPERTY(QString heroName READ heroName NOTIFY profileChanged)
    Q_PROPERTY(QString heroUsername READ heroUsername NOTIFY profileChanged)
    Q_PROPERTY(QVariantList goalRows READ goalRows NOTIFY profileChanged)
    Q_PROPERTY(QVariantList macroGoals READ macroGoals NOTIFY profileChanged)
    Q_PROPERTY(QVariantList detailRows READ detailRows NOTIFY profileChanged)
    Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
    Q_PROPERTY(QUrl friendsGroupSource READ friendsGroupSource CONSTANT)
public:
    // Route names of neighbouring screens.
    static constexpr const char *usernameSheetRoute = "username-sheet";
    static constexpr const char *friendsGroupRoute = "friends-group";
    static constexpr const char *guideRoute = "guide";

    // "0", "1-2", "3-5", "+6" as their labels; other texts unchanged; empty: "—".
    static QString activityLabel(const QString &level);
    // The shortest decimal that reads back, always with a fraction: 170 -> "170.0".
    static QString decimalText(double value);
    // [{label, value}] of the two summary cards; none for no profile.
    static QVariantList goalRowsOf(const UserModel *profile);
    static QVariantList detailRowsOf(const UserModel *profile, int age);

    explicit SettingsScreenState(QObject *parent = nullptr);
    SettingsScreenState(UserController *user, AuthController *auth, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    void setUser(UserController *user);

    QString memberId() const { return m_memberId; }
    bool bannerVisible() const { return !m_permissionCheckPending && !m_permissionGranted; }
    QString heroEmoji() const;
    QString heroName() const;
    QString heroUsername() const;
    QVariantList goalRows() const;
    QVariantList macroGoals() const;
    QVariantList detailRows() const;
    QString supportEmail() const;
    QUrl friendsGroupSource() const;

    Q_INVOKABLE void requestNotificationPermission() { _requestNotificationPermission(); }
    // False (and nothing copied) without a member id.
    Q_INVOKABLE bool copyMemberId();
    Q_INVOKABLE void openTerms();
    Q_INVOKABLE void openPrivacy();
    Q_INVOKABLE void openUsernameSheet();
    Q_INVOKABLE void openGuide();
    Q_INVOKABLE void openWidgetsShowcase();
    Q_INVOKABLE void confirmDeleteAccount() { _confirmDeleteAccount(); }
    Q_INVOKABLE void confirmLogout() { _confirmLogout(); }

    QCoro::Task<void> _requestNotificationPermission();
    // After the dialog said yes: a refusal is told and nothing changes.
    QCoro::Task<void> deleteAccount();

signals:
    void bannerChanged();
    void profileChanged();

private:
    void _checkNotificationPermission();
    void _launchURL(const QUrl &url);
    QCoro::Task<void> _confirmDeleteAccount();
    QCoro::Task<void> _confirmLogout();
    const UserModel *profile() const;

    QPointer<UserController> m_user;
    QPointer<AuthController> m_auth;
    QString m_memberId;
    bool m_permissionGranted = true;
    bool m_permissionCheckPending = true;
};

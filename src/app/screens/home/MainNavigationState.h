#pragma once

#include "controllers/AssistantController.h"
#include "controllers/ChromeController.h"
#include "controllers/FriendsController.h"
#include "controllers/NavigationController.h"
#include "controllers/UserController.h"
#include "coordinators/MealInputHandler.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The main navigation's logic. Created with the view, it gets the controllers
// of start-up and registers a ChromeController when none is registered, so
// that one belongs to the page the navigation came up on.
class MainNavigationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationController *navigation READ navigation WRITE setNavigation NOTIFY navigationChanged REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(AssistantController *assistants READ assistants WRITE setAssistants REQUIRED)
    Q_PROPERTY(MealInputHandler *input MEMBER m_input REQUIRED)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY currentScreenChanged)
public:
    explicit MainNavigationState(QObject *parent = nullptr);
    MainNavigationState(NavigationController *navigation, UserController *user, AssistantController *assistants,
                        MealInputHandler *input, QObject *parent = nullptr);

    NavigationController *navigation() const { return m_navigation; }
    void setNavigation(NavigationController *navigation);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    AssistantController *assistants() const { return m_assistants; }
    void setAssistants(AssistantController *assistants);
    ChromeController *chrome() const { return m_chrome; }

    // The bar's items in tab order: {emoji, labelKey, avatar}.
    QVariantList items() const;
    // The screen of the current tab.
    QUrl currentScreen() const;
    static QUrl screenFor(int index);

    // Opens the quick action panel; `onClosed()` is called when it has
    // closed, unless `owner` is gone by then.
    Q_INVOKABLE void openQuickActionPanel(QObject *owner, const QJSValue &onClosed);
    // Whether a tab's page is made a little between frames, behind the page
    // shown, or at once.
    Q_INVOKABLE bool buildsAside(const QUrl &screen) const;
    // Whether views are still being made a little between frames (a tab's
    // page whose root is complete may still be making its list's rows).
    Q_INVOKABLE bool viewsBuilding() const;

    // The current coach's picture, or empty when the app has none for it.
    static QString coachAvatar(const AssistantController *assistants);

    // Screenshot routes of the shell: "tab-<n>" selects a tab of `navigation`;
    // "nav-hidden" hides the bar once a main navigation is up. False for other names.
    static bool openShellRoute(const QString &name, NavigationController *navigation);

signals:
    void navigationChanged();
    void itemsChanged();
    void currentScreenChanged();

private:
    QPointer<NavigationController> m_navigation;
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    MealInputHandler *m_input = nullptr;
    QPointer<ChromeController> m_chrome;
};

// The profile avatar button's view of the profile: the emoji and the count
// of pending incoming friend requests.
class ProfileAvatarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser NOTIFY changed REQUIRED)
    Q_PROPERTY(FriendsController *friends READ friends WRITE setFriends NOTIFY changed REQUIRED)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
public:
    explicit ProfileAvatarState(QObject *parent = nullptr) : QObject(parent) {}
    ProfileAvatarState(UserController *user, FriendsController *friends, QObject *parent = nullptr);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    FriendsController *friends() const { return m_friends; }
    void setFriends(FriendsController *friends);
    QString emoji() const;
    int pendingCount() const;
    static QString emojiFor(const QVariantMap &profile);
signals:
    void changed();

private:
    QPointer<UserController> m_user;
    QPointer<FriendsController> m_friends;
};

#pragma once

#include "controllers/ChromeController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The main navigation's logic. Created with the view: it registers a
// NavigationController, a SettingsController and a ChromeController and keeps
// what the registry returns, so the ones of start-up stay in use and a
// ChromeController is made only when none is registered.
class MainNavigationState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NavigationController *navigation READ navigation CONSTANT)
    Q_PROPERTY(QVariantList items READ items NOTIFY itemsChanged)
    Q_PROPERTY(QUrl currentScreen READ currentScreen NOTIFY currentScreenChanged)
public:
    explicit MainNavigationState(QObject *parent = nullptr);

    NavigationController *navigation() const { return m_navigation; }
    ChromeController *chrome() const { return m_chrome; }

    // The bar's items in tab order: {emoji, labelKey, avatar}.
    QVariantList items() const;
    // The screen of the current tab.
    QUrl currentScreen() const;
    static QUrl screenFor(int index);

    // Opens the quick action panel; `onClosed()` is called when it has
    // closed, unless `owner` is gone by then.
    Q_INVOKABLE void openQuickActionPanel(QObject *owner, const QJSValue &onClosed);

    // The current coach's picture, or empty when the app has none for it.
    static QString coachAvatar();

    // Screenshot routes of the shell: "tab-<n>" selects a tab; "nav-hidden"
    // hides the bar once a main navigation is up. False for other names.
    static bool openShellRoute(const QString &name);

signals:
    void itemsChanged();
    void currentScreenChanged();

private:
    QPointer<NavigationController> m_navigation;
    QPointer<SettingsController> m_settings;
    QPointer<ChromeController> m_chrome;
};

// The profile avatar button's view of the profile: the emoji and the count
// of pending incoming friend requests.
class ProfileAvatarState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY changed)
public:
    explicit ProfileAvatarState(QObject *parent = nullptr);
    QString emoji() const;
    int pendingCount() const;
    static QString emojiFor(const QVariantMap &profile);
signals:
    void changed();
};

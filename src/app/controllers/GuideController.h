#pragma once

#include "facility/Registry.h"
#include "store/KeyValueStore.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <optional>

#include <QCoroTask>

class UserController;

// Per-user guide flags on this device, in the light store. Only a stored
// boolean true counts as set; flags are never removed.
class GuideController : public QObject, public Registrable {
    Q_OBJECT
public:
    // The launch of version 2: older accounts get its welcome sheet.
    static const QDateTime nalvo2Launch;

    // `user` tells the account's age (the version-2 welcome); may be null.
    GuideController(KeyValueStore *store, UserController *user, QObject *parent = nullptr);
    KeyValueStore *store() const { return m_store; }

    // Whether the guide welcome is due.
    virtual QCoro::Task<bool> shouldShowWelcome();
    // Whether the version-2 welcome is due; nothing while the profile or its
    // creation time is not known yet.
    virtual std::optional<bool> shouldShowV2Welcome() const;
    // Mark the flags, then show the sheet; they complete when the sheet closes.
    virtual QCoro::Task<void> showGuideWelcome();
    virtual QCoro::Task<void> showNalvo2Welcome();

    void markWelcomeSeen();
    void markV2WelcomeSeen();

    // The quick action panel's coach hint, once per user on this device.
    bool shouldCoachPanel() const;
    void markPanelCoached();

private:
    static std::optional<QString> _uid();
    static QString _welcomeKey(const QString &uid);
    static QString _v2WelcomeKey(const QString &uid);
    static QString _panelKey(const QString &uid);
    bool _isSet(const QString &key) const;
    void _mark(QString (*key)(const QString &));

    KeyValueStore *m_store;
    QPointer<UserController> m_user;
};

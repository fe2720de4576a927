#pragma once

#include <QCoroTask>
#include <QString>

#include <functional>

// Stand-in for the push service: it records the external id the app logs in
// with, in push.json of the data folder, so that a test or a person can see
// which account this device would receive messages for.
class PushService {
public:
    // Start-up's set-up step with the push application id (a setting). The
    // id is recorded beside the external id; repeating it replaces it.
    static void initialize(const QString &appId);
    // The recorded application id; empty before the set-up step.
    static QString appId();

    // Ties this device to the account (the user id). Repeating it is harmless.
    static void login(const QString &externalId);
    // Unties it: the device receives no account's messages.
    static void logout();
    // The recorded external id; empty when none.
    static QString externalId();
    static QString recordPath();

    // Notification permission, kept beside the ids.
    enum class Permission { NotDetermined, Granted, Denied };
    static Permission permission();
    // The system-style prompt: true when the person allows. The app installs
    // its own; without one, asking answers denied and records nothing.
    using Prompt = std::function<QCoro::Task<bool>()>;
    static void setPrompt(Prompt prompt);
    // Not asked yet: the prompt's answer is recorded and returned. Granted:
    // true. Denied: false; with fallbackToSettings the way to the system
    // settings is written to the outbox first, as the device would open them.
    static QCoro::Task<bool> requestPermission(bool fallbackToSettings);
};

#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/Assistant.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QVariant>

#include <optional>

class UserController;

// The coach personas, followed live while someone is signed in, ascending
// by id.
class AssistantController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(QVariantList assistantList READ assistantListValue NOTIFY assistantsChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY assistantsChanged)
public:
    static constexpr int kRetryMs = 5000;

    // `user`'s profile says which coach was chosen; may be null.
    explicit AssistantController(UserController *user, QObject *parent = nullptr);
    ~AssistantController() override;
    void onClose() override;

    const QList<Assistant> &assistantList() const { return m_assistants; }
    bool isLoaded() const { return m_isLoaded; }
    std::optional<Assistant> byId(std::optional<int> id) const;
    const UserController *user() const;

    // For views: the chosen coach or null; the coach always shown.
    Q_INVOKABLE QVariant currentOrNull() const;
    Q_INVOKABLE QVariant current() const;

signals:
    void assistantsChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _bind();
    QVariantList assistantListValue() const;

    QPointer<UserController> m_user;
    QList<Assistant> m_assistants;
    bool m_isLoaded = false;
    cloud::ListenerRegistration m_query;
    QTimer m_retry;
};

// The persona of the profile's coachId, none when unset, unknown, or without
// `assistants` or its profile.
std::optional<Assistant> currentAssistantOrNull(const AssistantController *assistants);
// The chosen persona, else the first of the catalogue, else the built-in one.
Assistant currentAssistant(const AssistantController *assistants);

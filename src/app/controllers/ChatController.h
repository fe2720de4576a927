/*
 * Holds the signed-in user's coach conversation for QML: the thread list, the open thread's
 * messages, the memories, a pending reply turn and today's usage. Each list is filled by its own
 * cloud query listener, and the streamed reply comes through a chat subscription. Sign-in and
 * sign-out arrive through the SignInAwareController hooks, which start and reset that state. Every
 * change is announced by its own signal so views can refresh only what moved.
 */
#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/chat/ChatRecords.h"
#include "models/chat/ChatUsage.h"
#include "services/ChatService.h"
#include "utils/ClockTimer.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QVariant>

#include <optional>

class AssistantController;
class KeyValueStore;
class LocationService;
class UserController;

// The coach conversation of the signed-in user: threads, the open thread's
// messages, memories, the reply streaming in and today's usage.
class ChatController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(QString activeThreadId READ activeThreadId NOTIFY activeThreadIdChanged)
    Q_PROPERTY(bool isSending READ isSending NOTIFY isSendingChanged)
    Q_PROPERTY(int pendingTick READ pendingTick NOTIFY pendingTickChanged)
    Q_PROPERTY(bool hasPending READ hasPending NOTIFY pendingChanged)
    Q_PROPERTY(QVariant usage READ usageValue NOTIFY usageChanged)
    Q_PROPERTY(bool quotaExhausted READ isQuotaExhausted NOTIFY usageChanged)
public:
    static constexpr int kClearMs = 5000;

    // The profile (who sends, the chosen coach), the coach catalogue and the
    // country sent along with a message; the last two may be null.
    ChatController(UserController *user, AssistantController *assistants, LocationService *location,
                   QObject *parent = nullptr);
    ~ChatController() override;
    void onClose() override;

    // Returns a reference to the live list, so a caller that holds it across an event sees the
    // list replaced or changed under it.
    const QList<ChatThread> &threads() const { return m_threads; }
    QString activeThreadId() const { return m_activeThreadId; }
    const QList<ChatMessage> &messages() const { return m_messages; }
    const QList<ChatMemory> &memories() const { return m_memories; }
    const std::optional<PendingTurn> &pending() const { return m_pending; }
    bool hasPending() const { return m_pending.has_value(); }
    // A counter that only rises and is bumped through bumpTick, so QML can rebind to a changing
    // value while a reply is pending.
    int pendingTick() const { return m_pendingTick; }
    bool isSending() const { return m_isSending; }
    const std::optional<ChatUsage> &usage() const { return m_usage; }

    Q_INVOKABLE void selectThread(const QString &threadId);
    Q_INVOKABLE void newThread();
    // Coroutine parameters are taken by value so the id stays valid while the task is suspended; a
    // reference could dangle after the caller returns.
    QCoro::Task<void> deleteThread(QString threadId);
    bool canSendMessage();
    // True when the text was taken (a request started); false when it was
    // refused (empty, a reply open, capped, no profile), so the caller keeps it.
    Q_INVOKABLE bool sendMessage(const QString &text);
    Q_INVOKABLE void cancelStream();
    Q_INVOKABLE bool isQuotaExhausted() const;
    QCoro::Task<void> refreshCap();
    // The task is dropped, so QML cannot await the refresh or see whether it failed.
    Q_INVOKABLE void requestCap() { refreshCap(); }
    // Both usage and quotaExhausted notify on usageChanged, so any usage update refreshes both
    // bindings at once.
    Q_INVOKABLE void onUsageReset();
    Q_INVOKABLE void ensureMemoriesStream();
    QCoro::Task<void> deleteMemory(QString memoryId);

    ChatService &service() { return m_service; }
    // The clear timer, for tests on a fixed clock.
    ClockTimer &clearTimer() { return m_clearTimer; }
    // A key per user: uid "abc" gives "chat_usage_abc", so one user's stored usage is never read
    // for another.
    static QString usageKey(const QString &uid) { return QStringLiteral("chat_usage_") + uid; }

signals:
    void threadsChanged();
    void activeThreadIdChanged();
    void messagesChanged();
    void memoriesChanged();
    void pendingChanged();
    void pendingTickChanged();
    void isSendingChanged();
    void usageChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _subscribeThreads(const QString &uid);
    void _loadPersistedUsage(const QString &uid);
    void _resetAllForSignOut();
    void _subscribeMessages(const QString &threadId);
    void _applyEvent(StreamingTurn &turn, const ChatEvent &event);
    void _maybeReconcilePending();
    void _handleStreamDone();
    void _handleStreamError(std::exception_ptr error);
    void _failPending();
    void _handleHttpStatus(int status);
    // Updates the usage state that both usage and quotaExhausted read.
    void _applyUsage(const ChatUsage &usage);
    void _snack(const char *key);
    void setPending(std::optional<PendingTurn> pending);
    void setSending(bool sending);
    void bumpTick();
    // Wraps the optional usage in a QVariant for the usage property.
    QVariant usageValue() const;

    // QPointer turns null when the object is destroyed, so each use must check it first.
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    QPointer<LocationService> m_location;
    ChatService m_service;
    QList<ChatThread> m_threads;
    QString m_activeThreadId;
    QList<ChatMessage> m_messages;
    QList<ChatMemory> m_memories;
    std::optional<PendingTurn> m_pending;
    int m_pendingTick = 0;
    bool m_isSending = false;
    std::optional<ChatUsage> m_usage;

    // One registration per live query: threads, messages of the open thread, memories.
    cloud::ListenerRegistration m_threadsQuery;
    cloud::ListenerRegistration m_messagesQuery;
    cloud::ListenerRegistration m_memoriesQuery;
    bool m_memoriesOpen = false;
    // The reply streaming in, held apart from the cloud query listeners.
    ChatSubscription m_stream;
    ClockTimer m_clearTimer;
};

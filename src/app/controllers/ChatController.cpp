/*
 * Drives the coach chat for the signed-in user. It keeps live lists of threads, of the open
 * thread's messages and, on demand, of memories, and streams one reply at a time. Each list comes
 * from a snapshot listener built by listenTo, which skips unreadable documents and ignores
 * callbacks once the controller is gone. sendMessage records a PendingTurn holding the text, a
 * shared StreamingTurn and the message count at send time; stream events fill the turn. The
 * pending turn is dropped once the turn is done and the message list has grown by two, or when the
 * clear timer fires after the stream ends. Usage from done events or a 429 is kept per user in the
 * light store.
 */
#include "controllers/ChatController.h"

#include "controllers/AssistantController.h"
#include "controllers/UserController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Registry.h"
#include "models/RecordReader.h"
#include "services/LocationService.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

// The index of the entry with this id, -1 when the list has none.
template <class T> qsizetype indexOfId(const QList<T> &list, const QString &id)
{
    // A linear scan; when ids repeat, the first match wins.
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list.at(i).id == id) return i;
    return -1;
}

// Every readable document of a result; one of the wrong shape is left out
// and logged, so the rest of the conversation still shows.
template <class Record>
QList<Record> readAll(const cloud::QuerySnapshot &snap, Record (*read)(const QString &, const QVariantMap &))
{
    QList<Record> out;
    out.reserve(snap.size());
    for (const cloud::DocumentSnapshot &d : snap.docs()) {
        try {
            // Only RecordError is caught; any other exception from read leaves the listener
            // callback.
            out.append(read(d.id(), d.data()));
        } catch (const RecordError &e) {
            qCWarning(lcCoach).noquote() << QStringLiteral("Skipped an unreadable document: ") + e.toString();
        }
    }
    return out;
}

cloud::Database *db() { return cloud::Database::instance(); }

// A live query whose results are read record by record and handed to
// `apply` while `owner` lives; an error is logged as "<what> stream error: ".
template <class Record, class Apply>
cloud::ListenerRegistration listenTo(const cloud::Query &query, QObject *owner, const char *what,
                                     Record (*read)(const QString &, const QVariantMap &), Apply apply)
{
    QPointer<QObject> guard(owner);
    // The callback holds copies of the guard, the read function and apply; the guard keeps apply,
    // which captures the controller, from running after owner is destroyed.
    return query.addSnapshotListener([=](const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &err) {
        if (!guard) return;
        // On error the previous list is kept.
        if (err) {
            qCWarning(lcCoach).noquote() << QString::fromLatin1(what) + QStringLiteral(" stream error: ") + err->toString();
            return;
        }
        apply(readAll<Record>(snap, read));
    });
}

} // namespace

ChatController::ChatController(UserController *user, AssistantController *assistants, LocationService *location,
                               QObject *parent)
    : SignInAwareController(parent), m_user(user), m_assistants(assistants), m_location(location),
      m_clearTimer([this] { setPending(std::nullopt); }, this)
{
}

// Destruction runs the same teardown as onClose.
ChatController::~ChatController() { onClose(); }

void ChatController::onClose()
{
    m_threadsQuery.remove();
    m_messagesQuery.remove();
    m_memoriesQuery.remove();
    m_stream.cancel();
    m_clearTimer.stop();
}

void ChatController::onSignedIn(const QString &uid) { _subscribeThreads(uid); }

void ChatController::onSignedOut() { _resetAllForSignOut(); }

void ChatController::_subscribeThreads(const QString &uid)
{
    _loadPersistedUsage(uid);
    m_threadsQuery.remove();
    if (!db()) return;
    const cloud::Query query = db()->collection(QStringLiteral("threads"))
                                   .whereEqualTo(QStringLiteral("uid"), uid)
                                   .whereEqualTo(QStringLiteral("is_deleted"), false)
                                   .orderBy(QStringLiteral("updatedAt"), true);
    m_threadsQuery = listenTo(query, this, "threads", &ChatThread::fromDoc, [this](const QList<ChatThread> &read) {
        // The query already filters is_deleted; this second check also drops records whose parsed
        // flag says deleted.
        QList<ChatThread> list;
        for (const ChatThread &t : read)
            if (!t.isDeleted) list.append(t);
        m_threads = list;
        emit threadsChanged();
        // Only when no thread is open, the first thread of the result is opened; after newThread
        // has cleared the id, the next snapshot therefore reopens the first thread.
        if (m_activeThreadId.isEmpty() && !list.isEmpty()) selectThread(list.constFirst().id);
    });
}

void ChatController::_loadPersistedUsage(const QString &uid)
{
    KeyValueStore *store = LightStore::instance();
    const QVariant cached = store ? store->value(usageKey(uid)) : QVariant();
    std::optional<ChatUsage> usage;
    // Only a non-empty string is parsed; JSON that is not an object, fails to read, or holds
    // expired usage is deleted from the store and treated as no usage.
    if (cached.typeId() == QMetaType::QString && !cached.toString().isEmpty()) {
        const QJsonDocument doc = QJsonDocument::fromJson(cached.toString().toUtf8());
        if (doc.isObject()) usage = ChatUsage::fromJson(doc.object());
        if (!usage || usage->isExpired()) {
            store->remove(usageKey(uid));
            usage.reset();
        }
    }
    m_usage = usage;
    // Emitted even when the value did not change.
    emit usageChanged();
}

void ChatController::_resetAllForSignOut()
{
    m_threadsQuery.remove();
    m_messagesQuery.remove();
    m_memoriesQuery.remove();
    m_memoriesOpen = false;
    m_stream.cancel();
    // Reset to an empty handle after cancelling, so later cancels act on nothing.
    m_stream = {};
    m_clearTimer.stop();
    m_threads.clear();
    m_messages.clear();
    m_memories.clear();
    emit threadsChanged();
    emit messagesChanged();
    emit memoriesChanged();
    // activeThreadIdChanged fires only when an id was set.
    if (!m_activeThreadId.isEmpty()) {
        m_activeThreadId.clear();
        emit activeThreadIdChanged();
    }
    setPending(std::nullopt);
    setSending(false);
    m_usage.reset();
    emit usageChanged();
}

void ChatController::selectThread(const QString &threadId)
{
    // Selecting the thread that is already open does nothing, so its stream and pending turn
    // survive.
    if (threadId == m_activeThreadId) return;
    // Switching away cancels the stream, which marks an unfinished turn failed, and then the
    // pending turn is dropped.
    cancelStream();
    setPending(std::nullopt);
    m_activeThreadId = threadId;
    emit activeThreadIdChanged();
    _subscribeMessages(threadId);
}

void ChatController::_subscribeMessages(const QString &threadId)
{
    m_messagesQuery.remove();
    const QString user = uid();
    // With no thread, no user or no database, the list is emptied rather than keeping the previous
    // thread's messages.
    if (threadId.isEmpty() || user.isEmpty() || !db()) {
        m_messages.clear();
        emit messagesChanged();
        return;
    }
    const cloud::Query query = db()->collection(QStringLiteral("messages"))
                                   .whereEqualTo(QStringLiteral("threadId"), threadId)
                                   .whereEqualTo(QStringLiteral("uid"), user)
                                   .whereEqualTo(QStringLiteral("is_deleted"), false)
                                   .orderBy(QStringLiteral("createdAt"));
    m_messagesQuery = listenTo(query, this, "messages", &ChatMessage::fromDoc, [this](const QList<ChatMessage> &read) {
        m_messages = read;
        emit messagesChanged();
        // The new messages may be the stored pair for the pending turn, which then clears.
        _maybeReconcilePending();
    });
}

// The active id is cleared, so the next sendMessage makes a new thread id.
void ChatController::newThread()
{
    cancelStream();
    m_messagesQuery.remove();
    m_messages.clear();
    emit messagesChanged();
    setPending(std::nullopt);
    if (!m_activeThreadId.isEmpty()) {
        m_activeThreadId.clear();
        emit activeThreadIdChanged();
    }
}

QCoro::Task<void> ChatController::deleteThread(QString threadId)
{
    // The row is removed before the write. If it was open, the first remaining thread opens; with
    // none left, the chat goes blank.
    const bool wasOpen = threadId == m_activeThreadId;
    const qsizetype at = indexOfId(m_threads, threadId);
    const std::optional<ChatThread> removed = at >= 0 ? std::optional(m_threads.takeAt(at)) : std::nullopt;
    emit threadsChanged();
    if (wasOpen) {
        if (!m_threads.isEmpty()) selectThread(m_threads.constFirst().id);
        else newThread();
    }
    // A failed write puts the row back where it was, so the list never
    // hides a chat that still exists.
    const auto restore = [this, at, removed] {
        // Nothing is restored when the write never took a row, or when a snapshot has already
        // brought the row back.
        if (!removed || indexOfId(m_threads, removed->id) >= 0) return;
        // Clamped to the current length: a row taken at 5 from a list now 3 long goes back at 3,
        // the end.
        m_threads.insert(qMin(at, m_threads.size()), *removed);
        emit threadsChanged();
    };
    try {
        cloud::Database *database = db();
        if (!database) throw cloud::Error(QStringLiteral("unavailable"), QStringLiteral("No database"));
        const cloud::DocumentReference ref = database->collection(QStringLiteral("threads")).doc(threadId);
        auto update = ref.update({{QStringLiteral("is_deleted"), true}});
        co_await update;
    } catch (...) {
        restore();
        throw;
    }
}

void ChatController::ensureMemoriesStream()
{
    // Opened once; m_memoriesOpen is reset only on sign-out, not by onClose.
    if (m_memoriesOpen) return;
    const QString user = uid();
    // Without a user or a database the flag stays false, so a later call tries again.
    if (user.isEmpty() || !db()) return;
    m_memoriesOpen = true;
    const cloud::Query query = db()->collection(QStringLiteral("memories"))
                                   .whereEqualTo(QStringLiteral("uid"), user)
                                   .orderBy(QStringLiteral("createdAt"), true);
    m_memoriesQuery = listenTo(query, this, "memories", &ChatMemory::fromDoc, [this](const QList<ChatMemory> &read) {
        m_memories = read;
        emit memoriesChanged();
    });
}

QCoro::Task<void> ChatController::deleteMemory(QString memoryId)
{
    const qsizetype at = indexOfId(m_memories, memoryId);
    const std::optional<ChatMemory> removed = at >= 0 ? std::optional(m_memories.takeAt(at)) : std::nullopt;
    emit memoriesChanged();
    try {
        cloud::Database *database = db();
        if (!database) throw cloud::Error(QStringLiteral("unavailable"), QStringLiteral("No database"));
        const cloud::DocumentReference ref = database->collection(QStringLiteral("memories")).doc(memoryId);
        auto removal = ref.remove();
        co_await removal;
    } catch (...) {
        // As with threads, the row is restored only if no snapshot has re-added it.
        if (removed && indexOfId(m_memories, memoryId) < 0) {
            m_memories.insert(qMin(at, m_memories.size()), *removed);
            emit memoriesChanged();
        }
        throw;
    }
}

bool ChatController::canSendMessage()
{
    const UserController *user = m_user;
    if (!user || !user->userModel()) {
        _snack("chat.error.auth");
        return false;
    }
    return true;
}

bool ChatController::isQuotaExhausted() const { return m_usage && m_usage->capReached && !m_usage->isExpired(); }

bool ChatController::sendMessage(const QString &text)
{
    const QString trimmed = text.trimmed();
    // canSendMessage shows an auth toast, so it runs last. A blank text, a send in progress or an
    // exhausted quota returns false with no message.
    if (trimmed.isEmpty() || m_isSending || isQuotaExhausted() || !canSendMessage()) return false;
    UserController *user = m_user;
    user->touchActivity(ActivityType::coachChat);
    if (m_activeThreadId.isEmpty()) {
        // A thread id is made locally from the user id and the millisecond clock: user "u1" at 42
        // ms gives "u1_42".
        m_activeThreadId = user->userModel()->userId + QLatin1Char('_') + QString::number(Clock::nowMs());
        emit activeThreadIdChanged();
        // Subscribing before the stream starts lets the turn's stored messages arrive through this
        // listener.
        _subscribeMessages(m_activeThreadId);
    }
    auto turn = std::make_shared<StreamingTurn>();
    m_clearTimer.stop();
    m_pendingTick = 0;
    // baselineCount is the message count before this turn; reconciliation waits for two more, the
    // user's message and the reply.
    setPending(PendingTurn{trimmed, turn, int(m_messages.size())});
    emit pendingTickChanged();
    setSending(true);

    const std::optional<int> chosen = user->userModel()->coachId;
    // No coach chosen: the first of the catalogue, else the built-in one.
    const bool catalogue = m_assistants && !m_assistants->assistantList().isEmpty();
    // A chosen coachId is sent even when it is not in the catalogue; without one, the first
    // catalogue entry or the built-in persona is used.
    const int assistantId = chosen ? *chosen
                                   : (catalogue ? m_assistants->assistantList().constFirst() : Assistant::builtInDefault()).id;
    std::optional<QString> country;
    if (const LocationService *location = m_location) {
        const QString c = location->country();
        // A null country is sent as none; an empty but non-null string is still sent.
        if (!c.isNull()) country = c;
    }
    QPointer<ChatController> self(this);
    // The callbacks hold a QPointer and the shared turn, so the turn outlives a cleared pending
    // state while the stream still runs.
    m_stream = m_service.sendMessage(m_activeThreadId, trimmed, assistantId, country)
                   .listen(
                       [self, turn](const ChatEvent &event) {
                           if (!self) return;
                           self->_applyEvent(*turn, event);
                           self->bumpTick();
                       },
                       [self](std::exception_ptr error) {
                           if (self) self->_handleStreamError(error);
                       },
                       [self] {
                           if (self) self->_handleStreamDone();
                       });
    return true;
}

void ChatController::_applyEvent(StreamingTurn &turn, const ChatEvent &event)
{
    if (const auto *e = std::get_if<TextDelta>(&event)) {
        turn.appendDelta(e->delta);
    } else if (const auto *e = std::get_if<ToolStart>(&event)) {
        turn.openTool(e->name, e->args, e->summaryEn, e->summaryAr);
    } else if (const auto *e = std::get_if<ToolEnd>(&event)) {
        turn.closeTool(e->name, e->ok, e->summaryEn, e->summaryAr);
    } else if (const auto *e = std::get_if<DoneEvent>(&event)) {
        // A done event applies usage and then tries to reconcile; if the stored messages have not
        // arrived yet, the messages listener or the clear timer clears the pending turn later.
        turn.done = true;
        if (e->usage) _applyUsage(*e->usage);
        _maybeReconcilePending();
    } else if (const auto *e = std::get_if<ErrorEvent>(&event)) {
        // An error event marks the turn failed but does not end sending; the stream's done or
        // error callback does that.
        turn.failed = true;
        qCWarning(lcCoach).noquote() << QStringLiteral("[chat] ✗ backend error event: \"%1\"").arg(e->message);
        _snack("chat.error.midstream");
    }
}

void ChatController::_maybeReconcilePending()
{
    // Example: a baseline of 4 clears the pending turn at 6 messages, once the turn is done.
    if (!m_pending || !m_pending->turn->done) return;
    if (m_messages.size() < m_pending->baselineCount + 2) return;
    setPending(std::nullopt);
    m_clearTimer.stop();
}

void ChatController::_handleStreamDone()
{
    setSending(false);
    m_stream = {};
    // The pending turn is kept for kClearMs, so the streamed reply stays visible while the stored
    // messages arrive.
    m_clearTimer.start(kClearMs);
}

void ChatController::_handleStreamError(std::exception_ptr error)
{
    setSending(false);
    m_stream = {};
    // The failed flag marks the pending bubble, and the tick makes views read it again.
    if (m_pending) m_pending->turn->failed = true;
    bumpTick();
    try {
        // Rethrown only to dispatch by type; each branch logs and shows a toast, except a 429,
        // which only stores capped usage.
        std::rethrow_exception(error);
    } catch (const ChatAuthException &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("[chat] ✗ stream error: ") + e.toString();
        _snack("chat.error.auth");
    } catch (const ChatHttpException &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("[chat] ✗ stream error: ") + e.toString();
        qCWarning(lcCoach).noquote() << (QStringLiteral("[chat] status=%1 errorJson=%2 rawBody=%3")
                                            .arg(e.status)
                                            .arg(e.errorJson ? QString::fromUtf8(QJsonDocument(*e.errorJson).toJson(QJsonDocument::Compact))
                                                             : QStringLiteral("null"))
                                            .arg(e.rawBody));
        _handleHttpStatus(e.status);
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("[chat] ✗ stream error: ") + QString::fromUtf8(e.what());
        _snack("chat.error.midstream");
    }
}

void ChatController::_failPending()
{
    setSending(false);
    // Marks the turn failed without cancelling the stream.
    if (m_pending) m_pending->turn->failed = true;
    bumpTick();
}

void ChatController::cancelStream()
{
    m_stream.cancel();
    m_stream = {};
    // Only a turn still in progress is marked failed; a finished one keeps its state.
    if (m_pending && !m_pending->turn->done) {
        m_pending->turn->failed = true;
        bumpTick();
    }
    setSending(false);
}

void ChatController::_handleHttpStatus(int status)
{
    switch (status) {
    case 400:
        _snack("chat.error.bad_request");
        qCWarning(lcCoach).noquote() << QStringLiteral("chat 400 — client bug, malformed body");
        break;
    case 401: _snack("chat.error.auth"); break;
    // Stored as capped usage, so isQuotaExhausted blocks sends until it expires; no toast is
    // shown.
    case 429: _applyUsage(ChatUsage::capped()); break;
    default:
        _snack("common.error");
        qCWarning(lcCoach).noquote() << QStringLiteral("chat unexpected status: %1").arg(status);
    }
}

void ChatController::_applyUsage(const ChatUsage &usage)
{
    m_usage = usage;
    emit usageChanged();
    const QString user = uid();
    // Kept under the user's usage key, so the next sign-in restores it through
    // _loadPersistedUsage.
    if (!user.isEmpty() && LightStore::instance())
        LightStore::instance()->setValue(usageKey(user),
                                         QString::fromUtf8(QJsonDocument(usage.toJson()).toJson(QJsonDocument::Compact)));
}

QCoro::Task<void> ChatController::refreshCap()
{
    QPointer<ChatController> self(this);
    auto fetch = m_service.fetchCap();
    const std::optional<ChatUsage> usage = co_await fetch;
    // A nullopt result leaves the current usage unchanged.
    if (self && usage) self->_applyUsage(*usage);
}

void ChatController::onUsageReset()
{
    const QString user = uid();
    // Drops both the stored and the in-memory usage, which lifts any cap until new usage arrives.
    if (!user.isEmpty() && LightStore::instance()) LightStore::instance()->remove(usageKey(user));
    m_usage.reset();
    emit usageChanged();
}

void ChatController::_snack(const char *key)
{
    AppToast::Options o;
    o.backgroundColor = QColor(0xFFCDD2);
    o.colorText = QColor(Qt::black);
    o.durationMs = 3000;
    AppToast::show(AppTranslations::tr(QStringLiteral("common.error")), AppTranslations::tr(QString::fromLatin1(key)), o);
}

void ChatController::setPending(std::optional<PendingTurn> pending)
{
    // Emits when either the old or the new value holds a turn; going from none to none, as in the
    // repeated clears of newThread, stays silent.
    const bool changed = pending.has_value() || m_pending.has_value();
    m_pending = std::move(pending);
    if (changed) emit pendingChanged();
}

void ChatController::setSending(bool sending)
{
    if (m_isSending == sending) return;
    m_isSending = sending;
    emit isSendingChanged();
}

void ChatController::bumpTick()
{
    // The counter only makes bindings re-read the pending turn; its value means nothing else.
    ++m_pendingTick;
    emit pendingTickChanged();
}

QVariant ChatController::usageValue() const { return m_usage ? QVariant::fromValue(*m_usage) : QVariant(); }

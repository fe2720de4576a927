/*
 * Builds the chat screen from the chat controller: the stored messages and the pending turn become
 * keyed rows, and the reply being streamed becomes text, a status label, memory notes and a line
 * state. It also keeps the list pinned to its end. Any change calls requestStick(), which adds to
 * the pending flags and emits stickRequested. After a frame the view calls takeStick() for one
 * combined motion. While the list is following, keepFollowing() keeps it at the end as the end
 * moves, and userMoved() turns following off or on.
 */
#include "screens/coach/ChatScreenState.h"

#include "screens/coach/widgets/CoachPickerState.h"
#include "translations/AppTranslations.h"

#include <QTimer>
#include <cmath>
#include <utility>

QVariant ChatItemsModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const ChatRow &r = rowAt(index.row());
    switch (role) {
    case KindRole: return r.kind;
    case TextRole: return r.text;
    case NotesRole: return r.notes;
    case ThreadIdRole: return r.threadId;
    case KeyRole: return r.key;
    default: return {};
    }
}

QHash<int, QByteArray> ChatItemsModel::roleNames() const
{
    return {{KindRole, "kind"}, {TextRole, "text"}, {NotesRole, "notes"}, {ThreadIdRole, "threadId"}, {KeyRole, "key"}};
}

bool ChatItemsModel::update(ChatRow &held, ChatRow &incoming)
{
    if (held == incoming) return false;
    held = incoming;
    return true;
}

ChatScreenState::ChatScreenState(QObject *parent) : QObject(parent) {}

ChatScreenState::ChatScreenState(ChatController *chat, UserController *user, AssistantController *assistants,
                                 LanguageController *language, QObject *parent)
    : QObject(parent), m_chat(chat), m_user(user), m_assistants(assistants), m_language(language)
{
    wire();
}

void ChatScreenState::wire()
{
    if (!m_chat) return;
    // The message cap is refreshed in the background; nothing here depends on its result.
    m_chat->refreshCap(); // not waited for
    connect(m_chat, &ChatController::messagesChanged, this, &ChatScreenState::onMessagesChanged);
    // A pending turn that starts or ends adds or removes rows, so the list is rebuilt, and the
    // move to the end is forced even if the user had scrolled up.
    connect(m_chat, &ChatController::pendingChanged, this, [this] {
        rebuild();
        emit streamChanged();
        requestStick(true, false);
    });
    // A streaming tick only changes the stream properties; the list moves only if it is still
    // following.
    connect(m_chat, &ChatController::pendingTickChanged, this, [this] {
        emit streamChanged();
        requestStick(false, false);
    });
    // A thread switch makes the next message load jump straight to its end instead of scrolling.
    connect(m_chat, &ChatController::activeThreadIdChanged, this, [this] { m_jumpOnNextLoad = true; });
    if (m_user) connect(m_user, &UserController::profileChanged, this, &ChatScreenState::coachChanged);
    if (m_assistants) connect(m_assistants, &AssistantController::assistantsChanged, this, &ChatScreenState::coachChanged);
    // Names, notes and labels follow the language.
    if (m_language)
        connect(m_language, &LanguageController::localeChanged, this, [this] {
            rebuild();
            emit coachChanged();
            emit streamChanged();
        });
    rebuild();
    // Bindings may have read before the controllers arrived.
    emit streamChanged();
    emit coachChanged();
    // After the first frame: an open thread lands at its end.
    QTimer::singleShot(0, this, [this] {
        // The messages may already be loaded when the screen opens, so no messages-changed signal
        // would set off the jump; this one uses up the jump flag.
        if (m_chat && !m_chat->messages().isEmpty()) {
            m_jumpOnNextLoad = false;
            requestStick(true, true);
        }
    });
}

bool ChatScreenState::arabic() { return AppTranslations::languageCode() == QLatin1String("ar"); }

void ChatScreenState::onMessagesChanged()
{
    rebuild();
    // The first load after opening or switching threads jumps; later changes scroll, and only
    // while following.
    if (m_jumpOnNextLoad && m_chat && !m_chat->messages().isEmpty()) {
        m_jumpOnNextLoad = false;
        requestStick(true, true);
    } else {
        requestStick(false, false);
    }
}

void ChatScreenState::rebuild()
{
    const bool wasEmpty = m_items.rowCount() == 0;
    if (m_chat) m_items.sync(rowsFor(m_chat->messages(), m_chat->pending(), m_chat->activeThreadId(), arabic()));
    if (wasEmpty != (m_items.rowCount() == 0)) emit contentChanged();
}

bool ChatScreenState::isEmpty() const { return m_items.rowCount() == 0; }

QList<ChatRow> ChatScreenState::rowsFor(const QList<ChatMessage> &messages, const std::optional<PendingTurn> &pending,
                                        const QString &activeThreadId, bool arabic)
{
    QList<ChatRow> rows;
    qsizetype shown = messages.size();
    // Stored copies of the exchange in flight stay hidden: with 10 messages and a baseline of 8,
    // rows are built for the first 8, and the two pending rows follow.
    if (pending && pending->baselineCount < shown) shown = pending->baselineCount;
    for (qsizetype i = 0; i < shown; ++i) {
        const ChatMessage &m = messages.at(i);
        if (m.role == ChatRole::User)
            rows.append({m.id, QStringLiteral("user"), m.text, {}, m.threadId});
        else
            rows.append({m.id, QStringLiteral("assistant"), m.text, memorySavedLabels(m.toolEvents, arabic), m.threadId});
    }
    if (pending) {
        // Fixed keys let the pending rows keep their identity across syncs as the turn streams.
        rows.append({QStringLiteral("pending-user"), QStringLiteral("pendingUser"), pending->userText, {}, activeThreadId});
        rows.append({QStringLiteral("pending-reply"), QStringLiteral("streaming"), {}, {}, activeThreadId});
    } else if (shown > 0 && messages.at(shown - 1).role == ChatRole::Model) {
        rows.append({QStringLiteral("disclaimer"), QStringLiteral("disclaimer"), {}, {}, {}});
    }
    return rows;
}

QStringList ChatScreenState::memorySavedLabels(const std::optional<QList<ChatToolEvent>> &events, bool arabic)
{
    QStringList out;
    if (!events) return out;
    for (const ChatToolEvent &e : *events) {
        // Only a finished, successful saveMemory call gives a note, and only its summary in the UI
        // language; the other language is never used as a fallback.
        if (e.running || e.name != QLatin1String("saveMemory") || !e.ok) continue;
        const std::optional<QString> &text = arabic ? e.summaryAr : e.summaryEn;
        if (text && !text->isEmpty()) out << *text;
    }
    return out;
}

QString ChatScreenState::coachToolLabel(const ChatToolEvent &running, bool arabic)
{
    const std::optional<QString> &summary = arabic ? running.summaryAr : running.summaryEn;
    if (summary && !summary->isEmpty()) return *summary;
    if (running.name == QLatin1String("saveMemory")) return AppTranslations::tr(QStringLiteral("chat.tool.save_memory.running"));
    if (running.name == QLatin1String("getMeals")) return AppTranslations::tr(QStringLiteral("chat.tool.get_meals.running"));
    return AppTranslations::tr(QStringLiteral("chat.tool.generic.running"));
}

ChatScreenState::LineState ChatScreenState::lineStateFor(const std::optional<PendingTurn> &pending)
{
    if (!pending) return Idle;
    // Failure comes first; a running tool counts as Active even after text has arrived, and a turn
    // with no text yet is also Active.
    const StreamingTurn &turn = *pending->turn;
    if (turn.failed) return Error;
    for (const ChatToolEvent &t : turn.tools)
        if (t.running) return Active;
    if (!turn.buffer.isEmpty()) return Streaming;
    return Active;
}

QString ChatScreenState::streamText() const
{
    return m_chat && m_chat->pending() ? m_chat->pending()->turn->assembledText() : QString();
}

QString ChatScreenState::streamLabel() const
{
    if (!m_chat || !m_chat->pending()) return {};
    const StreamingTurn &turn = *m_chat->pending()->turn;
    if (turn.failed) return {};
    // The search runs from the end, so the newest running tool names the label.
    for (qsizetype i = turn.tools.size() - 1; i >= 0; --i)
        if (turn.tools.at(i).running) return coachToolLabel(turn.tools.at(i), arabic());
    // The "thinking" label shows only while no tool runs and no text has arrived; once text
    // streams, the label is empty.
    if (turn.buffer.isEmpty()) return AppTranslations::tr(QStringLiteral("coach.thinking"));
    return {};
}

QStringList ChatScreenState::streamNotes() const
{
    if (!m_chat || !m_chat->pending()) return {};
    return memorySavedLabels(m_chat->pending()->turn->tools, arabic());
}

int ChatScreenState::lineState() const { return m_chat ? lineStateFor(m_chat->pending()) : Idle; }

QVariant ChatScreenState::coach() const { return QVariant::fromValue(currentAssistant(m_assistants)); }

QString ChatScreenState::coachName() const { return currentAssistant(m_assistants).nameFor(arabic()); }

int ChatScreenState::stickDecision(bool force, bool jump, qreal end, qreal position)
{
    // E.g. end 1000 and position 850 is 150 px away, beyond kFollowPx (120), so an unforced
    // request stays put; at 900 it scrolls, or jumps when asked.
    if (!force && end - position > kFollowPx) return 0; // reading older messages
    // A list within a pixel of its end needs no motion.
    if (std::abs(end - position) < 1) return 0;
    return jump ? 2 : 1;
}

void ChatScreenState::requestStick(bool force, bool jump)
{
    m_stickWanted = true;
    m_stickForce = m_stickForce || force;
    m_stickJump = m_stickJump || jump;
    emit stickRequested();
}

int ChatScreenState::takeStick(qreal end, qreal position)
{
    if (!m_stickWanted) return Stay;
    // The flags are read and cleared together, so each batch of requests is answered once.
    const bool force = std::exchange(m_stickForce, false);
    const bool jump = std::exchange(m_stickJump, false);
    m_stickWanted = false;
    // Following acts as force, so a list that followed keeps going to the end even when it is
    // farther away than kFollowPx.
    const int motion = stickDecision(force || m_following, jump, end, position);
    // A list that moves, or already sits at its end, follows from now on, and it keeps this
    // request's choice between scrolling and jumping.
    if (motion != Stay || std::abs(end - position) < 1) {
        m_following = true;
        m_followJumps = jump;
    }
    return motion;
}

int ChatScreenState::keepFollowing(qreal end, qreal position) const
{
    if (!m_following || std::abs(end - position) < 1) return Stay;
    return m_followJumps ? Jump : Scroll;
}

void ChatScreenState::userMoved(bool moving, qreal end, qreal position)
{
    // Following stops while the finger moves and comes back on release within 120 px of the end.
    m_following = !moving && end - position <= kFollowPx;
}

qreal ChatScreenState::keyboardPosition(qreal growth, qreal end, qreal position)
{
    // E.g. growth 300, end 2000: at position 1700 (300 ≤ 420) the list moves to 2000, clamped to
    // the end; at 1500 (500 > 420) it stays, and so does any growth of zero or less.
    if (growth <= 0 || end - position > growth + kFollowPx) return -1;
    return std::clamp(position + growth, qreal(0), end);
}

void ChatScreenState::openPicker() { openAssistantPicker(); }

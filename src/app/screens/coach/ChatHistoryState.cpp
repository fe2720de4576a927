/*
 * Turns the chat controller's threads and memories into keyed list rows for the history drawer and
 * the memories screen, and runs their actions. Both state classes follow the same path: wire()
 * connects to the controller's change signals and then calls rebuild(), which builds every row
 * again and hands the list to sync(). The drawer's callbacks sit in one function-local static that
 * openChatHistory() fills and the drawer's buttons read. Deleting a chat and deleting a memory
 * share one coroutine that asks, answers the row, writes and then shows a toast.
 */
#include "screens/coach/ChatHistoryState.h"

#include "controllers/ChromeController.h"
#include "device/Haptics.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "widgets/ConfirmDialog.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QLocale>

namespace {

bool arabicUi() { return AppTranslations::languageCode() == QLatin1String("ar"); }

// The actions the open drawer runs; the drawer opens from one screen at a time.
struct DrawerActions {
    std::function<void()> newChat;
    std::function<void(const QString &)> thread;
};
DrawerActions &drawerActions()
{
    static DrawerActions actions;
    return actions;
}

const QString kDrawer = QStringLiteral("qrc:/Nalvo/screens/coach/ChatHistoryDrawer.qml");

// Closes the route on top, which is taken to be the drawer; if the navigator no longer holds that
// route, nothing is closed.
void closeDrawer()
{
    Navigator *nav = Navigator::instance();
    if (nav->contains(nav->topRouteId())) nav->close(nav->topRouteId());
}

ToastOptions failureToast()
{
    ToastOptions red;
    red.backgroundColor = QColor(0xEF, 0x44, 0x44);
    red.colorText = Qt::white;
    return red;
}

// The shared deletion of a chat or a memory: the kind's dialog (texts under
// `family`), the answer to the row, then the write and its toast.
template <class State>
QCoro::Task<void> confirmThenDelete(QPointer<State> self, QPointer<ChatController> chat, QString id, QString family,
                                    QCoro::Task<void> (ChatController::*remove)(QString))
{
    // The dialog's texts are translation keys under the family, e.g. "chat.thread.delete_title"
    // and "chat.thread.delete_body".
    auto ask = confirmAction(family + QStringLiteral(".delete_title"), family + QStringLiteral(".delete_body"), true);
    const bool yes = co_await ask;
    // The row gets its answer as soon as the user answers, before the write starts; the QPointer
    // check covers a state object destroyed while the dialog was open.
    if (self) emit self->settled(id, yes);
    // A declined dialog, or a controller that is already gone, ends here with nothing written and
    // no toast.
    if (!yes || !chat) co_return;
    try {
        auto removal = (chat->*remove)(id);
        co_await removal;
        AppToast::show(QString(), AppTranslations::tr(family + QStringLiteral(".deleted")));
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("[chat] delete %1 failed: %2").arg(id, QString::fromUtf8(e.what()));
        AppToast::show(QString(), AppTranslations::tr(family + QStringLiteral(".delete_failed")), failureToast());
    }
}

} // namespace

QVariant CoachListModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const CoachListRow &r = rowAt(index.row());
    switch (role) {
    case IdRole: return r.id;
    case TextRole: return r.text;
    case SubRole: return r.sub;
    case ActiveRole: return r.active;
    default: return {};
    }
}

QHash<int, QByteArray> CoachListModel::roleNames() const
{
    return {{IdRole, "rowId"}, {TextRole, "text"}, {SubRole, "sub"}, {ActiveRole, "active"}};
}

// Equal rows give false, telling the keyed model that nothing changed; otherwise the incoming row
// replaces the held one.
bool CoachListModel::update(CoachListRow &held, CoachListRow &incoming)
{
    if (held == incoming) return false;
    held = incoming;
    return true;
}

void openChatHistory(std::function<void()> onNewChat, std::function<void(const QString &)> onThread)
{
    Haptics::instance()->selectionClick();
    // The callbacks are replaced on every opening, so the drawer always runs the actions of the
    // screen that opened it last.
    drawerActions() = {std::move(onNewChat), std::move(onThread)};
    ChromeAccess::instance()->setNavHidden(true);
    // The close callback shows the navigation bar again, however the drawer closes.
    Navigator::instance()->open(Navigator::Dialog, kDrawer, {}, true,
                                [](const QVariant &) { ChromeAccess::instance()->setNavHidden(false); });
}

ChatHistoryState::ChatHistoryState(QObject *parent) : QObject(parent) {}

ChatHistoryState::ChatHistoryState(ChatController *chat, QObject *parent) : QObject(parent), m_chat(chat) { wire(); }

void ChatHistoryState::wire()
{
    if (m_chat) {
        connect(m_chat, &ChatController::threadsChanged, this, &ChatHistoryState::rebuild);
        connect(m_chat, &ChatController::activeThreadIdChanged, this, &ChatHistoryState::rebuild);
    }
    // The list is built right after connecting, so a controller that already holds threads fills
    // the drawer at once.
    rebuild();
}

void ChatHistoryState::rebuild()
{
    // emptyChanged fires only when the list passes between empty and not empty, not on every
    // rebuild.
    const bool wasEmpty = isEmpty();
    QList<CoachListRow> rows;
    if (m_chat) {
        const QDateTime now = Clock::now();
        for (const ChatThread &t : m_chat->threads())
            rows.append({t.id, t.titleFor(arabicUi()), t.updatedAt ? relative(*t.updatedAt, now) : QString(),
                         t.id == m_chat->activeThreadId()});
    }
    m_rows.sync(rows);
    if (wasEmpty != isEmpty()) emit emptyChanged();
}

QString ChatHistoryState::relative(const QDateTime &updatedAt, const QDateTime &now)
{
    const qint64 secs = updatedAt.secsTo(now);
    // A time less than a minute old, or one after now (negative seconds), reads "now".
    if (secs < 60) return QStringLiteral("now");
    // Whole units, rounded down: 150 s is "2m", 7199 s is "1h", 6 days 23 h is "6d".
    if (secs < 3600) return QString::number(secs / 60) + QLatin1Char('m');
    if (secs < 24 * 3600) return QString::number(secs / 3600) + QLatin1Char('h');
    if (secs < 7 * 24 * 3600) return QString::number(secs / (24 * 3600)) + QLatin1Char('d');
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(updatedAt.toTimeZone(Clock::zone()).date(), QStringLiteral("MMM d"));
}

// E.g. a 400 px screen gives 344; a 500 px screen gives 430, which is capped at 360.
qreal ChatHistoryState::panelWidth(qreal screenWidth) { return qMin(screenWidth * kWidthShare, kMaxWidth); }

void ChatHistoryState::newChat()
{
    // The action is copied before the drawer closes, so the call uses the callback as it stood
    // while the drawer was open.
    const auto action = drawerActions().newChat;
    closeDrawer();
    if (action) action();
}

void ChatHistoryState::openThread(const QString &threadId)
{
    const auto action = drawerActions().thread;
    closeDrawer();
    if (action) action(threadId);
}

void ChatHistoryState::openMemories()
{
    closeDrawer();
    Navigator::instance()->push(QStringLiteral("qrc:/Nalvo/screens/coach/MemoriesScreen.qml"));
}

void ChatHistoryState::askDelete(const QString &threadId)
{
    confirmThenDelete(QPointer<ChatHistoryState>(this), m_chat, threadId, QStringLiteral("chat.thread"), &ChatController::deleteThread);
}

MemoriesScreenState::MemoriesScreenState(QObject *parent) : QObject(parent) {}

MemoriesScreenState::MemoriesScreenState(ChatController *chat, QObject *parent) : QObject(parent), m_chat(chat) { wire(); }

void MemoriesScreenState::wire()
{
    if (m_chat) {
        // The memories stream is requested before connecting to memoriesChanged, and the rebuild
        // below shows whatever the controller holds already.
        m_chat->ensureMemoriesStream();
        connect(m_chat, &ChatController::memoriesChanged, this, &MemoriesScreenState::rebuild);
    }
    rebuild();
}

QString MemoriesScreenState::memoryText(const ChatMemory &memory, bool arabic)
{
    if (arabic) return memory.textAr.isEmpty() ? memory.textEn : memory.textAr;
    return memory.textEn.isEmpty() ? memory.textAr : memory.textEn;
}

void MemoriesScreenState::rebuild()
{
    const bool wasEmpty = isEmpty();
    const bool arabic = arabicUi();
    // Arabic dates use the Arabic locale's month names, e.g. "3 مارس 2024"; English dates read
    // "Mar 3, 2024". A memory without a creation time gets no date.
    const QLocale locale = arabic ? QLocale(QLocale::Arabic) : QLocale(QLocale::English, QLocale::UnitedStates);
    QList<CoachListRow> rows;
    if (m_chat)
        for (const ChatMemory &m : m_chat->memories())
            rows.append({m.id, memoryText(m, arabic),
                         m.createdAt ? locale.toString(m.createdAt->toTimeZone(Clock::zone()).date(),
                                                       arabic ? QStringLiteral("d MMM yyyy") : QStringLiteral("MMM d, yyyy"))
                                     : QString(),
                         false});
    m_rows.sync(rows);
    if (wasEmpty != isEmpty()) emit emptyChanged();
}

void MemoriesScreenState::askDelete(const QString &memoryId)
{
    confirmThenDelete(QPointer<MemoriesScreenState>(this), m_chat, memoryId, QStringLiteral("chat.memories"), &ChatController::deleteMemory);
}

#pragma once

#include "controllers/AssistantController.h"
#include "controllers/ChatController.h"
#include "controllers/LanguageController.h"
#include "controllers/UserController.h"
#include "utils/KeyedListModel.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <QVariant>

// One item of the conversation list.
struct ChatRow {
    QString key;  // the message's document id, or a fixed key for the pending items
    QString kind; // "user", "assistant", "pendingUser", "streaming", "disclaimer"
    QString text;
    QStringList notes; // memory notes above a reply
    QString threadId;
    bool operator==(const ChatRow &) const = default;
};

class ChatItemsModel : public KeyedListModel<ChatRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles { KindRole = Qt::UserRole + 1, TextRole, NotesRole, ThreadIdRole, KeyRole };
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::sync;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const ChatRow &row) const override { return row.key; }
    bool update(ChatRow &held, ChatRow &incoming) override;
};

// The chat screen's logic: the list items from the controller, the reply
// streaming in, the status line's state and where the list scrolls.
class ChatScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(AssistantController *assistants MEMBER m_assistants REQUIRED)
    Q_PROPERTY(LanguageController *language MEMBER m_language REQUIRED)
    Q_PROPERTY(ChatItemsModel *items READ items CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY contentChanged)
    Q_PROPERTY(QString streamText READ streamText NOTIFY streamChanged)
    Q_PROPERTY(QString streamLabel READ streamLabel NOTIFY streamChanged)
    Q_PROPERTY(QStringList streamNotes READ streamNotes NOTIFY streamChanged)
    Q_PROPERTY(int lineState READ lineState NOTIFY streamChanged)
    Q_PROPERTY(QVariant coach READ coach NOTIFY coachChanged)
    Q_PROPERTY(QString coachName READ coachName NOTIFY coachChanged)
public:
    enum LineState { Idle, Active, Streaming, Error };
    Q_ENUM(LineState)
    // How the list moves to its end.
    enum Motion { Stay, Scroll, Jump };
    Q_ENUM(Motion)
    static constexpr qreal kFollowPx = 120;

    // In QML: starts once its controllers are set.
    explicit ChatScreenState(QObject *parent = nullptr);
    // Built in C++: starts at once.
    ChatScreenState(ChatController *chat, UserController *user, AssistantController *assistants, LanguageController *language, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { wire(); }


    ChatItemsModel *items() { return &m_items; }
    bool isEmpty() const;
    QString streamText() const;
    QString streamLabel() const;
    QStringList streamNotes() const;
    int lineState() const;
    QVariant coach() const;
    QString coachName() const;

    // The rows the list shows for the controller's state (stored copies of
    // the pending exchange stay hidden until the pending turn is dropped).
    static QList<ChatRow> rowsFor(const QList<ChatMessage> &messages, const std::optional<PendingTurn> &pending,
                                  const QString &activeThreadId, bool arabic);
    static QStringList memorySavedLabels(const std::optional<QList<ChatToolEvent>> &events, bool arabic);
    static QString coachToolLabel(const ChatToolEvent &running, bool arabic);
    static LineState lineStateFor(const std::optional<PendingTurn> &pending);

    // Where the list goes after a change: 0 nowhere, 1 scroll (animated), 2 jump.
    Q_INVOKABLE static int stickDecision(bool force, bool jump, qreal end, qreal position);
    // The view, after the frame that followed stickRequested: the motion of
    // every request since the last call together (a forced one stays forced).
    // A list that goes to its end follows it from then on.
    Q_INVOKABLE int takeStick(qreal end, qreal position);
    // The view, when its end moved (rows laid out or grown, a card in place of
    // a code block, the composer's height): back to the end while following.
    Q_INVOKABLE int keepFollowing(qreal end, qreal position) const;
    // The user moves the list: it stops following, and follows again when
    // the user lets it rest near the end.
    Q_INVOKABLE void userMoved(bool moving, qreal end, qreal position);
    // The list's new position after the keyboard grew by `growth`, or -1 to stay.
    Q_INVOKABLE static qreal keyboardPosition(qreal growth, qreal end, qreal position);

    Q_INVOKABLE void openPicker();

signals:
    void contentChanged();
    void streamChanged();
    void coachChanged();
    // The view asks takeStick() after the next frame.
    void stickRequested();

private:
    // Connects to the controllers and takes the first state.
    void wire();
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    QPointer<LanguageController> m_language;
    void rebuild();
    void onMessagesChanged();
    void requestStick(bool force, bool jump);
    static bool arabic();

    QPointer<ChatController> m_chat;
    ChatItemsModel m_items;
    bool m_jumpOnNextLoad = true;
    // Requests since the view last asked.
    bool m_stickWanted = false;
    bool m_stickForce = false;
    bool m_stickJump = false;
    // The list is at its end and stays there as the end moves.
    bool m_following = true;
    bool m_followJumps = false;
};

#pragma once

#include "controllers/ChatController.h"
#include "utils/KeyedListModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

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
class ChatScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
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
    static constexpr qreal kFollowPx = 120;

    explicit ChatScreenState(QObject *parent = nullptr);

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
    // The list's new position after the keyboard grew by `growth`, or -1 to stay.
    Q_INVOKABLE static qreal keyboardPosition(qreal growth, qreal end, qreal position);

    Q_INVOKABLE void openPicker();

signals:
    void contentChanged();
    void streamChanged();
    void coachChanged();
    // The view scrolls to the end after the next frame.
    void stickToBottom(bool force, bool jump);

private:
    void rebuild();
    void onMessagesChanged();
    static bool arabic();

    QPointer<ChatController> m_chat;
    ChatItemsModel m_items;
    bool m_jumpOnNextLoad = true;
};

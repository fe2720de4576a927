#pragma once

#include "controllers/ChatController.h"
#include "utils/KeyedListModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ChatMemory;

// A row of the drawer or the memories list.
struct CoachListRow {
    QString id;
    QString text;
    QString sub;  // the age of a chat, the date of a memory; empty for none
    bool active = false;
    bool operator==(const CoachListRow &) const = default;
};

class CoachListModel : public KeyedListModel<CoachListRow> {
    Q_OBJECT
    QML_ANONYMOUS
public:
    enum Roles { IdRole = Qt::UserRole + 1, TextRole, SubRole, ActiveRole };
    using KeyedListModel::KeyedListModel;
    using KeyedListModel::sync;
    using KeyedListModel::rows;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

protected:
    QString keyOf(const CoachListRow &row) const override { return row.id; }
    bool update(CoachListRow &held, CoachListRow &incoming) override;
};

// Slides in the history drawer; the navigation bar stays hidden while it is open.
void openChatHistory(std::function<void()> onNewChat, std::function<void(const QString &)> onThread);

// The drawer's logic: the chats with their age, the open one marked.
class ChatHistoryState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(CoachListModel *threads READ threads CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY emptyChanged)
public:
    static constexpr qreal kWidthShare = 0.86;
    static constexpr qreal kMaxWidth = 360;
    // In QML: fills once its controller is set.
    explicit ChatHistoryState(QObject *parent = nullptr);
    // Built in C++: fills at once.
    explicit ChatHistoryState(ChatController *chat, QObject *parent = nullptr);
    void classBegin() override {}
    void componentComplete() override { wire(); }

    CoachListModel *threads() { return &m_rows; }
    bool isEmpty() const { return m_rows.rowCount() == 0; }

    // A chat's age: "now", "5m", "1h", "3d", then the English "Mar 3" in both languages.
    static QString relative(const QDateTime &updatedAt, const QDateTime &now);
    Q_INVOKABLE static qreal panelWidth(qreal screenWidth);

    Q_INVOKABLE void newChat();
    Q_INVOKABLE void openThread(const QString &threadId);
    Q_INVOKABLE void openMemories();
    // Asks first; `settled` says whether the row went (false: it slides back).
    Q_INVOKABLE void askDelete(const QString &threadId);

signals:
    void emptyChanged();
    void settled(const QString &id, bool deleted);

private:
    void wire();
    void rebuild();
    QPointer<ChatController> m_chat;
    CoachListModel m_rows;
};

// The memories screen's logic: the coach's notes in the UI language.
class MemoriesScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(CoachListModel *memories READ memories CONSTANT)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY emptyChanged)
public:
    // In QML: fills once its controller is set.
    explicit MemoriesScreenState(QObject *parent = nullptr);
    // Built in C++: fills at once.
    explicit MemoriesScreenState(ChatController *chat, QObject *parent = nullptr);
    void classBegin() override {}
    void componentComplete() override { wire(); }
    CoachListModel *memories() { return &m_rows; }
    bool isEmpty() const { return m_rows.rowCount() == 0; }

    // The note in the UI language, else in the other one.
    static QString memoryText(const ChatMemory &memory, bool arabic);
    Q_INVOKABLE void askDelete(const QString &memoryId);

signals:
    void emptyChanged();
    void settled(const QString &id, bool deleted);

private:
    void wire();
    void rebuild();
    QPointer<ChatController> m_chat;
    CoachListModel m_rows;
};

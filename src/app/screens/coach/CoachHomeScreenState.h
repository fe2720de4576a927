#pragma once

#include "utils/KeyedMapModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ChatController;

// One suggested first message of a chat.
struct ConversationStarter {
    QString eyebrowKey;
    QString icon;
    QString textKey;
    QVariantMap params;
    QVariantMap toVariant() const; // eyebrow and text translated
};

// The three starters (fuel, train, progress) for this hour, the calorie
// goal (none or 0: no goal) and what was eaten today.
QList<ConversationStarter> buildCoachStarters(const QDateTime &now, int goal, double eaten);
// The same for the clock, the profile and today's meals.
QList<ConversationStarter> buildCoachStarters();

// Starts a new chat (with its first message, when given) and opens it.
void openNewCoachChat(const QString &message = {});
// Opens a stored chat.
void openCoachThread(const QString &threadId);

// The coach tab: the inline picker until a coach is chosen, then the coach,
// the chat button, the starters and the latest chats.
class CoachHomeScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hasCoach READ hasCoach NOTIFY coachChanged)
    Q_PROPERTY(QVariant coach READ coach NOTIFY coachChanged)
    Q_PROPERTY(QVariantList starters READ starters NOTIFY coachChanged)
    Q_PROPERTY(KeyedMapModel *recentChats READ recentChats CONSTANT)
    Q_PROPERTY(bool showMore READ showMore NOTIFY threadsChanged)
public:
    static constexpr int kRecent = 3;
    explicit CoachHomeScreenState(QObject *parent = nullptr);

    bool hasCoach() const;
    QVariant coach() const;
    QVariantList starters() const;
    // The latest chats, keyed by thread: a new one slides the others down.
    KeyedMapModel *recentChats() const { return m_recent; }
    bool showMore() const;

    Q_INVOKABLE void openNewChat(const QString &message = {}) { openNewCoachChat(message); }
    Q_INVOKABLE void openThread(const QString &threadId);
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void openPicker();

signals:
    void coachChanged();
    void threadsChanged();

private:
    void refreshRecent();

    QPointer<ChatController> m_chat;
    KeyedMapModel *m_recent;
};

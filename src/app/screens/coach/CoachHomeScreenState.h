#pragma once

#include "controllers/AssistantController.h"
#include "controllers/ChatController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "utils/KeyedMapModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QVariantList>
#include <QVariantMap>

#include <optional>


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
QList<ConversationStarter> buildCoachStarters(const UserController *user, const MealsController *meals);

// Starts a new chat (with its first message, when given) and opens it.
void openNewCoachChat(ChatController *chat, const QString &message = {});
// Opens a stored chat.
void openCoachThread(ChatController *chat, const QString &threadId);

// The coach tab: the inline picker until a coach is chosen, then the coach,
// the chat button, the starters and the latest chats.
class CoachHomeScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(ChatController *chat MEMBER m_chat REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(AssistantController *assistants MEMBER m_assistants REQUIRED)
    Q_PROPERTY(MealsController *meals MEMBER m_meals REQUIRED)
    Q_PROPERTY(bool hasCoach READ hasCoach NOTIFY coachChanged)
    Q_PROPERTY(QVariant coach READ coach NOTIFY coachChanged)
    Q_PROPERTY(QVariantList starters READ starters NOTIFY startersChanged)
    Q_PROPERTY(KeyedMapModel *recentChats READ recentChats CONSTANT)
    Q_PROPERTY(bool showMore READ showMore NOTIFY threadsChanged)
public:
    static constexpr int kRecent = 3;
    // In QML: starts once its controllers are set.
    explicit CoachHomeScreenState(QObject *parent = nullptr);
    // Built in C++: starts at once.
    CoachHomeScreenState(ChatController *chat, UserController *user, AssistantController *assistants, MealsController *meals, QObject *parent = nullptr);

    void classBegin() override {}
    void componentComplete() override { wire(); }


    bool hasCoach() const;
    QVariant coach() const;
    QVariantList starters() const;
    // The latest chats, keyed by thread: a new one slides the others down.
    KeyedMapModel *recentChats() const { return m_recent; }
    bool showMore() const;

    Q_INVOKABLE void openNewChat(const QString &message = {}) { openNewCoachChat(m_chat, message); }
    Q_INVOKABLE void openThread(const QString &threadId);
    Q_INVOKABLE void openHistory();
    Q_INVOKABLE void openPicker();

signals:
    void coachChanged();
    void startersChanged();
    void threadsChanged();

private:
    // Connects to the controllers and announces everything read from them.
    void wire();
    QPointer<ChatController> m_chat;
    QPointer<UserController> m_user;
    QPointer<AssistantController> m_assistants;
    QPointer<MealsController> m_meals;
    void refreshRecent();

    KeyedMapModel *m_recent;
};

/*
 * Backs the coach tab: it builds the three conversation starters from the clock, the calorie goal
 * and today's meals, opens new or stored chats, and keeps a small model of the latest threads.
 * wire() connects the controllers and must run once they are all set, either from the C++
 * constructor or from componentComplete after QML has assigned them. Starters are rebuilt on each
 * read, not stored.
 */
#include "screens/coach/CoachHomeScreenState.h"

#include "device/Haptics.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "screens/coach/ChatHistoryState.h"
#include "screens/coach/widgets/CoachPickerState.h"
#include "translations/AppTranslations.h"
#include "utils/DayKey.h"

#include "backend/MealFigures.h"

#include <cmath>

QVariantMap ConversationStarter::toVariant() const
{
    // Both texts are translated when this map is built, and params go to the text's translation.
    return {{QStringLiteral("eyebrow"), AppTranslations::tr(eyebrowKey)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("text"), AppTranslations::tr(textKey, params)}};
}

QList<ConversationStarter> buildCoachStarters(const QDateTime &now, int goal, double eatenKcal)
{
    const int eaten = int(mealfigures::whole(eatenKcal));
    // With no goal (goal below 1), remaining is 0, which steers the fuel starter to the plain eat
    // prompt.
    const int remaining = goal >= 1 ? int(mealfigures::left(goal, eatenKcal)) : 0;
    const int hour = now.time().hour();
    ConversationStarter fuel{QStringLiteral("coach.cat.fuel"), QStringLiteral("restaurant"), {}, {}};
    // Checked in order. For example, 09:30 with nothing eaten gives breakfast even without a goal,
    // 14:00 with goal 0 gives coach.qa_eat, and otherwise the remaining kcal becomes the count.
    if (hour < 11 && eaten == 0) {
        fuel.icon = QStringLiteral("breakfast");
        fuel.textKey = QStringLiteral("coach.starter.breakfast");
    } else if (remaining < 1) {
        fuel.textKey = QStringLiteral("coach.qa_eat");
    } else {
        fuel.textKey = QStringLiteral("coach.starter.meal_under");
        fuel.params = {{QStringLiteral("count"), remaining}};
    }
    // Always three starters, in the order fuel, train, progress. Progress asks about protein once
    // anything is eaten.
    return {fuel,
            {QStringLiteral("coach.cat.train"), QStringLiteral("fitness"), QStringLiteral("coach.qa_workout"), {}},
            {QStringLiteral("coach.cat.progress"), QStringLiteral("chart"),
             eaten > 0 ? QStringLiteral("coach.starter.protein") : QStringLiteral("coach.qa_review"), {}}};
}

QList<ConversationStarter> buildCoachStarters(const UserController *user, const MealsController *meals)
{
    int goal = 0;
    double eaten = 0;
    // Without a user, meals are not read and goal and intake stay 0.
    if (user) {
        if (user->userModel()) goal = user->userModel()->dailyCalories;
        if (meals) eaten = meals->getTotalDailyCalories(dayKey(Clock::now().date()));
    }
    return buildCoachStarters(Clock::now(), goal, eaten);
}

void openNewCoachChat(ChatController *chat, const QString &message)
{
    // A chat that cannot send is left alone: no haptic and no navigation.
    if (!chat || !chat->canSendMessage()) return;
    Haptics::instance()->selectionClick();
    // The thread is created before the screen is pushed so the screen opens on it, and the message
    // goes into that thread.
    chat->newThread();
    Navigator::instance()->push(QStringLiteral("chat"));
    if (!message.isEmpty()) chat->sendMessage(message); // the chat shows it as its first turn
}

void openCoachThread(ChatController *chat, const QString &threadId)
{
    if (!chat) return;
    chat->selectThread(threadId);
    Navigator::instance()->push(QStringLiteral("chat"));
}

CoachHomeScreenState::CoachHomeScreenState(QObject *parent) : QObject(parent), m_recent(new KeyedMapModel(this)) {}

CoachHomeScreenState::CoachHomeScreenState(ChatController *chat, UserController *user, AssistantController *assistants,
                                           MealsController *meals, QObject *parent)
    : QObject(parent), m_recent(new KeyedMapModel(this)), m_chat(chat), m_user(user), m_assistants(assistants), m_meals(meals)
{
    wire();
}

void CoachHomeScreenState::wire()
{
    // The starters follow the profile and the catalogue too, never each meal.
    if (m_assistants) {
        connect(m_assistants, &AssistantController::assistantsChanged, this, &CoachHomeScreenState::coachChanged);
        connect(m_assistants, &AssistantController::assistantsChanged, this, &CoachHomeScreenState::startersChanged);
    }
    if (m_user) {
        connect(m_user, &UserController::profileChanged, this, &CoachHomeScreenState::coachChanged);
        connect(m_user, &UserController::profileChanged, this, &CoachHomeScreenState::startersChanged);
    }
    if (m_chat) {
        // Connected first, so the rows are rebuilt before showMore is re-read by threadsChanged
        // listeners.
        connect(m_chat, &ChatController::threadsChanged, this, &CoachHomeScreenState::refreshRecent);
        connect(m_chat, &ChatController::threadsChanged, this, &CoachHomeScreenState::threadsChanged);
    }
    // Without this call, the model stays empty until the first threadsChanged.
    refreshRecent();
    // QML bound every property before the controllers arrived.
    emit coachChanged();
    emit startersChanged();
    emit threadsChanged();
}

bool CoachHomeScreenState::hasCoach() const { return currentAssistantOrNull(m_assistants).has_value(); }

QVariant CoachHomeScreenState::coach() const
{
    const std::optional<Assistant> a = currentAssistantOrNull(m_assistants);
    return a ? QVariant::fromValue(*a) : QVariant();
}

QVariantList CoachHomeScreenState::starters() const
{
    QVariantList out;
    for (const ConversationStarter &s : buildCoachStarters(m_user, m_meals)) out.append(s.toVariant());
    return out;
}

void CoachHomeScreenState::refreshRecent()
{
    QList<QVariantMap> rows;
    if (m_chat) {
        const bool arabic = AppTranslations::languageCode() == QLatin1String("ar");
        // At most kRecent (3) threads, in threads() order. key lets the model match rows across
        // rebuilds, and id is what openThread receives.
        for (const ChatThread &t : m_chat->threads().mid(0, kRecent))
            rows.append(QVariantMap{{QStringLiteral("key"), t.id}, {QStringLiteral("id"), t.id},
                                    {QStringLiteral("title"), t.titleFor(arabic)}});
    }
    m_recent->setRows(std::move(rows));
}

bool CoachHomeScreenState::showMore() const { return m_chat && m_chat->threads().size() > kRecent; }

void CoachHomeScreenState::openHistory()
{
    // The callbacks may run after the controller is gone. The guarded copy then reads null, and
    // both open functions return on null.
    QPointer<ChatController> chat = m_chat;
    openChatHistory([chat] { openNewCoachChat(chat); }, [chat](const QString &id) { openCoachThread(chat, id); });
}

void CoachHomeScreenState::openPicker() { openAssistantPicker(); }

void CoachHomeScreenState::openThread(const QString &threadId)
{
    // The haptic is added here because openCoachThread gives none.
    Haptics::instance()->selectionClick();
    openCoachThread(m_chat, threadId);
}

/*
 * Holds the add-friend sheet's text, busy flag and field error. setText stores the text; _send
 * checks it against the signed-in user's own username, then awaits
 * FriendsController::sendFriendRequest while busy is set and clears busy afterwards. Every change
 * is reported through the single changed signal.
 */
#include "screens/settings/AddFriendSheetState.h"

AddFriendSheetState::AddFriendSheetState(QObject *parent) : QObject(parent) {}

AddFriendSheetState::AddFriendSheetState(UserController *user, FriendsController *friendships, QObject *parent)
    : QObject(parent), m_user(user), m_friends(friendships)
{
}

QString AddFriendSheetState::nameToSend(const QString &text)
{
    QString name = text.trimmed();
    name.remove(QLatin1Char('@'));
    return name;
}

QString AddFriendSheetState::validate(const QString &text, const QString &ownUsername)
{
    const QString name = nameToSend(text);
    if (name.isEmpty()) return QStringLiteral("settings.enter_username");
    // Compared as it will be sent, so "@own" is refused too.
    if (!ownUsername.isEmpty() && name.compare(ownUsername, Qt::CaseInsensitive) == 0)
        return QStringLiteral("settings.cannot_add_self");
    return {};
}

void AddFriendSheetState::setText(const QString &text)
{
    if (m_text == text) return;
    m_text = text;
    emit changed();
}

QCoro::Task<void> AddFriendSheetState::_send()
{
    // A send while one is already running, or with either controller missing, is ignored and
    // leaves fieldError untouched.
    if (m_busy || !m_user || !m_friends) co_return;
    const QString own = m_user->userModel() ? m_user->userModel()->usernameText() : QString();
    m_fieldError = validate(m_text, own);
    if (!m_fieldError.isEmpty()) {
        emit changed();
        co_return;
    }
    QPointer<AddFriendSheetState> self(this);
    m_busy = true;
    emit changed();
    try {
        // The text is only trimmed here, so any "@" is still sent, unlike the name that validate
        // checked.
        auto sending = m_friends->sendFriendRequest(m_text.trimmed(), m_routeId);
        co_await sending;
    } catch (const std::exception &) {
        // Told in a toast; the sheet stays open with its text.
    }
    // The await can outlive this object, so busy is cleared through self and only if it still
    // exists.
    if (!self) co_return;
    self->m_busy = false;
    emit self->changed();
}

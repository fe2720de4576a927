/*
 * Drives the chat composer: the typed text, capped at kMaxLength, and the single send/stop button
 * derived from quota, sending state and text. Every controller signal re-emits changed, which
 * notifies all properties at once. press() acts on the same button state the view shows.
 */
#include "screens/coach/ComposerState.h"

#include "device/Haptics.h"
#include "translations/AppTranslations.h"

ComposerState::Button ComposerState::buttonFor(bool quotaExhausted, bool isSending, bool hasText)
{
    // Quota locked: the button is never active, and it shows stop only while a reply still
    // streams. Otherwise sending gives an active stop, and idle gives send, active only with
    // non-blank text.
    if (quotaExhausted) return {isSending, false};
    if (isSending) return {true, true};
    return {false, hasText};
}

ComposerState::ComposerState(QObject *parent) : QObject(parent) {}

ComposerState::ComposerState(ChatController *chat, UserController *user, AssistantController *assistants,
                             LanguageController *language, QObject *parent)
    : QObject(parent), m_chat(chat), m_user(user), m_assistants(assistants), m_language(language)
{
    wire();
}

void ComposerState::wire()
{
    if (m_chat) {
        connect(m_chat, &ChatController::isSendingChanged, this, &ComposerState::changed);
        connect(m_chat, &ChatController::usageChanged, this, &ComposerState::changed);
    }
    if (m_user) connect(m_user, &UserController::profileChanged, this, &ComposerState::changed);
    if (m_assistants) connect(m_assistants, &AssistantController::assistantsChanged, this, &ComposerState::changed);
    if (m_language) connect(m_language, &LanguageController::localeChanged, this, &ComposerState::changed);
    emit changed(); // bindings may have read before the controllers arrived
}

void ComposerState::setText(const QString &text)
{
    // For example, a 2000-character paste keeps its first 1500. No signal fires if the result
    // equals the current text.
    const QString kept = text.left(kMaxLength);
    if (kept == m_text) return;
    m_text = kept;
    emit changed();
}

ComposerState::Button ComposerState::button() const
{
    return buttonFor(locked(), m_chat && m_chat->isSending(), !m_text.trimmed().isEmpty());
}

bool ComposerState::showsStop() const { return button().stop; }
bool ComposerState::buttonActive() const { return button().active; }
bool ComposerState::locked() const { return m_chat && m_chat->isQuotaExhausted(); }

QString ComposerState::hint() const
{
    if (locked()) return AppTranslations::tr(QStringLiteral("chat.quota.composer_locked"));
    const bool arabic = AppTranslations::languageCode() == QLatin1String("ar");
    return AppTranslations::tr(QStringLiteral("coach.ask_name"), {{QStringLiteral("name"), currentAssistant(m_assistants).nameFor(arabic)}});
}

void ComposerState::press()
{
    // The button is recomputed here, so a tap on a stale view does nothing when the button is
    // inactive.
    const Button b = button();
    if (!b.active || !m_chat) return;
    if (b.stop) {
        m_chat->cancelStream();
        return;
    }
    const QString trimmed = m_text.trimmed();
    if (trimmed.isEmpty()) return;
    Haptics::instance()->selectionClick();
    // The text is cleared only when the controller accepted it. On refusal the field keeps it.
    if (m_chat->sendMessage(trimmed)) {
        m_text.clear();
        emit changed();
        emit sent();
    }
}

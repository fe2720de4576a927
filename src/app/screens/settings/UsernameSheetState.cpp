/*
 * Drives the sheet that sets a username and a personal emoji. Keystrokes go to checkUsername,
 * which debounces through a single-shot timer into _runCheck and the backend availability call;
 * save writes both fields to the user's document in one update. The profile values it compares
 * against are copied in setUser and not refreshed afterwards. Every state change is reported
 * through the one changed signal, and m_status, m_checking and m_saving together decide canSave.
 * Coroutines keep a QPointer to the sheet, so a sheet closed while a request is out is not touched
 * when the answer arrives.
 */
#include "screens/settings/UsernameSheetState.h"

#include "cloud/Database.h"
#include "controllers/UserController.h"
#include "services/BackendClient.h"
#include "services/CloudFunctions.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <QRegularExpression>

namespace {

// The zero-width joiner glues a person and an object or sign into one composed emoji.
const QString kZwj = QStringLiteral("\u200D");
// Variation selector 16, appended to the staff-of-Aesculapius, male and female signs so they
// render as emoji rather than as text symbols.
const QString kPresentation = QStringLiteral("\uFE0F");

QString joined(const QString &base, const QString &part) { return base + kZwj + part; }

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

} // namespace

// Built once on first use, and every later call returns the same list. The order is 13 faces, 3
// people, each job joined to each of the 3 people (job-major), one figure plus the superhero's two
// gendered forms, each of 13 figures with its male and female forms, and three singles: 103
// entries.
const QStringList &UsernameSheetState::emojiChoices()
{
    static const QStringList choices = [] {
        QStringList out{QStringLiteral("👤"), QStringLiteral("😊"), QStringLiteral("😎"), QStringLiteral("🤓"),
                        QStringLiteral("😄"), QStringLiteral("😃"), QStringLiteral("😀"), QStringLiteral("😉"),
                        QStringLiteral("🙂"), QStringLiteral("🤗"), QStringLiteral("🤠"), QStringLiteral("😇"),
                        QStringLiteral("🦸")};
        const QStringList people{QStringLiteral("🧑"), QStringLiteral("👨"), QStringLiteral("👩")};
        out += people;
        // Technologist, cook, student, health worker, teacher, farmer, feeding a
        // baby, artist, singer, factory worker, office worker, mechanic,
        // firefighter, astronaut.
        const QStringList jobs{QStringLiteral("💻"), QStringLiteral("🍳"), QStringLiteral("🎓"),
                               QStringLiteral("\u2695") + kPresentation, QStringLiteral("🏫"), QStringLiteral("🌾"),
                               QStringLiteral("🍼"), QStringLiteral("🎨"), QStringLiteral("🎤"), QStringLiteral("🏭"),
                               QStringLiteral("💼"), QStringLiteral("🔧"), QStringLiteral("🚒"), QStringLiteral("🚀")};
        // Jobs form the outer loop, so the three people for one job stand next to each other in
        // the grid.
        for (const QString &job : jobs)
            for (const QString &person : people) out.append(joined(person, job));
        const QString male = QStringLiteral("\u2642") + kPresentation;
        const QString female = QStringLiteral("\u2640") + kPresentation;
        out += {QStringLiteral("🦹"), joined(QStringLiteral("🦸"), male), joined(QStringLiteral("🦸"), female)};
        // Mage, fairy, vampire, merperson, elf, genie, zombie; massage, haircut,
        // walking, standing, kneeling, running.
        const QStringList figures{QStringLiteral("🧙"), QStringLiteral("🧚"), QStringLiteral("🧛"), QStringLiteral("🧜"),
                                  QStringLiteral("🧝"), QStringLiteral("🧞"), QStringLiteral("🧟"), QStringLiteral("💆"),
                                  QStringLiteral("💇"), QStringLiteral("🚶"), QStringLiteral("🧍"), QStringLiteral("🧎"),
                                  QStringLiteral("🏃")};
        // Each figure is followed directly by its male and female joined forms.
        for (const QString &figure : figures) out += {figure, joined(figure, male), joined(figure, female)};
        out += {QStringLiteral("💃"), QStringLiteral("🕺"), QStringLiteral("🕴")};
        return out;
    }();
    return choices;
}

// Keeps only ASCII letters and digits, one UTF-16 unit at a time. Accented or non-Latin letters,
// non-ASCII digits, spaces and both halves of an emoji are dropped. For example, "Ali_99 " becomes
// "Ali99".
QString UsernameSheetState::filterInput(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if ((c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
            out.append(c);
    return out;
}

// The rules are checked in a fixed order and the first failure wins. Empty text comes first, then
// the Latin-only rule (which also catches spaces), then the length of 3 to 30, then the status. So
// "a b" reports only_english rather than min_length. An empty or "available" status passes.
QString UsernameSheetState::validate(const QString &text, const QString &status)
{
    static const QRegularExpression latin(QStringLiteral("^[a-zA-Z0-9]+$"));
    if (text.isEmpty()) return QStringLiteral("common.required");
    if (!latin.match(text).hasMatch()) return QStringLiteral("settings.username_only_english");
    if (text.size() < 3) return QStringLiteral("settings.username_min_length");
    if (text.size() > 30) return QStringLiteral("settings.username_max_length");
    if (status == QLatin1String("taken")) return QStringLiteral("settings.username_taken");
    if (status == QLatin1String("error")) return QStringLiteral("settings.username_check_error");
    return {};
}

// Only the three known statuses have a message. An empty status (no check, or one still running)
// shows none.
QString UsernameSheetState::statusMessageKeyOf(const QString &status)
{
    if (status == QLatin1String("available")) return QStringLiteral("settings.username_available");
    if (status == QLatin1String("taken")) return QStringLiteral("settings.username_taken");
    if (status == QLatin1String("error")) return QStringLiteral("settings.username_check_error");
    return {};
}

// Each start of the timer restarts the 500 ms wait, so only the last change within that window
// triggers a check.
UsernameSheetState::UsernameSheetState(QObject *parent) : QObject(parent)
{
    m_selectedEmoji = QStringLiteral("👤");
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(kCheckDelayMs);
    connect(&m_debounce, &QTimer::timeout, this, &UsernameSheetState::runScheduledCheck);
}

UsernameSheetState::UsernameSheetState(UserController *user, QObject *parent) : UsernameSheetState(parent)
{
    setUser(user);
}

// The uid, username and emoji are copied once. Nothing is connected, so edits to the profile after
// opening do not move the sheet's reference point. The field is reset to the profile's username.
void UsernameSheetState::setUser(UserController *user)
{
    if (m_user == user) return;
    m_user = user;
    if (m_user && m_user->userModel()) {
        m_uid = m_user->uid();
        m_profileUsername = m_user->userModel()->usernameText();
        m_profileEmoji = m_user->userModel()->personalEmojiText();
        // The selected emoji uses the raw optional with a default, while m_profileEmoji uses the
        // text form. The save compares the selected emoji against the text form.
        m_selectedEmoji = m_user->userModel()->personalEmoji.value_or(QStringLiteral("👤"));
    } else {
        m_uid.clear();
        m_profileUsername.clear();
        m_profileEmoji.clear();
        m_selectedEmoji = QStringLiteral("👤");
    }
    m_username = m_profileUsername;
    emit changed();
}

// An empty status still allows saving; a short or untouched name is then judged by validate in
// _save.
bool UsernameSheetState::canSave() const
{
    return !m_checking && !m_saving && m_status != QLatin1String("taken") && m_status != QLatin1String("error");
}

// Stopping the timer first drops any check scheduled for earlier text. The field keeps the
// untrimmed text, while the comparisons use the trimmed form.
void UsernameSheetState::checkUsername(const QString &text)
{
    m_debounce.stop();
    m_username = text;
    m_fieldError.clear();
    const QString trimmed = text.trimmed();
    if (trimmed == m_profileUsername) {
        // The own name is never sent.
        m_status = QStringLiteral("available");
        m_checking = false;
        emit changed();
        return;
    }
    m_status.clear();
    // Texts under 3 characters are never sent. The status stays empty and no spinner shows, for
    // example "ab" after "abc".
    m_checking = trimmed.size() >= 3;
    if (m_checking) {
        m_pendingText = trimmed;
        m_debounce.start();
    }
    emit changed();
}

// Stopping first keeps a direct call (as tests make) from being followed by the timer firing the
// same check again.
void UsernameSheetState::runScheduledCheck()
{
    m_debounce.stop();
    _runCheck(m_pendingText);
}

// The text is taken by value so it survives the suspension. A thrown availability check becomes
// the "error" status, which blocks saving until the text changes.
QCoro::Task<void> UsernameSheetState::_runCheck(QString text)
{
    QPointer<UsernameSheetState> self(this);
    m_checking = true;
    emit changed();
    QString status;
    try {
        auto ask = checkUsernameAvailability(text);
        const bool available = co_await ask;
        status = available ? QStringLiteral("available") : QStringLiteral("taken");
    } catch (const std::exception &) {
        status = QStringLiteral("error");
    }
    if (!self) co_return;
    // An answer for a text no longer in the field says nothing of what is there.
    if (self->m_username.trimmed() == text) {
        self->m_checking = false;
        self->m_status = status;
        emit self->changed();
    }
    // Emitted whether or not the answer was applied, so a waiter learns that this request is over.
    emit self->checkFinished();
}

// The uid and ID token are both required. A missing one is thrown as a Failure, and like every
// other error it is logged and rethrown, so the caller sees an exception, never false.
QCoro::Task<bool> UsernameSheetState::checkUsernameAvailability(QString username)
{
    try {
        const QString uid = Session::currentUid();
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (uid.isEmpty() || token.isEmpty())
            throw CloudFunctions::Failure(QStringLiteral("No authentication token available"));
        auto asking = BackendClient::isUsernameAvailable(username.trimmed(), {uid, token, {}});
        co_return co_await asking;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error checking username: ") + errorText(e);
        throw;
    }
}

// Reselecting the current emoji emits nothing.
void UsernameSheetState::selectEmoji(const QString &emoji)
{
    if (m_selectedEmoji == emoji) return;
    m_selectedEmoji = emoji;
    emit changed();
}

// Validation runs on the untrimmed field text, so a leading or trailing space fails the Latin
// rule. A failed rule only sets fieldError and emits; nothing is written.
QCoro::Task<void> UsernameSheetState::_save()
{
    m_fieldError = validate(m_username, m_status);
    if (!m_fieldError.isEmpty()) {
        emit changed();
        co_return;
    }
    QPointer<UsernameSheetState> self(this);
    m_saving = true;
    emit changed();
    const QString trimmed = m_username.trimmed();
    // When neither field differs from the profile copy, the sheet just closes without a write or a
    // toast.
    if (trimmed == m_profileUsername && m_selectedEmoji == m_profileEmoji) {
        m_saving = false;
        emit changed();
        emit closeRequested();
        co_return;
    }
    bool saved = false;
    try {
        // An empty uid is raised as a failure, so it takes the same error-toast path as a failed
        // write.
        if (m_uid.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("No profile"));
        // Both fields in one update.
        auto write = database()->doc(QStringLiteral("users/") + m_uid).update(
            {{QStringLiteral("username"), trimmed}, {QStringLiteral("personalEmoji"), m_selectedEmoji}});
        co_await write;
        saved = true;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QStringLiteral("Error updating account: ") + errorText(e);
    }
    // The toasts come before the self check, so they appear even if the sheet was closed during
    // the write.
    if (saved) AppToast::success(trKey("common.done"), trKey("settings.account_updated_success"));
    else AppToast::error(trKey("common.error"), trKey("settings.account_update_error"));
    if (!self) co_return;
    self->m_saving = false;
    emit self->changed();
    // On failure the sheet stays open with saving cleared, so the user can try again.
    if (saved) emit self->closeRequested();
}

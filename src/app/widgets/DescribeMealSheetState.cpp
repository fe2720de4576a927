/*
 * Holds the text of one description sheet and sends it. setText keeps at most kMaxLength
 * characters, and submit starts the coroutine send. send reads the signed-in user and an ID token,
 * posts the trimmed text with the meal type and the selected day, and closes the sheet's route on
 * success. The busy flag stays raised for the whole send and blocks a second one. On any error a
 * toast shows the message and the text is kept.
 */
#include "widgets/DescribeMealSheetState.h"

#include "cloud/Auth.h"
#include "controllers/MealsController.h"
#include "facility/Navigator.h"
#include "services/BackendClient.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "facility/LogCategories.h"

#include <QDebug>
#include <QPointer>

DescribeMealSheetState::DescribeMealSheetState(QString mealType, MealsController *meals, QObject *parent)
    : QObject(parent), m_mealType(std::move(mealType)), m_meals(meals)
{
}

void DescribeMealSheetState::setText(const QString &text)
{
    const QString cut = text.left(kMaxLength);
    // Equal after the cut, for example a 401-character paste over a kept 400: m_text does not
    // change, but the field still shows 401 characters, so the signal is sent to pull it back to
    // the kept text.
    if (cut == m_text) {
        // The field may hold more than we keep: make it show what we keep.
        if (cut != text) emit textChanged();
        return;
    }
    m_text = cut;
    emit textChanged();
}

void DescribeMealSheetState::setBusy(bool busy)
{
    if (busy == m_busy) return;
    m_busy = busy;
    emit busyChanged();
}

// The returned task is dropped; send itself refuses a second press through m_busy.
void DescribeMealSheetState::submit() { send(); }

QString DescribeMealSheetState::languageCode()
{
    return AppTranslations::languageCode();
}

QCoro::Task<bool> DescribeMealSheetState::send()
{
    const QString description = m_text.trimmed();
    if (description.isEmpty() || m_busy) co_return false;
    // The sheet may be destroyed while the token or the request is awaited; self turns null then,
    // and member access after each await is checked against it.
    QPointer<DescribeMealSheetState> self(this);
    setBusy(true);
    bool accepted = false;
    try {
        cloud::Auth *auth = cloud::Auth::instance();
        const std::optional<cloud::User> user = auth ? auth->currentUser() : std::nullopt;
        if (!user) throw ShownError(AppTranslations::tr(QString::fromLatin1("common.authError")));
        QString token;
        // A failed token read is treated like an empty token, so both end in the same auth error
        // toast.
        try {
            auto tokenRead = auth->getIdToken(false);
            token = co_await tokenRead;
        } catch (const std::exception &) {
            token.clear();
        }
        if (token.isEmpty()) throw ShownError(AppTranslations::tr(QString::fromLatin1("common.authError")));
        if (!self) co_return false;

        // The request names the token's own user: the service refuses any other.
        const QString date = m_meals ? m_meals->selectedDate() : QString();
        auto request = BackendClient::analyseText(description, m_mealType, date, {user->uid, token, languageCode()});
        co_await request;
        accepted = true;
    } catch (const ShownError &e) {
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error analyzing meal: ") + e.message();
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), e.message());
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        qCWarning(lcMeals).noquote() << QString::fromLatin1("Error analyzing meal: ") + message;
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), message);
    }
    if (!self) co_return accepted;
    setBusy(false);
    // m_routeId stays 0 when no route was set, and then nothing is closed.
    if (accepted && m_routeId) Navigator::instance()->close(m_routeId);
    co_return accepted;
}

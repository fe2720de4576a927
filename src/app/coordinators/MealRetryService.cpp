/*
 * Retries a meal's failed photo analysis. sendRetry reads the session token, marks the meal
 * pending with no error, shows a blue processing toast and sends the meal to the backend with the
 * user id, token and language code. _retryAnalysis runs that and turns any exception into a
 * reason, which it logs, writes onto the meal as a translated failed status and shows in a red
 * toast. retry starts _retryAnalysis without waiting and records anything that still escapes with
 * the crash reporter. The controller is held by QPointer, so one destroyed during a wait makes
 * available() throw instead of being used.
 */
#include "coordinators/MealRetryService.h"

#include "controllers/MealsController.h"
#include "device/CrashReporter.h"
#include "facility/Config.h"
#include "facility/LogCategories.h"
#include "services/BackendClient.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "services/AppToast.h"

#include <QDebug>

namespace {

// A failure whose text is shown to the user as it is.
struct RetryFailure : std::runtime_error {
    // The text is kept as a QString so non-Latin text reaches the toast as it was given; what()
    // only holds a std::string copy for generic handlers.
    explicit RetryFailure(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

// Turns a controller that has gone away into an ordinary exception. In sendRetry it becomes a
// failure reason; in the failure branch it leaves _retryAnalysis and reaches the crash log.
MealsController *available(MealsController *m)
{
    if (!m) throw std::runtime_error("The meal log is not available");
    return m;
}

// The retry's bottom toasts: a light tint with its darker text.
ToastOptions tintedToast(const QColor &background, const QColor &text, const QString &icon)
{
    ToastOptions o;
    o.backgroundColor = background;
    o.colorText = text;
    o.icon = icon;
    o.bottom = true;
    o.margin = QMargins(16, 16, 16, 16);
    o.borderRadius = 12;
    o.durationMs = 4000;
    return o;
}

ToastOptions processingToast()
{
    return tintedToast(QColor(0xE3, 0xF2, 0xFD) /* blue 50 */, QColor(0x15, 0x65, 0xC0) /* blue 800 */,
                       QStringLiteral("🔄"));
}

ToastOptions failureToast()
{
    return tintedToast(QColor(0xFF, 0xEB, 0xEE) /* red 50 */, QColor(0xC6, 0x28, 0x28) /* red 800 */,
                       QStringLiteral("⚠️"));
}

// Status and error travel in one map so a single update changes both; "pending" passes a null
// error to clear the previous reason.
QVariantMap statusFields(const QString &status, const QVariant &errorMessage)
{
    QVariantMap fields;
    fields.insert(QStringLiteral("status"), status);
    fields.insert(QStringLiteral("error_message"), errorMessage);
    return fields;
}

QCoro::Task<void> sendRetry(QPointer<MealsController> meals, MealModel meal)
{
    // The token is checked before the meal is touched, so a missing token goes straight to the
    // failed branch without a pending state first.
    auto tokenRead = Session::idToken();
    const QString token = co_await tokenRead;
    if (token.isEmpty()) throw RetryFailure(QString::fromLatin1("Authentication token not available"));

    const QVariantMap pending = statusFields(QString::fromLatin1("pending"), QVariant::fromValue(nullptr));
    // Pending is written before the request; if this update throws, neither the toast nor the
    // request happens.
    auto updateMealFields = available(meals)->updateMealFields(meal.id, pending);
    co_await updateMealFields;
    AppToast::show(AppTranslations::tr(QString::fromLatin1("common.processing")),
                   AppTranslations::tr(QString::fromLatin1("meals.retryingAnalysis")), processingToast());

    // The request comes last; if it throws, _retryAnalysis overwrites the pending status with
    // failed.
    auto request = BackendClient::retryAnalysis(meal, {meal.userId, token, MealRetryService::currentLanguageCode()});
    co_await request;
}

} // namespace

QString MealRetryService::currentLanguageCode()
{
    return AppTranslations::languageCode();
}

QCoro::Task<void> MealRetryService::_retryAnalysis(QPointer<MealsController> meals, MealModel meal)
{
    // The reason is carried out of the handlers because co_await is not allowed inside a catch
    // block, and the failed update must be awaited.
    QString failure;
    try {
        auto sending = sendRetry(meals, meal);
        co_await sending;
        co_return;
    } catch (const RetryFailure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        // Any other exception is turned into user text by userErrorText; RetryFailure's own text
        // is used unchanged.
        failure = userErrorText(e);
    }
    qCWarning(lcSync).noquote() << QString::fromLatin1("Error retrying meal analysis: ") + failure;
    QVariantMap params;
    params.insert(QString::fromLatin1("error"), failure);
    // A failure of this update is the caller's to report.
    const QVariantMap failed =
        statusFields(QString::fromLatin1("failed"), AppTranslations::tr(QString::fromLatin1("meals.retryError"), params));
    auto updateMealFields = available(meals)->updateMealFields(meal.id, failed);
    co_await updateMealFields;
    AppToast::show(AppTranslations::tr(QString::fromLatin1("meals.retryErrorTitle")), failure, failureToast());
}

void MealRetryService::retry(MealsController *meals, MealModel meal)
{
    // Arguments are taken by value into the coroutine frame, since retry returns before the
    // coroutine finishes and the caller's values may be gone.
    [](QPointer<MealsController> log, MealModel m) -> QCoro::Task<void> {
        try {
            auto retry = MealRetryService::_retryAnalysis(log, m);
            co_await retry;
        } catch (const std::exception &e) {
            CrashReporter::recordError(QString::fromLatin1("Retry of meal ") + m.id +
                                           QString::fromLatin1(" could not be marked failed: ") + QString::fromUtf8(e.what()),
                                       QString(), false);
        }
    }(meals, meal);
}

/*
 * Reruns photo analysis for a meal. retry() starts a coroutine it does not await, around
 * _retryAnalysis, which runs sendRetry. sendRetry fetches the session token, marks the meal
 * pending, shows a toast and POSTs the body from retryRequestBody to the photo analysis address.
 * If anything there throws, the failure is turned into text, written to the meal as status
 * "failed" with a translated message, and shown as a red toast. If that update throws as well,
 * retry() records it with the crash reporter.
 */
#include "services/MealRetryService.h"

#include "backend/PhotoAnalysisRoute.h"
#include "controllers/MealsController.h"
#include "device/CrashReporter.h"
#include "facility/Config.h"
#include "facility/Registry.h"
#include "http/Http.h"
#include "translations/AppTranslations.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "widgets/AppToast.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A failure whose text is shown to the user as it is.
struct RetryFailure : std::runtime_error {
    // text keeps the original QString, so the message reaches the user without a round trip
    // through std::string.
    explicit RetryFailure(const QString &text) : std::runtime_error(text.toStdString()), text(text) {}
    QString text;
};

// Looked up on each call. Inside sendRetry this throw becomes the failure text. On the failure
// path it reaches retry()'s crash report.
MealsController *meals()
{
    MealsController *m = Registry::find<MealsController>();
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

// errorMessage is a QVariant so that the pending update can carry a null.
QVariantMap statusFields(const QString &status, const QVariant &errorMessage)
{
    QVariantMap fields;
    fields.insert(QStringLiteral("status"), status);
    fields.insert(QStringLiteral("error_message"), errorMessage);
    return fields;
}

// The failure text of a refused retry: the service's `error` text when the
// body carries one, else the status code.
QString refusalText(const http::Response &response)
{
    // Starts from the translated message holding the status code, for example 500. It is kept
    // unless the body is a JSON object whose "error" is a string.
    QString text = AppTranslations::tr(QStringLiteral("meals.retryImageError"),
                                       {{QStringLiteral("code"), response.status}});
    if (response.body.isEmpty()) return text;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(response.body, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        print(QStringLiteral("Error decoding retry response body: ") +
              (parseError.error != QJsonParseError::NoError ? parseError.errorString()
                                                            : QStringLiteral("not a JSON object")));
        return text;
    }
    const QJsonValue error = doc.object().value(QStringLiteral("error"));
    // A non-string "error", such as a number or an object, leaves the status-code text in place.
    if (error.isString()) text = error.toString();
    return text;
}

QCoro::Task<void> sendRetry(MealModel meal)
{
    auto tokenRead = Session::idToken();
    const QString token = co_await tokenRead;
    // Thrown before the meal is touched, so the meal's status stays as it was until the failure
    // path sets it to "failed".
    if (token.isEmpty()) throw RetryFailure(QString::fromLatin1("Authentication token not available"));

    // The meal is marked pending and the toast is shown before the request, so the log reflects
    // the retry while it runs.
    const QVariantMap pending = statusFields(QString::fromLatin1("pending"), QVariant::fromValue(nullptr));
    auto updateMealFields = meals()->updateMealFields(meal.id, pending);
    co_await updateMealFields;
    AppToast::show(AppTranslations::tr(QString::fromLatin1("common.processing")),
                   AppTranslations::tr(QString::fromLatin1("meals.retryingAnalysis")), processingToast());

    // The token travels inside the JSON body; the request sends no header for it.
    const QByteArray body = MealRetryService::retryRequestBody(meal, token, MealRetryService::currentLanguageCode());
    const QUrl url = MealRetryService::photoAnalysisUrl();
    auto request = http::postJson(url, body);
    const http::Response response = co_await request;
    print(QString::fromLatin1("Retry analysis function call: ") + QString::number(response.status) +
          QString::fromLatin1(" - ") + QString::fromUtf8(response.body));
    // Any status from 200 to 299 ends the retry with no further write. A 199 or a 300 falls
    // through to the refusal below.
    if (response.status >= 200 && response.status <= 299) co_return;
    throw RetryFailure(refusalText(response));
}

} // namespace

QUrl MealRetryService::photoAnalysisUrl()
{
    return Config::endpoint(QStringLiteral("photo_analysis_url"), QString::fromLatin1(photoAnalysisPath));
}

QString MealRetryService::currentLanguageCode()
{
    return AppTranslations::languageCode();
}

QByteArray MealRetryService::retryRequestBody(const MealModel &meal, const QString &token, const QString &lang)
{
    const records::OrderedFields body{
        {QStringLiteral("image_url"), records::optionalText(meal.imageUrl)},
        {QStringLiteral("notes"), meal.notes.value_or(QString())},
        {QStringLiteral("user_id"), meal.userId},
        {QStringLiteral("token"), token},
        {QStringLiteral("meal_type"), meal.mealType},
        {QStringLiteral("doc_id"), meal.id},
        {QStringLiteral("lang"), lang},
    };
    return records::toOrderedJson(QVariant::fromValue(body));
}

// meal is taken by value, so the coroutine keeps its own copy across its suspensions.
QCoro::Task<void> MealRetryService::_retryAnalysis(MealModel meal)
{
    QString failure;
    try {
        auto sending = sendRetry(meal);
        co_await sending;
        co_return;
    } catch (const RetryFailure &e) {
        // RetryFailure texts are shown as written. Any other exception goes through userErrorText.
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    print(QString::fromLatin1("Error retrying meal analysis: ") + failure);
    QVariantMap params;
    params.insert(QString::fromLatin1("error"), failure);
    // A failure of this update is the caller's to report.
    const QVariantMap failed =
        statusFields(QString::fromLatin1("failed"), AppTranslations::tr(QString::fromLatin1("meals.retryError"), params));
    // meals() and this update sit outside the try, so whatever they throw escapes to retry().
    auto updateMealFields = meals()->updateMealFields(meal.id, failed);
    co_await updateMealFields;
    AppToast::show(AppTranslations::tr(QString::fromLatin1("meals.retryErrorTitle")), failure, failureToast());
}

void MealRetryService::retry(MealModel meal)
{
    // The lambda is called at once and its task is not awaited, so retry() does not wait for the
    // outcome.
    [](MealModel m) -> QCoro::Task<void> {
        try {
            auto retry = MealRetryService::_retryAnalysis(m);
            co_await retry;
        } catch (const std::exception &e) {
            // Only errors from the failure path reach this point, because _retryAnalysis catches
            // those of sendRetry.
            CrashReporter::recordError(QString::fromLatin1("Retry of meal ") + m.id +
                                           QString::fromLatin1(" could not be marked failed: ") + QString::fromUtf8(e.what()),
                                       QString(), false);
        }
    }(meal);
}

#include "widgets/DescribeMealSheetState.h"

#include "backend/TextAnalysisRoute.h"
#include "cloud/Auth.h"
#include "controllers/MealsController.h"
#include "facility/Config.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "http/Http.h"
#include "translations/AppTranslations.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"
#include "widgets/AppToast.h"

#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace {

QByteArray jsonString(const QString &s)
{
    const QByteArray wrapped = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

} // namespace

DescribeMealSheetState::DescribeMealSheetState(QString mealType, QObject *parent)
    : QObject(parent), m_mealType(std::move(mealType))
{
}

void DescribeMealSheetState::setText(const QString &text)
{
    const QString cut = text.left(kMaxLength);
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

void DescribeMealSheetState::submit() { send(); }

QByteArray DescribeMealSheetState::requestBody(const QString &description, const QString &userId,
                                               const QString &token, const QString &mealType, const QString &date,
                                               const QString &lang)
{
    return "{\"food_description\":" + jsonString(description) + ",\"user_id\":" + jsonString(userId) +
           ",\"token\":" + jsonString(token) + ",\"meal_type\":" + jsonString(mealType) +
           ",\"date\":" + jsonString(date) + ",\"lang\":" + jsonString(lang) + '}';
}

std::optional<QString> DescribeMealSheetState::replyError(int status, const QByteArray &body)
{
    const QString analysisError = AppTranslations::tr(QStringLiteral("meals.analysisError"));
    if (status != 200) return analysisError;
    const QJsonObject answer = QJsonDocument::fromJson(body).object();
    if (answer.value(QLatin1String("status")).toString() == QLatin1String("processing")) return std::nullopt;
    const QString error = answer.value(QLatin1String("error")).toString();
    return error.isEmpty() ? analysisError : error;
}

QUrl DescribeMealSheetState::endpoint()
{
    return Config::endpoint(QStringLiteral("text_analysis_url"), QString::fromLatin1(textAnalysisPath));
}

QString DescribeMealSheetState::languageCode()
{
    return AppTranslations::languageCode();
}

QCoro::Task<bool> DescribeMealSheetState::send()
{
    const QString description = m_text.trimmed();
    if (description.isEmpty() || m_busy) co_return false;
    QPointer<DescribeMealSheetState> self(this);
    setBusy(true);
    bool accepted = false;
    try {
        cloud::Auth *auth = cloud::Auth::instance();
        const std::optional<cloud::User> user = auth ? auth->currentUser() : std::nullopt;
        if (!user) throw ShownError(AppTranslations::tr(QString::fromLatin1("common.authError")));
        QString token;
        try {
            auto tokenRead = auth->getIdToken(false);
            token = co_await tokenRead;
        } catch (const std::exception &) {
            token.clear();
        }
        if (token.isEmpty()) throw ShownError(AppTranslations::tr(QString::fromLatin1("common.authError")));
        if (!self) co_return false;

        // The request names the token's own user: the service refuses any other.
        const auto *meals = Registry::find<MealsController>();
        const QString date = meals ? meals->selectedDate() : QString();
        const QByteArray body = requestBody(description, user->uid, token, m_mealType, date, languageCode());
        auto request = http::postJson(endpoint(), body); // Content-Type: application/json
        const http::Response response = co_await request;
        if (const std::optional<QString> error = replyError(response.status, response.body)) throw ShownError(*error);
        accepted = true;
    } catch (const ShownError &e) {
        print(QString::fromLatin1("Error analyzing meal: ") + e.message());
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), e.message());
    } catch (const http::Error &e) {
        print(QString::fromLatin1("Error analyzing meal: ") + e.message());
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), e.message());
    } catch (const std::exception &e) {
        const QString message = errorText(e);
        print(QString::fromLatin1("Error analyzing meal: ") + message);
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), message);
    }
    if (!self) co_return accepted;
    setBusy(false);
    if (accepted && m_routeId) Navigator::instance()->close(m_routeId);
    co_return accepted;
}

/*
 * Serves the text-analysis route, which validates a meal description and starts a meal job. It
 * also registers the job kind that later reads the description with the food table and completes
 * or fails the meal. The request handler writes a job map under the route's path as "kind", with
 * "text" and "lang". The job handler registered under that same path reads exactly those keys.
 * Changing a key or the path on one side alone leaves jobs that nothing finishes.
 */
#include "backend/TextAnalysisRoute.h"

#include "backend/AnalysisJob.h"
#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "cloud/Database.h"
#include "facility/Clock.h"

#include <QDate>
#include <QDebug>
#include <QJsonObject>
#include <QPointer>
#include <QVariantList>


namespace {

// The server is held as a QPointer because the coroutine is suspended while the meal job starts,
// and the server may be gone by then.
QCoro::Task<BackendReply> handle(QPointer<BackendServer> server, int delayMs, BackendCall call)
{
    const QJsonValue descriptionValue = call.json.value(QLatin1String("food_description"));
    // Trimming comes first, so a description of only spaces counts as empty and the length limit
    // applies to the trimmed text. A non-string value such as a number fails the isString test
    // rather than being converted.
    const QString description = descriptionValue.toString().trimmed();
    if (!descriptionValue.isString() || description.isEmpty())
        co_return BackendReply::error(400, QString::fromLatin1("Expected a \"food_description\""));
    // The length is counted in UTF-16 code units.
    if (description.size() > kMaxDescriptionLength)
        co_return BackendReply::error(400, QString::fromLatin1("The description is too long"));
    // Meal type and date are checked before anything is written, so a refused request creates no
    // meal.
    if (std::optional<BackendReply> refused = refuseMealTypeOrDate(call.json)) co_return *refused;
    const QString mealType = call.json.value(QLatin1String("meal_type")).toString();
    const QString date = call.json.value(QLatin1String("date")).toString();
    const QString lang = requestLanguage(call.json);

    // The owner is the token's user, whatever the body says.
    const QVariantMap job{{QString::fromLatin1("kind"), QString::fromLatin1(textAnalysisPath)},
                          {QString::fromLatin1("text"), description},
                          {QString::fromLatin1("lang"), lang}};
    // The meal's title is the first 80 characters of the description, while the full text goes
    // both into the meal and into the job.
    auto started = startMealJob(server,
                                processingMeal({call.uid, description.left(80), mealType, date,
                                                QStringLiteral("description"), description,
                                                QVariant::fromValue(nullptr), QVariant::fromValue(nullptr)}),
                                job, delayMs);
    co_return co_await started;
}

} // namespace

// The date must be exactly ten characters and parse as yyyy-MM-dd. It must then also fall in the
// loggable range, so a well-formed day too far ahead still gets its own 400.
std::optional<BackendReply> refuseMealTypeOrDate(const QJsonObject &body)
{
    if (!isMealType(body.value(QLatin1String("meal_type")).toString()))
        return BackendReply::error(400, QString::fromLatin1("Unknown \"meal_type\""));
    const QString date = body.value(QLatin1String("date")).toString();
    const QDate day = QDate::fromString(date, QString::fromLatin1("yyyy-MM-dd"));
    if (date.size() != 10 || !day.isValid())
        return BackendReply::error(400, QString::fromLatin1("Expected a \"date\" as yyyy-MM-dd"));
    if (!isMealDate(day))
        return BackendReply::error(400, QString::fromLatin1("The date is outside the days a meal can be logged on"));
    return std::nullopt;
}

QString requestLanguage(const QJsonObject &body)
{
    // A missing lang, or any value other than exactly "en", gives "ar".
    return body.value(QLatin1String("lang")).toString() == QLatin1String("en") ? QString::fromLatin1("en")
                                                                               : QString::fromLatin1("ar");
}

bool isMealDate(const QDate &day)
{
    // The upper bound is computed from Clock::today() on each call, so tomorrow is accepted and
    // the day after is refused.
    return day >= kFirstMealDate && day <= Clock::today().addDays(1);
}

QString descriptionNotRecognisedMessage(const QString &lang)
{
    return lang == QLatin1String("en")
               ? QStringLiteral("We couldn't recognise any food in this description. Name the foods, for example: "
                                "rice with grilled chicken.")
               : QStringLiteral("لم نتعرّف على أي طعام في هذا الوصف. اكتب أسماء الأطعمة، مثل: أرز مع دجاج مشوي.");
}

void addTextAnalysisRoute(BackendServer &server, int completeAfterMs)
{
    server.addJobKind(QString::fromLatin1(textAnalysisPath), [](cloud::DocumentReference job, QVariantMap data) {
        const QString description = data.value(QStringLiteral("text")).toString();
        const QString lang = data.value(QStringLiteral("lang")).toString();
        // The lambda ignores the map it receives and works only from the description and language
        // captured out of the job data.
        return finishMealJob(std::move(job), [description, lang](const QVariantMap &) {
            const std::optional<FoodAnalysis> analysis = FoodTable::analyzeText(description, lang);
            return analysis ? completedAnalysisFields(*analysis, CalorieFormat::Whole)
                            : failedAnalysisFields(descriptionNotRecognisedMessage(lang));
        });
    });
    QPointer<BackendServer> self(&server);
    server.addJsonRoute(QString::fromLatin1(textAnalysisPath), [self, completeAfterMs](BackendCall call) {
        return handle(self, completeAfterMs, std::move(call));
    });
}

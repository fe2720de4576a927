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

bool isMealType(const QString &t)
{
    return t == QLatin1String("breakfast") || t == QLatin1String("lunch") || t == QLatin1String("dinner") ||
           t == QLatin1String("snack");
}

// The meal as the analysis starts it: named after its description, no
// nutrition yet.
QVariantMap processingMeal(const QString &uid, const QString &description, const QString &mealType,
                           const QString &date)
{
    const QVariant null = QVariant::fromValue(nullptr);
    return {
        {QStringLiteral("userId"), uid},
        {QStringLiteral("date"), date},
        {QStringLiteral("timestamp"), QVariant::fromValue(cloud::Timestamp::fromMillis(Clock::nowMs()))},
        {QStringLiteral("imageUrl"), null},
        {QStringLiteral("name"), description.left(80)},
        {QStringLiteral("calories"), qint64(0)},
        {QStringLiteral("protein"), qint64(0)},
        {QStringLiteral("carbs"), qint64(0)},
        {QStringLiteral("fat"), qint64(0)},
        {QStringLiteral("mealType"), mealType},
        {QStringLiteral("source"), QStringLiteral("description")},
        {QStringLiteral("emoji"), QStringLiteral("🍽️")},
        {QStringLiteral("prompt"), description},
        {QStringLiteral("quantity"), 1.0},
        {QStringLiteral("notes"), null},
        {QStringLiteral("components"), QVariantList()},
        {QStringLiteral("health_score"), qint64(0)},
        {QStringLiteral("reactions"), QVariantMap()},
        {QStringLiteral("status"), QStringLiteral("processing")},
        {QStringLiteral("error_message"), null},
        {QStringLiteral("reanalyzed"), null},
        {QStringLiteral("portion"), null},
    };
}

QCoro::Task<BackendReply> handle(QPointer<BackendServer> server, int delayMs, BackendCall call)
{
    const QJsonValue descriptionValue = call.json.value(QLatin1String("food_description"));
    const QString description = descriptionValue.toString().trimmed();
    if (!descriptionValue.isString() || description.isEmpty())
        co_return BackendReply::error(400, QString::fromLatin1("Expected a \"food_description\""));
    if (description.size() > kMaxDescriptionLength)
        co_return BackendReply::error(400, QString::fromLatin1("The description is too long"));
    const QString mealType = call.json.value(QLatin1String("meal_type")).toString();
    if (!isMealType(mealType))
        co_return BackendReply::error(400, QString::fromLatin1("Unknown \"meal_type\""));
    const QString date = call.json.value(QLatin1String("date")).toString();
    const QDate day = QDate::fromString(date, QString::fromLatin1("yyyy-MM-dd"));
    if (date.size() != 10 || !day.isValid())
        co_return BackendReply::error(400, QString::fromLatin1("Expected a \"date\" as yyyy-MM-dd"));
    if (!isMealDate(day))
        co_return BackendReply::error(400, QString::fromLatin1("The date is outside the days a meal can be logged on"));
    const QString lang = call.json.value(QLatin1String("lang")).toString() == QLatin1String("en")
                             ? QString::fromLatin1("en")
                             : QString::fromLatin1("ar");

    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QString::fromLatin1("No database"));
    // The owner is the token's user, whatever the body says. The meal and
    // its job are written together: a stop in between leaves neither.
    const cloud::DocumentReference ref = db->collection(QString::fromLatin1("meals")).doc();
    const QVariantMap job{{QString::fromLatin1("kind"), QString::fromLatin1(textAnalysisPath)},
                          {QString::fromLatin1("text"), description},
                          {QString::fromLatin1("lang"), lang}};
    cloud::WriteBatch batch = db->batch();
    batch.set(ref, processingMeal(call.uid, description, mealType, date));
    batch.set(server->jobRef(ref.id()), job);
    auto commit = batch.commit();
    co_await commit;
    if (server) server->scheduleJob(ref.id(), delayMs);

    QJsonObject answer;
    answer.insert(QString::fromLatin1("status"), QString::fromLatin1("processing"));
    answer.insert(QString::fromLatin1("doc_id"), ref.id());
    co_return BackendReply::json(answer);
}

} // namespace

bool isMealDate(const QDate &day)
{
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

/*
 * Starts and finishes a meal analysis as a pair of documents that share one id: a "processing"
 * meal and its job. startMealJob commits both in one batch and only then schedules the job.
 * finishMealJob rereads the meal, applies the finisher's fields only while the meal is still
 * "processing", and removes the job in the same commit. A job whose meal was deleted or already
 * settled is therefore dropped without touching the meal.
 */
#include "backend/AnalysisJob.h"

#include "cloud/Database.h"
#include <QJsonObject>
#include "facility/Clock.h"

#include <QPointer>

QCoro::Task<void> finishMealJob(cloud::DocumentReference job, MealFinisher finisher)
{
    QPointer<cloud::Database> db(job.database());
    // The job's id is the meal's id, so the meal is found without storing a link.
    const cloud::DocumentReference meal = db->doc(QStringLiteral("meals/") + job.id());
    auto read = meal.get();
    const cloud::DocumentSnapshot snap = co_await read;
    if (!db)
        co_return;
    cloud::WriteBatch batch = db->batch();
    // A missing or already finished meal is left unchanged, but the job below is removed either
    // way.
    if (snap.exists() && snap.get(QStringLiteral("status")).toString() == QLatin1String("processing"))
        batch.update(meal, finisher(snap.data()));
    batch.remove(job);
    auto commit = batch.commit();
    co_await commit;
}

QVariantMap failedAnalysisFields(const QString &message)
{
    return {{QStringLiteral("status"), QStringLiteral("failed")}, {QStringLiteral("error_message"), message}};
}

bool isMealType(const QString &t)
{
    return t == QLatin1String("breakfast") || t == QLatin1String("lunch") || t == QLatin1String("dinner") ||
           t == QLatin1String("snack");
}

QVariantMap processingMeal(const ProcessingMeal &m)
{
    // A null QVariant is stored so these fields exist on every new meal but hold no value until
    // the analysis sets them.
    const QVariant null = QVariant::fromValue(nullptr);
    return {
        {QStringLiteral("userId"), m.uid},
        {QStringLiteral("date"), m.date},
        {QStringLiteral("timestamp"), QVariant::fromValue(cloud::Timestamp::fromMillis(Clock::nowMs()))},
        {QStringLiteral("imageUrl"), m.imageUrl},
        {QStringLiteral("name"), m.name},
        {QStringLiteral("calories"), qint64(0)},
        {QStringLiteral("protein"), qint64(0)},
        {QStringLiteral("carbs"), qint64(0)},
        {QStringLiteral("fat"), qint64(0)},
        {QStringLiteral("mealType"), m.mealType},
        {QStringLiteral("source"), m.source},
        {QStringLiteral("emoji"), QStringLiteral("🍽️")},
        {QStringLiteral("prompt"), m.prompt},
        {QStringLiteral("quantity"), 1.0},
        {QStringLiteral("notes"), m.notes},
        {QStringLiteral("components"), QVariantList()},
        {QStringLiteral("health_score"), qint64(0)},
        {QStringLiteral("reactions"), QVariantMap()},
        {QStringLiteral("status"), QStringLiteral("processing")},
        {QStringLiteral("error_message"), null},
        {QStringLiteral("reanalyzed"), null},
        {QStringLiteral("portion"), null},
    };
}

QCoro::Task<BackendReply> startMealJob(QPointer<BackendServer> server, QVariantMap meal, QVariantMap job, int delayMs)
{
    // A server that is gone, or one without a database, answers 503 before anything is written.
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QString::fromLatin1("No database"));
    // A reference with no path gets a fresh id, which names both the meal and its job.
    const cloud::DocumentReference ref = db->collection(QString::fromLatin1("meals")).doc();
    cloud::WriteBatch batch = db->batch();
    batch.set(ref, meal);
    batch.set(server->jobRef(ref.id()), job);
    auto commit = batch.commit();
    co_await commit;
    // The server may have been destroyed during the commit, so it is checked again. The reply
    // below is still returned, because both documents are already stored.
    if (server) server->scheduleJob(ref.id(), delayMs);

    QJsonObject answer;
    answer.insert(QString::fromLatin1("status"), QString::fromLatin1("processing"));
    answer.insert(QString::fromLatin1("doc_id"), ref.id());
    co_return BackendReply::json(answer);
}

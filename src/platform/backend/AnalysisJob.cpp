#include "backend/AnalysisJob.h"

#include "cloud/Database.h"

#include <QPointer>

QCoro::Task<void> finishMealJob(cloud::DocumentReference job, MealFinisher finisher)
{
    QPointer<cloud::Database> db(job.database());
    const cloud::DocumentReference meal = db->doc(QStringLiteral("meals/") + job.id());
    auto read = meal.get();
    const cloud::DocumentSnapshot snap = co_await read;
    if (!db)
        co_return;
    cloud::WriteBatch batch = db->batch();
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

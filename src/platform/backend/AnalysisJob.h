#pragma once

// The part the two analysis routes share: a meal waits in "processing" while
// its job (id = the meal's id) is pending; the job finishes it from the food
// table, or fails it with a message, and goes in the same write. A job whose
// meal was deleted or no longer waits is dropped.

#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QCoroTask>
#include <QPointer>

#include "backend/BackendServer.h"

#include <functional>

namespace cloud {
class DocumentReference;
}

// The fields that finish `meal` (its data as stored now).
using MealFinisher = std::function<QVariantMap(const QVariantMap &meal)>;

QCoro::Task<void> finishMealJob(cloud::DocumentReference job, MealFinisher finisher);

// The fields of a failed analysis.
QVariantMap failedAnalysisFields(const QString &message);

bool isMealType(const QString &type);

// A meal as an analysis starts it: no nutrition yet, "processing".
struct ProcessingMeal {
    QString uid;
    QString name;
    QString mealType;
    QString date;
    QString source;
    QVariant prompt;   // text or null
    QVariant imageUrl; // text or null
    QVariant notes;    // text or null
};
QVariantMap processingMeal(const ProcessingMeal &meal);

// Writes a new meal and its job together (a stop in between leaves neither),
// runs the job `delayMs` later, and answers {"status":"processing","doc_id"}.
QCoro::Task<BackendReply> startMealJob(QPointer<BackendServer> server, QVariantMap meal, QVariantMap job, int delayMs);

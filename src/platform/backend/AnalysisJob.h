#pragma once

// The part the two analysis routes share: a meal waits in "processing" while
// its job (id = the meal's id) is pending; the job finishes it from the food
// table, or fails it with a message, and goes in the same write. A job whose
// meal was deleted or no longer waits is dropped.

#include <QString>
#include <QVariantMap>
#include <QCoroTask>

#include <functional>

namespace cloud {
class DocumentReference;
}

// The fields that finish `meal` (its data as stored now).
using MealFinisher = std::function<QVariantMap(const QVariantMap &meal)>;

QCoro::Task<void> finishMealJob(cloud::DocumentReference job, MealFinisher finisher);

// The fields of a failed analysis.
QVariantMap failedAnalysisFields(const QString &message);

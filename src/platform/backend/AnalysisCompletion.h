#pragma once

#include "cloud/Database.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <functional>

#include <QCoroTask>

// Finishes a meal's analysis after the answer went out, as the real service
// would: after delayMs, unless the meal was deleted meanwhile, writes the
// fields `finish` gives for the stored meal. A failure prints
// "<what> of <id> failed: " and the error.
QCoro::Task<void> completeMealLater(QPointer<cloud::Database> db, QString docId, int delayMs, QString what,
                                    std::function<QVariantMap(const QVariantMap &meal)> finish);

// The fields of an analysis that found nothing.
QVariantMap failedAnalysisFields(const QString &message);

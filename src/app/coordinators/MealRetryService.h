#pragma once

#include "models/MealModel.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

class MealsController;

// Sends a meal whose photo analysis failed back to the photo-analysis service.
// The meal's row follows the outcome through the meal log's live query; the
// service keeps nothing between calls.
class MealRetryService {
public:
    static QString currentLanguageCode(); // "ar" without a locale
    // Every failure sets the meal failed again with the reason and shows the
    // red toast; only a failure of that last update reaches the caller.
    static QCoro::Task<void> _retryAnalysis(QPointer<MealsController> meals, MealModel meal);
    // The Retry button: runs _retryAnalysis without waiting; a failure that
    // reaches it goes to the crash log.
    static void retry(MealsController *meals, MealModel meal);
};

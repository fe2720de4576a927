#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QPointer>
#include <QString>

class UserController;
class WeightLogController;

// A weighing as the weight sheet returns it: kilograms and the chosen moment.
struct WeightEntry {
    double weight = 0;
    QDateTime date;
};

// Stores a weighing from the weight sheet the one way the app does: a manual
// record of `userId` in `weights`, and the profile's current weight unless the weighing is
// dated before the newest record's day. True when the current weight was set
// (the caller then offers the recalculation). A failed write is thrown.
QCoro::Task<bool> storeWeightEntry(QPointer<UserController> user, QPointer<WeightLogController> weights, QString userId,
                                   WeightEntry entry);

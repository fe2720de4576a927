#pragma once

#include "widgets/WeightRecordBottomSheet.h"

#include <QCoroTask>
#include <QPointer>

class UserController;
class WeightLogController;

// Stores a weighing from the weight sheet the one way the app does: a manual
// record of `userId` in `weights`, and the profile's current weight unless the weighing is
// dated before the newest record's day. True when the current weight was set
// (the caller then offers the recalculation). A failed write is thrown.
QCoro::Task<bool> storeWeightEntry(QPointer<UserController> user, QPointer<WeightLogController> weights, QString userId,
                                   WeightEntry entry);

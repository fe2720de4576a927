#pragma once

#include "cloud/Database.h"

#include <QCoroTask>
#include <QList>
#include <QVariantMap>

// One write of a long ordered list.
struct PendingWrite {
    cloud::DocumentReference ref;
    QVariantMap data;
    bool merge = false;
};

// The largest run committed as one batch.
inline constexpr int kWriteRun = 450;

// Commits the writes in order, in batches of `run`, each awaited before the
// next is built: a failure leaves the earlier runs written and the later
// ones (the list's end, where the profile update goes) unwritten.
QCoro::Task<void> commitInRuns(cloud::Database *db, QList<PendingWrite> writes, int run = kWriteRun);

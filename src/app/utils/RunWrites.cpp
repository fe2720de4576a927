/*
 * Commits an ordered list of document writes as consecutive batches, waiting for each commit
 * before the next batch is built.
 */
#include "utils/RunWrites.h"

#include <algorithm>

QCoro::Task<void> commitInRuns(cloud::Database *db, QList<PendingWrite> writes, int run)
{
    for (qsizetype start = 0; start < writes.size(); start += run) {
        cloud::WriteBatch batch = db->batch();
        // Example: 1000 writes with run 450 give batches 0–449, 450–899 and 900–999.
        const qsizetype end = std::min<qsizetype>(start + run, writes.size());
        for (qsizetype i = start; i < end; ++i) {
            const PendingWrite &w = writes.at(i);
            batch.set(w.ref, w.data, w.merge ? cloud::SetOptions::merge() : cloud::SetOptions{});
        }
        auto commit = batch.commit();
        co_await commit;
    }
}

/*
 * Gives the process's database or throws, and writes a document only when it is absent by reading
 * and then setting it inside one transaction.
 */
#include "utils/CloudAccess.h"

#include "cloud/Database.h"

cloud::Database *database()
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) throw cloud::Error(QStringLiteral("unavailable"), QStringLiteral("No database"));
    return db;
}

QCoro::Task<bool> createIfAbsent(QString path, QVariantMap data)
{
    cloud::Database *db = database();
    const cloud::DocumentReference ref = db->doc(path);
    const auto create = [ref, data](cloud::Transaction &tx) -> QCoro::Task<bool> {
        auto read = tx.get(ref);
        const cloud::DocumentSnapshot snap = co_await read;
        // When the document already exists, nothing is written and the task yields false.
        if (snap.exists()) co_return false;
        tx.set(ref, data);
        co_return true;
    };
    auto transaction = db->runTransaction(create);
    co_return co_await transaction;
}

/*
 * Waits `delayMs`, rereads the meal stored at "meals/<docId>" and writes the fields `finish`
 * computes from its current data. It quits quietly if the database is gone or the meal was
 * deleted, and only logs a failure.
 */
#include "backend/AnalysisCompletion.h"

#include <QCoroTimer>
#include <QDebug>

#include <chrono>

QCoro::Task<void> completeMealLater(QPointer<cloud::Database> db, QString docId, int delayMs, QString what,
                                    std::function<QVariantMap(const QVariantMap &meal)> finish)
{
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(delayMs));
    // The QPointer is checked only after each await, because the database can be destroyed while
    // this coroutine is suspended.
    co_await pause;
    if (!db) co_return;
    try {
        const cloud::DocumentReference ref = db->doc(QString::fromLatin1("meals/") + docId);
        auto read = ref.get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!db || !snap.exists()) co_return; // deleted meanwhile
        auto write = ref.update(finish(snap.data()));
        co_await write;
    } catch (const std::exception &e) {
        qInfo().noquote() << what + QString::fromLatin1(" of ") + docId + QString::fromLatin1(" failed: ") +
                                 QString::fromUtf8(e.what());
    }
}

QVariantMap failedAnalysisFields(const QString &message)
{
    return {{QStringLiteral("status"), QStringLiteral("failed")}, {QStringLiteral("error_message"), message}};
}

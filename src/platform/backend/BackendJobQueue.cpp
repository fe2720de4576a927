/*
 * Keeps deferred work as documents in one database collection, keyed by job id, and runs each one
 * through the handler registered for its "kind" field. scheduleJob starts one job after a delay
 * and resumeJobs starts every stored job; both end in runJob, which re-reads the document, so a
 * job whose document is gone is skipped. resumeJobs does nothing while no kind is registered, so
 * kinds must be added before it runs.
 */
#include "backend/BackendJobQueue.h"

#include "cloud/Database.h"

#include <QDebug>
#include <QPointer>
#include <QTimer>

BackendJobQueue::BackendJobQueue(cloud::Database *db, QObject *parent) : QObject(parent), m_db(db) {}

void BackendJobQueue::addJobKind(const QString &kind, JobHandler handler) { m_jobKinds.insert(kind, std::move(handler)); }

cloud::DocumentReference BackendJobQueue::jobRef(const QString &id) const
{
    return m_db->collection(QString::fromLatin1(kJobCollection)).doc(id);
}

void BackendJobQueue::scheduleJob(const QString &id, int delayMs)
{
    QPointer<BackendJobQueue> self(this);
    // The timer takes the queue as its context and the lambda also checks the QPointer, so a queue
    // destroyed before the delay runs nothing.
    QTimer::singleShot(delayMs, this, [self, id] {
        if (self)
            self->runJob(id);
    });
}

QCoro::Task<void> BackendJobQueue::runJob(QString id)
{
    QPointer<BackendJobQueue> self(this);
    try {
        const cloud::DocumentReference ref = jobRef(id);
        auto read = ref.get();
        const cloud::DocumentSnapshot snap = co_await read;
        if (!self || !snap.exists())
            co_return; // finished already
        const QVariantMap data = snap.data();
        const auto kind = m_jobKinds.constFind(data.value(QStringLiteral("kind")).toString());
        // A document whose kind has no handler stays in the collection untouched.
        if (kind == m_jobKinds.cend())
            co_return;
        // Copied before the wait, so replacing this kind with addJobKind meanwhile cannot destroy
        // the function being run.
        const JobHandler handler = *kind;
        auto handling = handler(ref, data);
        co_await handling;
    } catch (const std::exception &e) {
        // A handler's exception ends only this job; it goes to the log and the document is left as
        // the handler left it.
        qWarning().noquote() << QStringLiteral("Backend job %1 failed: %2").arg(id, QString::fromUtf8(e.what()));
    }
}

QCoro::Task<void> BackendJobQueue::resumeJobs()
{
    if (!m_db || m_jobKinds.isEmpty())
        co_return;
    QPointer<BackendJobQueue> self(this);
    try {
        const cloud::CollectionReference collection = m_db->collection(QString::fromLatin1(kJobCollection));
        auto read = collection.get();
        const cloud::QuerySnapshot jobs = co_await read;
        if (!self)
            co_return;
        for (const cloud::DocumentSnapshot &job : jobs.docs()) {
            qInfo().noquote() << QStringLiteral("Backend: resuming job %1").arg(job.id());
            // Started without waiting, so the jobs run side by side; each re-reads its own
            // document before its handler runs.
            runJob(job.id());
        }
    } catch (const std::exception &e) {
        qWarning().noquote() << QStringLiteral("Backend: the unfinished jobs could not be read: %1")
                                    .arg(QString::fromUtf8(e.what()));
    }
}

#pragma once

// Work a route accepted and finishes after answering, kept as a job document
// in the database until it is finished, so that a restart resumes it.

#include <QHash>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QCoroTask>

#include <functional>

namespace cloud {
class Database;
class DocumentReference;
}

class BackendJobQueue : public QObject {
public:
    // Finishes one job; it removes the job document when done.
    using JobHandler = std::function<QCoro::Task<void>(cloud::DocumentReference job, QVariantMap data)>;

    static constexpr const char *kJobCollection = "backendJobs";

    explicit BackendJobQueue(cloud::Database *db, QObject *parent = nullptr);

    void addJobKind(const QString &kind, JobHandler handler);
    // The job document of `id` (one per id: a new one replaces the old).
    cloud::DocumentReference jobRef(const QString &id) const;
    // Runs the job `delayMs` from now, unless the queue goes before.
    void scheduleJob(const QString &id, int delayMs);
    // Runs every job left in the database.
    QCoro::Task<void> resumeJobs();

private:
    QCoro::Task<void> runJob(QString id);

    cloud::Database *m_db = nullptr;
    QHash<QString, JobHandler> m_jobKinds;
};

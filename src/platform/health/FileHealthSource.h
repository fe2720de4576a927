#pragma once

#include "health/HealthSource.h"

#include <QDateTime>
#include <QFileSystemWatcher>
#include <QHash>
#include <QJsonValue>
#include <QMap>
#include <QObject>

#include <coroutine>
#include <memory>
#include <vector>

// The health store of this machine: a JSON file in the data folder, read
// again whenever it changes, is made or is removed. Without the file there is
// no health store.
//
// {
//   "available": true,                    // false: a device without a health store
//   "status": "opaque",                   // "opaque": read access is never told, as on the
//                                         // phones; "honest": granted or denied is told
//   "permissions": {"steps": "granted", "workouts": "denied"},
//                                         // per type "granted", "denied" or "notDetermined"
//                                         // (absent: not determined). Types: steps, workouts,
//                                         // activeEnergy, distance, flightsClimbed, heartRate
//   "answer": "granted",                  // what the person answers a request for the types
//                                         // not determined yet: "granted" (absent), "denied",
//                                         // "dismissed" (the request answers no), or a map per
//                                         // type such as {"heartRate": "denied"}
//   "steps": [{"start": -0.75, "end": -0.7, "count": 1200}],
//   "workouts": [{"id": "A1B2", "kind": "Running", "start": "2026-03-01T07:00:00+03:00",
//                 "end": "2026-03-01T07:45:00+03:00", "kcal": 320, "source": "com.apple.health"}]
// }
//
// Times are a number of days from today's local midnight (whole days are
// calendar days, the fraction is of 24 hours: -0.75 is yesterday at 06:00 on
// an ordinary day) or an ISO 8601 instant with its offset ("Z" or "+03:00").
// Entries that cannot be read are left out, and so are step samples no person
// could have walked: a count that is negative, not a number, or above 5 steps a
// second of the sample's interval.
//
// Reads follow the permissions: a type not determined fails with an
// "authorization" error, a denied type reads as empty. A step sample counts in
// proportion to the part of it inside the window; a window that no sample
// touches has no total (which is not the same as 0). Where samples overlap,
// the time they share is counted once, at the pace of the fastest of them (so
// copies of one sample count once, and two devices on one walk do not add up),
// and samples of one moment count the largest; a total never passes 5 steps a
// second of its window. Workouts come in the file's order.
//
// The answers to a request are kept in health-access.json beside the file;
// a permission that the file itself states wins over a kept answer.
//
// The file is read on a worker each time it changes (a year of minute samples
// is tens of megabytes), and laid out there for the window totals; every
// operation answers once the read that is under way has landed. Times counted
// from today's midnight are laid out again, on the worker, when the day or
// the zone has changed.
class FileHealthSource : public QObject, public health::HealthSource {
    Q_OBJECT
public:
    enum Operation { Configure, HasPermission, Request, TotalSteps, Samples };
    Q_ENUM(Operation)

    explicit FileHealthSource(const QString &filePath, QObject *parent = nullptr);
    QString filePath() const { return m_path; }

    QCoro::Task<void> configure() override;
    QCoro::Task<std::optional<bool>> hasPermission(health::DataType type) override;
    QCoro::Task<bool> requestAuthorization(QList<health::DataType> types) override;
    QCoro::Task<std::optional<int>> totalSteps(QDateTime start, QDateTime end) override;
    QCoro::Task<QList<health::Sample>> samples(health::DataType type, QDateTime start, QDateTime end) override;
    // Called after each reading of the file that its change started.
    void onChange(std::function<void()> handler) override { m_onChange = std::move(handler); }

    enum class Access { NotDetermined, Granted, Denied };
    Access access(health::DataType type) const;
    // As of the last read that landed.
    bool fileExists() const;

    // Tests: how long an operation takes, and a failure it reports instead
    // of answering (an empty message clears it).
    void setLatency(Operation op, int ms) { m_latencyMs.insert(op, ms); }
    void setFailure(Operation op, const QString &message) { m_failures.insert(op, message); }
    // Reads the file now, on the calling thread (it is also read again, on a
    // worker, when it changes).
    void reload();

    // A file time: days from today's local midnight (a finite count, at most a
    // million either way), or an instant with an offset. Invalid otherwise.
    static QDateTime readTime(const QJsonValue &value, const QDateTime &now);

signals:
    // A read of the file landed.
    void reloaded();

private:
    struct Contents;
    struct Layout;
    enum class Need { Contents, Layout };
    struct Landed {
        FileHealthSource *source;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) { source->m_waiters.push_back(h); }
        void await_resume() const noexcept {}
    };

    QCoro::Task<void> answerLater(Operation op);
    // Until the read under way has landed (and, for Layout, was laid out for today).
    QCoro::Task<void> ready(Need need);
    void checkReadable(health::DataType type) const;
    void watch();
    bool catchUp(bool tell);
    void startRead(bool tell);
    void startLayout(const QDateTime &now);
    void land(std::shared_ptr<const Layout> layout, bool read);
    void follow();
    void readKeptAnswers();
    void keepAnswers();

    QString m_path;
    QFileSystemWatcher m_watcher;
    bool m_seenExists = false;
    QDateTime m_seenModified;
    qint64 m_seenSize = -1;
    std::shared_ptr<const Layout> m_layout;
    int m_generation = 0;  // of the last read or layout started; older ones land nowhere
    bool m_reading = false;
    bool m_tell = false;   // the read under way follows a change: onChange after it
    std::vector<std::coroutine_handle<>> m_waiters;
    QMap<health::DataType, Access> m_kept;
    QHash<int, int> m_latencyMs;
    QHash<int, QString> m_failures;
    std::function<void()> m_onChange;
};

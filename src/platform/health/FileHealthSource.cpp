/*
 * Answers health-store queries from a JSON file. The file is watched both through its folder and
 * directly; when its existence, modification time or size changes, a worker thread reads it into
 * immutable Contents and places every time on the current day as a Layout. Only the newest
 * generation to finish replaces m_layout, on the event loop. Times written as day counts hang on
 * today's midnight, so queries needing placed times wait in ready() and re-place the same Contents
 * once the day or zone moves. Permission answers are kept beside the file, and each query first
 * waits its configured latency and may throw its configured failure.
 */
#include "health/FileHealthSource.h"

#include "health/StepSpans.h"

#include "facility/Clock.h"
#include "facility/PendingWork.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QtConcurrent>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

namespace health {

QString typeName(DataType type)
{
    switch (type) {
    case DataType::Steps: return QStringLiteral("steps");
    case DataType::Workouts: return QStringLiteral("workouts");
    case DataType::ActiveEnergy: return QStringLiteral("activeEnergy");
    case DataType::Distance: return QStringLiteral("distance");
    case DataType::FlightsClimbed: return QStringLiteral("flightsClimbed");
    case DataType::HeartRate: return QStringLiteral("heartRate");
    }
    return {};
}

std::optional<DataType> typeOfName(const QString &name)
{
    // Unknown names give nullopt, so unknown keys in the file's permissions are skipped.
    for (DataType t : kAllTypes)
        if (typeName(t) == name) return t;
    return std::nullopt;
}

} // namespace health

using health::DataType;
using health::HealthError;

namespace {

FileHealthSource::Access accessOf(const QString &text)
{
    if (text == QLatin1String("granted")) return FileHealthSource::Access::Granted;
    if (text == QLatin1String("denied")) return FileHealthSource::Access::Denied;
    // Any other text, including none or a misspelling, counts as not determined.
    return FileHealthSource::Access::NotDetermined;
}

QString accessText(FileHealthSource::Access a)
{
    return a == FileHealthSource::Access::Granted  ? QStringLiteral("granted")
         : a == FileHealthSource::Access::Denied ? QStringLiteral("denied")
                                                  : QStringLiteral("notDetermined");
}

// A step sample is a count over its interval. Nobody keeps up more than about
// 4.5 steps a second (a sprinter's cadence; walking is about 2), so a sample
// above 5 a second of its interval is no reading of a person and is left out,
// as is a negative or non-numeric count. A sample shorter than a second (or a
// single moment) may hold what one second holds.
constexpr double kMaxStepsPerSecond = 5;

std::optional<double> plausibleSteps(double steps, qint64 startMs, qint64 endMs)
{
    // Example: 20 steps over 2 s allow at most 10 and are dropped; 3 steps at a single instant
    // allow 5, since the interval is floored to 1 s. !(steps >= 0) also rejects NaN.
    const double seconds = std::max<double>(double(endMs - startMs) / 1000.0, 1.0);
    if (!(steps >= 0) || steps > kMaxStepsPerSecond * seconds) return std::nullopt;
    return steps;
}

// A day count beyond a million days either way is unreadable; readTime keeps the same bound.
constexpr double kMaxDaysFromToday = 1e6;

QString keptAnswersPath(const QString &file)
{
    return QFileInfo(file).dir().filePath(QStringLiteral("health-access.json"));
}

// A time as the file writes it, before it is placed on a day.
struct FileTime {
    enum Kind : quint8 { Unreadable, Days, Instant };
    Kind kind = Unreadable;
    qint8 spec = Qt::UTC; // of an instant, as written
    qint32 offset = 0;    // seconds, of an instant
    // Which member is live follows kind: days for Days, ms for Instant.
    union {
        double days = 0;
        qint64 ms;
    };
};

FileTime fileTime(const QJsonValue &value)
{
    FileTime t;
    if (value.isDouble()) {
        t.days = value.toDouble();
        // A number past the bound, or NaN, stays Unreadable.
        if (std::abs(t.days) <= kMaxDaysFromToday) t.kind = FileTime::Days;
        return t;
    }
    const QDateTime at = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // ISODateWithMs gives LocalTime when no offset or Z is written; such a time stays Unreadable,
    // as readTime rejects it.
    if (!at.isValid() || at.timeSpec() == Qt::LocalTime) return t;
    t.kind = FileTime::Instant;
    // The written spec and offset are kept, so dateTime rebuilds the time with the same offset,
    // for example OffsetFromUTC with 7200 for "+02:00".
    t.spec = qint8(at.timeSpec());
    t.offset = at.offsetFromUtc();
    t.ms = at.toMSecsSinceEpoch();
    return t;
}

// The same time readTime gives.
QDateTime dateTime(const FileTime &t, const QDateTime &now)
{
    switch (t.kind) {
    case FileTime::Days: return FileHealthSource::readTime(t.days, now);
    case FileTime::Instant:
        // Rebuilt from epoch milliseconds with the written offset, so it equals what fromString
        // gave.
        return t.spec == Qt::OffsetFromUTC ? QDateTime::fromMSecsSinceEpoch(t.ms, Qt::OffsetFromUTC, t.offset)
                                           : QDateTime::fromMSecsSinceEpoch(t.ms, Qt::UTC);
    case FileTime::Unreadable: break;
    }
    return {};
}

struct Placed {
    qint64 start = 0, end = 0;
    bool valid = false; // both times readable
};

// Places times on the day of `now`: each midnight is worked out once, since
// samples of one day share it (a zone conversion costs far more than a sum).
class DayPlacer {
public:
    explicit DayPlacer(const QDateTime &now) : m_today(now.date()), m_zone(now.timeZone()) {}
    std::optional<qint64> ms(const FileTime &t)
    {
        if (t.kind == FileTime::Instant) return t.ms;
        if (t.kind != FileTime::Days) return std::nullopt;
        // floor splits a count into a whole day and a fraction: -0.25 is day -1 plus 0.75, that is
        // 64800000 ms, 18 hours after yesterday's midnight in the zone of `now`.
        const double whole = std::floor(t.days);
        auto it = m_midnights.find(qint64(whole));
        if (it == m_midnights.end())
            it = m_midnights.emplace(qint64(whole), m_today.addDays(qint64(whole)).startOfDay(m_zone).toMSecsSinceEpoch()).first;
        return it->second + qint64(std::llround((t.days - whole) * 86400000.0));
    }
    Placed place(const FileTime &start, const FileTime &end)
    {
        const std::optional<qint64> s = ms(start), e = ms(end);
        // Both ends must be readable, otherwise the result is invalid and reads skip it.
        return s && e ? Placed{*s, *e, true} : Placed{};
    }

private:
    QDate m_today;
    QTimeZone m_zone;
    std::unordered_map<qint64, qint64> m_midnights;
};

// Whether [s, e] reaches into [from, to), as the samples' reads select.
bool overlaps(const Placed &p, qint64 from, qint64 to)
{
    // A span counts when it starts before `to` and ends after `from`; a zero-length sample at
    // `from` still counts. With [100, 200): [50, 100] is out, [100, 100] is in, and [199, 300] is
    // in.
    return p.valid && p.start < to && (p.end > from || (p.start == p.end && p.start >= from));
}

} // namespace

// What the file says, as read: never changed once made.
struct FileHealthSource::Contents {
    bool exists = false;
    bool available = false;
    // Only the status "honest" lets hasPermission answer yes or no; otherwise it always answers
    // unknown.
    bool honest = false;
    QMap<DataType, Access> fileAccess;
    QMap<DataType, QString> answers; // per type; "" = granted
    struct Step {
        FileTime start, end;
        double count; // not a number when the file's is none
    };
    std::vector<Step> steps;
    QJsonArray workouts;
    std::vector<std::pair<FileTime, FileTime>> workoutTimes;
    bool fromToday = false; // some time counts days from today's midnight

    static std::shared_ptr<const Contents> read(const QString &path);
};

// The contents placed on one day: the instants of every entry and the steps
// laid out for window totals.
struct FileHealthSource::Layout {
    std::shared_ptr<const Contents> contents;
    QDate day;
    QTimeZone zone;
    std::vector<Placed> workouts; // in the file's order
    health::StepSpans spans;

    bool holds(const QDateTime &now) const
    {
        // A layout from a file with only absolute instants holds on any day; one with day counts
        // holds only for the date and zone it was placed with.
        return !contents->fromToday || (day == now.date() && zone == now.timeZone());
    }
    static std::shared_ptr<const Layout> place(std::shared_ptr<const Contents> contents, const QDateTime &now);
};

std::shared_ptr<const FileHealthSource::Contents> FileHealthSource::Contents::read(const QString &path)
{
    auto c = std::make_shared<Contents>();
    QFile f(path);
    // exists depends on the path alone. A file that exists but cannot be opened or parsed leaves
    // available false, so every query then reports it unavailable.
    c->exists = QFileInfo::exists(path);
    if (!c->exists || !f.open(QIODevice::ReadOnly)) return c;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning("health file %s: %s", qPrintable(path), qPrintable(error.errorString()));
        return c;
    }
    const QJsonObject o = doc.object();
    // A missing "available" means true.
    c->available = o.value(QStringLiteral("available")).toBool(true);
    c->honest = o.value(QStringLiteral("status")).toString() == QLatin1String("honest");
    const QJsonObject permissions = o.value(QStringLiteral("permissions")).toObject();
    for (auto it = permissions.begin(); it != permissions.end(); ++it)
        if (const auto type = health::typeOfName(it.key())) c->fileAccess.insert(*type, accessOf(it.value().toString()));
    const QJsonValue answer = o.value(QStringLiteral("answer"));
    for (DataType t : health::kAllTypes)
        c->answers.insert(t, answer.isObject() ? answer.toObject().value(health::typeName(t)).toString() : answer.toString());
    const QJsonArray steps = o.value(QStringLiteral("steps")).toArray();
    c->steps.reserve(size_t(steps.size()));
    for (const QJsonValue &v : steps) {
        const QJsonObject s = v.toObject();
        const QJsonValue count = s.value(QStringLiteral("count"));
        // A missing or non-numeric count becomes NaN, which plausibleSteps drops.
        const Step step{fileTime(s.value(QStringLiteral("start"))), fileTime(s.value(QStringLiteral("end"))),
                        count.isDouble() ? count.toDouble() : qQNaN()};
        c->fromToday = c->fromToday || step.start.kind == FileTime::Days || step.end.kind == FileTime::Days;
        c->steps.push_back(step);
    }
    // Workouts stay raw JSON, so samples can read their fields later; workoutTimes is
    // index-aligned with them.
    c->workouts = o.value(QStringLiteral("workouts")).toArray();
    for (const QJsonValue &v : std::as_const(c->workouts)) {
        const QJsonObject w = v.toObject();
        const FileTime start = fileTime(w.value(QStringLiteral("start"))), end = fileTime(w.value(QStringLiteral("end")));
        c->fromToday = c->fromToday || start.kind == FileTime::Days || end.kind == FileTime::Days;
        c->workoutTimes.push_back({start, end});
    }
    return c;
}

std::shared_ptr<const FileHealthSource::Layout> FileHealthSource::Layout::place(std::shared_ptr<const Contents> contents,
                                                                               const QDateTime &now)
{
    auto l = std::make_shared<Layout>();
    l->day = now.date();
    l->zone = now.timeZone();
    DayPlacer placer(now);
    std::vector<health::StepSample> counted;
    for (const Contents::Step &step : contents->steps) {
        const Placed p = placer.place(step.start, step.end);
        // Unreadable or reversed spans are dropped before counting.
        if (!p.valid || p.end < p.start) continue;
        if (const std::optional<double> count = plausibleSteps(step.count, p.start, p.end))
            counted.push_back({p.start, p.end, *count});
    }
    // Only plausible samples enter the spans that totalSteps sums.
    l->spans = health::StepSpans(counted);
    // Every workout gets a Placed, valid or not, so workouts stays index-aligned with
    // contents->workouts, which samples relies on.
    for (const auto &[start, end] : contents->workoutTimes) l->workouts.push_back(placer.place(start, end));
    l->contents = std::move(contents);
    return l;
}

FileHealthSource::FileHealthSource(const QString &filePath, QObject *parent) : QObject(parent), m_path(filePath)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { watch(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { watch(); });
    // An empty layout is in place before the first read lands, so queries always find one.
    // catchUp(false) then compares the file with what was last seen and starts a read if it
    // differs, without calling m_onChange.
    m_layout = Layout::place(std::make_shared<Contents>(), Clock::now());
    readKeptAnswers();
    follow();
    catchUp(false);
}

QDateTime FileHealthSource::readTime(const QJsonValue &value, const QDateTime &now)
{
    // A number counts days from today's midnight in the zone of `now`: 1.5 is noon tomorrow.
    if (value.isDouble()) {
        const double days = value.toDouble();
        // No reading lies thousands of years away; past that the day count
        // would not even fit the conversions below.
        if (!(std::abs(days) <= kMaxDaysFromToday)) return {};
        const double whole = std::floor(days);
        const QDateTime midnight = now.date().addDays(qint64(whole)).startOfDay(now.timeZone());
        return midnight.addMSecs(qint64(std::llround((days - whole) * 86400000.0)));
    }
    const QDateTime t = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // A time without an offset would depend on where the file is read.
    if (!t.isValid() || t.timeSpec() == Qt::LocalTime) return {};
    return t;
}

void FileHealthSource::follow()
{
    const QFileInfo info(m_path);
    const QString dir = info.absolutePath();
    // The folder is watched as well: a file that does not exist yet cannot be watched itself, and
    // its appearance shows up only as a folder change.
    if (QFileInfo::exists(dir) && !m_watcher.directories().contains(dir)) m_watcher.addPath(dir);
    if (info.exists() && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
}

void FileHealthSource::watch()
{
    // follow runs on every notice, so a file that has just appeared gets its own watch.
    follow();
    catchUp(true);
}

// The folder changes for every file in it: read only when this one did.
bool FileHealthSource::catchUp(bool tell)
{
    const QFileInfo info(m_path);
    // Skips the read when nothing seen has changed: the file is still absent, or still there with
    // the same time and size.
    if (info.exists() == m_seenExists
        && (!m_seenExists || (info.lastModified() == m_seenModified && info.size() == m_seenSize)))
        return false;
    startRead(tell);
    return true;
}

void FileHealthSource::startRead(bool tell)
{
    const QFileInfo info(m_path);
    // The state is recorded before the read starts, so a change made during the read is seen as
    // new and read again.
    m_seenExists = info.exists();
    m_seenModified = info.lastModified();
    m_seenSize = m_seenExists ? info.size() : -1;
    // Each read, placement or reload bumps the generation; a worker that finishes after a newer
    // one started lands nowhere.
    const int generation = ++m_generation;
    m_reading = true;
    // A silent read started while a notifying one is in flight must not swallow its notice, so the
    // flag is only ever set here and is cleared in land.
    m_tell = m_tell || tell;
    if (!m_seenExists) {
        // Nothing to read: no health store, at once.
        land(Layout::place(std::make_shared<Contents>(), Clock::now()), true);
        return;
    }
    auto *watcher = new QFutureWatcher<std::shared_ptr<const Layout>>(this);
    // The token lives in the lambda and is ended when the worker finishes, stale or not, so
    // pending work counts the read exactly while it runs.
    auto pending = std::make_shared<PendingWork::Token>(PendingWork::begin("health file read"));
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation, pending] {
        watcher->deleteLater();
        pending->end();
        if (generation == m_generation) land(watcher->result(), true);
    });
    // The read and placement run off the event loop; the time is taken now, so the layout matches
    // the moment the read was started.
    watcher->setFuture(QtConcurrent::run([path = m_path, now = Clock::now()] {
        return Layout::place(Contents::read(path), now);
    }));
}

// The same contents placed on another day, for times counted from today's midnight.
void FileHealthSource::startLayout(const QDateTime &now)
{
    // Re-places the contents already read on the new day. It lands with read false, so neither
    // reloaded nor m_onChange fires, and it takes no pending-work token.
    const int generation = ++m_generation;
    m_reading = true;
    auto *watcher = new QFutureWatcher<std::shared_ptr<const Layout>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_generation) land(watcher->result(), false);
    });
    watcher->setFuture(QtConcurrent::run([contents = m_layout->contents, now] { return Layout::place(contents, now); }));
}

void FileHealthSource::land(std::shared_ptr<const Layout> layout, bool read)
{
    // The waiter list is emptied before the resumes are queued, so a waiter that finds the data
    // still unready when it looks again registers anew.
    m_layout = std::move(layout);
    m_reading = false;
    // Each waiter looks again from the event loop.
    for (const std::coroutine_handle<> h : std::exchange(m_waiters, {}))
        QMetaObject::invokeMethod(this, [h] { h.resume(); }, Qt::QueuedConnection);
    if (!read) return;
    emit reloaded();
    // m_onChange runs only when some read asked to notify, and once per set flag.
    if (std::exchange(m_tell, false) && m_onChange) m_onChange();
}

void FileHealthSource::reload()
{
    // Reads on the calling thread, right away. Bumping the generation discards any worker in
    // flight, and land with read true delivers a pending notice as well.
    const QFileInfo info(m_path);
    m_seenExists = info.exists();
    m_seenModified = info.lastModified();
    m_seenSize = m_seenExists ? info.size() : -1;
    ++m_generation; // what a worker is reading lands nowhere
    land(Layout::place(Contents::read(m_path), Clock::now()), true);
    follow();
}

QCoro::Task<void> FileHealthSource::ready(Need need)
{
    for (;;) {
        // Need::Contents is met by any landed read. Need::Layout also needs a layout that holds
        // for today's date and zone, or it starts a re-placement. While anything is in flight it
        // waits for the next landing and checks again.
        if (!m_reading) {
            const QDateTime now = Clock::now();
            if (need == Need::Contents || m_layout->holds(now)) co_return;
            startLayout(now);
        }
        co_await Landed{this};
    }
}

bool FileHealthSource::fileExists() const { return m_layout->contents->exists; }

FileHealthSource::Access FileHealthSource::access(DataType type) const
{
    // The file's own permission wins. Only a type the file leaves not determined falls back to an
    // answer kept by requestAuthorization.
    const Access stated = m_layout->contents->fileAccess.value(type, Access::NotDetermined);
    return stated != Access::NotDetermined ? stated : m_kept.value(type, Access::NotDetermined);
}

void FileHealthSource::readKeptAnswers()
{
    QFile f(keptAnswersPath(m_path));
    if (!f.open(QIODevice::ReadOnly)) return;
    // A missing or unparsable file leaves m_kept as it is, and unknown keys are skipped.
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (const auto type = health::typeOfName(it.key())) m_kept.insert(*type, accessOf(it.value().toString()));
}

void FileHealthSource::keepAnswers()
{
    QJsonObject o;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) o.insert(health::typeName(it.key()), accessText(it.value()));
    // QSaveFile replaces the file only on commit, so a failed write leaves the previous answers in
    // place.
    QSaveFile f(keptAnswersPath(m_path));
    if (f.open(QIODevice::WriteOnly)) {
        f.write(QJsonDocument(o).toJson(QJsonDocument::Indented));
        if (f.commit()) return;
    }
    qWarning("health: cannot keep the permission answers in %s", qPrintable(f.fileName()));
}

// Every answer comes from the event loop, as the platform's does.
QCoro::Task<void> FileHealthSource::answerLater(Operation op)
{
    // An operation with no latency set waits 0 ms, still through a timer. A non-empty failure text
    // set for it then throws as "failed".
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(m_latencyMs.value(op, 0)));
    co_await pause;
    const QString failure = m_failures.value(op);
    if (!failure.isEmpty()) throw HealthError(QStringLiteral("failed"), failure);
}

void FileHealthSource::checkReadable(DataType type) const
{
    // Unavailability is checked before authorization. A denied type does not throw; callers answer
    // it with nothing.
    if (!m_layout->contents->available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    if (access(type) == Access::NotDetermined)
        throw HealthError(QStringLiteral("authorization"),
                          QStringLiteral("Not authorized to read ") + health::typeName(type));
}

QCoro::Task<void> FileHealthSource::configure()
{
    // Asked again, it looks at the file itself rather than wait for the
    // folder's notice of a file that was just made; before the answer's
    // pause, so a read of an older file that ends meanwhile lands nowhere.
    catchUp(false);
    auto answer = answerLater(Configure);
    co_await answer;
    auto read = ready(Need::Contents);
    co_await read;
    if (!m_layout->contents->available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
}

QCoro::Task<std::optional<bool>> FileHealthSource::hasPermission(DataType type)
{
    auto answer = answerLater(HasPermission);
    co_await answer;
    auto read = ready(Need::Contents);
    co_await read;
    if (!m_layout->contents->available)
        throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    const Access a = access(type);
    // Without the status "honest", and for a type with no answer yet, the result is unknown;
    // otherwise it is true only when granted.
    if (!m_layout->contents->honest || a == Access::NotDetermined) co_return std::nullopt;
    co_return a == Access::Granted;
}

QCoro::Task<bool> FileHealthSource::requestAuthorization(QList<DataType> types)
{
    auto answer = answerLater(Request);
    co_await answer;
    auto read = ready(Need::Contents);
    co_await read;
    if (!m_layout->contents->available)
        throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    bool changed = false;
    for (DataType t : types) {
        const QString said = m_layout->contents->answers.value(t);
        // A "dismissed" answer for any requested type makes the whole request return false.
        if (said == QLatin1String("dismissed")) co_return false;
        // Types already decided, by the file or earlier, stay as they are. For the rest, "denied"
        // is kept as denied and any other answer, including none, as granted.
        if (access(t) != Access::NotDetermined) continue;
        m_kept.insert(t, said == QLatin1String("denied") ? Access::Denied : Access::Granted);
        changed = true;
    }
    // The kept file is rewritten only when some type was newly decided.
    if (changed) keepAnswers();
    co_return true;
}

QCoro::Task<std::optional<int>> FileHealthSource::totalSteps(QDateTime start, QDateTime end)
{
    auto answer = answerLater(TotalSteps);
    co_await answer;
    auto read = ready(Need::Layout);
    co_await read;
    checkReadable(DataType::Steps);
    // Denied steps give no count rather than an error.
    if (access(DataType::Steps) == Access::Denied) co_return std::nullopt;
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = end.toMSecsSinceEpoch();
    const std::optional<double> total = m_layout->spans.total(from, to);
    // A window for which the spans give no total gives no count.
    if (!total) co_return std::nullopt;
    // No more than a person can walk in the window, which also keeps the
    // total within the count's int.
    const double windowSeconds = std::max<double>(double(to - from) / 1000.0, 1.0);
    // Example: a 60 s window caps the total at 300, so 320.4 becomes 300 and 12.6 rounds to 13; an
    // empty or reversed window caps at 5.
    co_return int(std::llround(std::min(*total, kMaxStepsPerSecond * windowSeconds)));
}

QCoro::Task<QList<health::Sample>> FileHealthSource::samples(DataType type, QDateTime start, QDateTime end)
{
    auto answer = answerLater(Samples);
    co_await answer;
    auto read = ready(Need::Layout);
    co_await read;
    checkReadable(type);
    QList<health::Sample> out;
    if (access(type) == Access::Denied) co_return out;
    const QDateTime now = Clock::now();
    const qint64 from = start.toMSecsSinceEpoch(), to = end.toMSecsSinceEpoch();
    const Layout &layout = *m_layout;
    const Contents &contents = *layout.contents;
    if (type == DataType::Steps) {
        // Steps are placed afresh rather than taken from the layout, since the layout keeps only
        // summed spans, not individual samples.
        DayPlacer placer(now);
        for (const Contents::Step &step : contents.steps) {
            const Placed p = placer.place(step.start, step.end);
            if (!overlaps(p, from, to)) continue;
            const std::optional<double> count = plausibleSteps(step.count, p.start, p.end);
            if (!count) continue;
            health::Sample sample;
            sample.type = type;
            // dateTime gives the instant placement used, keeping any offset the file wrote.
            sample.start = dateTime(step.start, now);
            sample.end = dateTime(step.end, now);
            sample.value = *count;
            out.append(sample);
        }
    } else if (type == DataType::Workouts) {
        for (size_t i = 0; i < layout.workouts.size(); ++i) {
            // Workouts use their index-aligned placements and read the rest from the raw JSON.
            // Without a numeric "kcal", energyKcal stays empty and value is 0.
            if (!overlaps(layout.workouts[i], from, to)) continue;
            const QJsonValue v = contents.workouts.at(qsizetype(i));
            health::Sample w;
            w.type = type;
            w.id = v[QStringLiteral("id")].toString();
            w.workoutKind = v[QStringLiteral("kind")].toString();
            w.start = readTime(v[QStringLiteral("start")], now);
            w.end = readTime(v[QStringLiteral("end")], now);
            if (v[QStringLiteral("kcal")].isDouble()) w.energyKcal = v[QStringLiteral("kcal")].toDouble();
            w.value = w.energyKcal.value_or(0);
            w.sourceId = v[QStringLiteral("source")].toString();
            out.append(w);
        }
    }
    // Any other readable type yields an empty list.
    co_return out;
}

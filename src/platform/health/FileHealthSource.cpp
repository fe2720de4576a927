#include "health/FileHealthSource.h"

#include "facility/Clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <QCoroTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <set>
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

std::optional<double> plausibleSteps(const QJsonValue &count, qint64 startMs, qint64 endMs)
{
    if (!count.isDouble()) return std::nullopt;
    const double steps = count.toDouble();
    const double seconds = std::max<double>(double(endMs - startMs) / 1000.0, 1.0);
    if (!(steps >= 0) || steps > kMaxStepsPerSecond * seconds) return std::nullopt;
    return steps;
}

constexpr double kMaxDaysFromToday = 1e6;

QString keptAnswersPath(const QString &file)
{
    return QFileInfo(file).dir().filePath(QStringLiteral("health-access.json"));
}

} // namespace

FileHealthSource::FileHealthSource(const QString &filePath, QObject *parent) : QObject(parent), m_path(filePath)
{
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, [this] { watch(); });
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] { watch(); });
    readKeptAnswers();
    reload();
}

QDateTime FileHealthSource::readTime(const QJsonValue &value, const QDateTime &now)
{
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
    if (QFileInfo::exists(dir) && !m_watcher.directories().contains(dir)) m_watcher.addPath(dir);
    if (info.exists() && !m_watcher.files().contains(m_path)) m_watcher.addPath(m_path);
}

void FileHealthSource::watch()
{
    follow();
    if (catchUp() && m_onChange) m_onChange();
}

// The folder changes for every file in it: read only when this one did.
bool FileHealthSource::catchUp()
{
    const QFileInfo info(m_path);
    if (info.exists() == m_exists && (!m_exists || (info.lastModified() == m_seenModified && info.size() == m_seenSize)))
        return false;
    reload();
    return true;
}

void FileHealthSource::reload()
{
    const QFileInfo info(m_path);
    m_exists = info.exists();
    m_seenModified = info.lastModified();
    m_seenSize = m_exists ? info.size() : -1;
    m_available = false;
    m_honest = false;
    m_fileAccess.clear();
    m_answers.clear();
    m_steps = {};
    m_workouts = {};
    QFile f(m_path);
    if (m_exists && f.open(QIODevice::ReadOnly)) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &error);
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning("health file %s: %s", qPrintable(m_path), qPrintable(error.errorString()));
        } else {
            const QJsonObject o = doc.object();
            m_available = o.value(QStringLiteral("available")).toBool(true);
            m_honest = o.value(QStringLiteral("status")).toString() == QLatin1String("honest");
            const QJsonObject permissions = o.value(QStringLiteral("permissions")).toObject();
            for (auto it = permissions.begin(); it != permissions.end(); ++it)
                if (const auto type = health::typeOfName(it.key())) m_fileAccess.insert(*type, accessOf(it.value().toString()));
            const QJsonValue answer = o.value(QStringLiteral("answer"));
            for (DataType t : health::kAllTypes)
                m_answers.insert(t, answer.isObject() ? answer.toObject().value(health::typeName(t)).toString()
                                                      : answer.toString());
            m_steps = o.value(QStringLiteral("steps")).toArray();
            m_workouts = o.value(QStringLiteral("workouts")).toArray();
        }
    }
    follow();
    emit reloaded();
}

FileHealthSource::Access FileHealthSource::access(DataType type) const
{
    const Access stated = m_fileAccess.value(type, Access::NotDetermined);
    return stated != Access::NotDetermined ? stated : m_kept.value(type, Access::NotDetermined);
}

void FileHealthSource::readKeptAnswers()
{
    QFile f(keptAnswersPath(m_path));
    if (!f.open(QIODevice::ReadOnly)) return;
    const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
    for (auto it = o.begin(); it != o.end(); ++it)
        if (const auto type = health::typeOfName(it.key())) m_kept.insert(*type, accessOf(it.value().toString()));
}

void FileHealthSource::keepAnswers()
{
    QJsonObject o;
    for (auto it = m_kept.cbegin(); it != m_kept.cend(); ++it) o.insert(health::typeName(it.key()), accessText(it.value()));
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
    auto pause = QCoro::sleepFor(std::chrono::milliseconds(m_latencyMs.value(op, 0)));
    co_await pause;
    const QString failure = m_failures.value(op);
    if (!failure.isEmpty()) throw HealthError(QStringLiteral("failed"), failure);
}

void FileHealthSource::checkReadable(DataType type) const
{
    if (!m_available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    if (access(type) == Access::NotDetermined)
        throw HealthError(QStringLiteral("authorization"),
                          QStringLiteral("Not authorized to read ") + health::typeName(type));
}

QCoro::Task<void> FileHealthSource::configure()
{
    auto answer = answerLater(Configure);
    co_await answer;
    // Asked again, it looks at the file itself rather than wait for the
    // folder's notice of a file that was just made.
    catchUp();
    if (!m_available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
}

QCoro::Task<std::optional<bool>> FileHealthSource::hasPermission(DataType type)
{
    auto answer = answerLater(HasPermission);
    co_await answer;
    if (!m_available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    const Access a = access(type);
    if (!m_honest || a == Access::NotDetermined) co_return std::nullopt;
    co_return a == Access::Granted;
}

QCoro::Task<bool> FileHealthSource::requestAuthorization(QList<DataType> types)
{
    auto answer = answerLater(Request);
    co_await answer;
    if (!m_available) throw HealthError(QStringLiteral("unavailable"), QStringLiteral("Health data is not available"));
    bool changed = false;
    for (DataType t : types) {
        const QString said = m_answers.value(t);
        if (said == QLatin1String("dismissed")) co_return false;
        if (access(t) != Access::NotDetermined) continue;
        m_kept.insert(t, said == QLatin1String("denied") ? Access::Denied : Access::Granted);
        changed = true;
    }
    if (changed) keepAnswers();
    co_return true;
}

QCoro::Task<std::optional<int>> FileHealthSource::totalSteps(QDateTime start, QDateTime end)
{
    auto answer = answerLater(TotalSteps);
    co_await answer;
    checkReadable(DataType::Steps);
    if (access(DataType::Steps) == Access::Denied) co_return std::nullopt;
    const QDateTime now = Clock::now();
    const qint64 from = start.toMSecsSinceEpoch();
    const qint64 to = end.toMSecsSinceEpoch();
    // A stretch of time walked once may be told by several samples (two
    // devices, or one copied): each stretch counts the sample that walked it
    // fastest, once, and a moment the largest count told of it.
    struct Span {
        qint64 start, end;
        double count;
    };
    std::vector<Span> spans;
    QHash<qint64, double> moments;
    bool touched = false;
    for (const QJsonValue &v : m_steps) {
        const QDateTime s = readTime(v[QStringLiteral("start")], now);
        const QDateTime e = readTime(v[QStringLiteral("end")], now);
        if (!s.isValid() || !e.isValid() || e < s) continue;
        const qint64 ss = s.toMSecsSinceEpoch();
        const qint64 ee = e.toMSecsSinceEpoch();
        const std::optional<double> count = plausibleSteps(v[QStringLiteral("count")], ss, ee);
        if (!count) continue;
        if (ss == ee) {
            if (ss < from || ss >= to) continue;
            double &most = moments[ss];
            most = std::max(most, *count);
        } else {
            if (std::min(ee, to) <= std::max(ss, from)) continue;
            spans.push_back({ss, ee, *count});
        }
        touched = true;
    }
    if (!touched) co_return std::nullopt;

    double total = 0;
    for (const double count : std::as_const(moments)) total += count;
    // Sweeps the window from edge to edge of the spans, holding the ones
    // that cover the stretch by their pace.
    struct Edge {
        qint64 at;
        bool opens;
        int span;
    };
    std::vector<Edge> edges;
    edges.reserve(spans.size() * 2);
    for (int i = 0; i < int(spans.size()); ++i) {
        edges.push_back({std::max(spans[i].start, from), true, i});
        edges.push_back({std::min(spans[i].end, to), false, i});
    }
    std::sort(edges.begin(), edges.end(), [](const Edge &a, const Edge &b) { return a.at < b.at; });
    std::set<std::pair<double, int>> covering; // pace (steps per ms), span
    const auto pace = [&](int i) { return spans[i].count / double(spans[i].end - spans[i].start); };
    qint64 last = edges.empty() ? 0 : edges.front().at;
    for (const Edge &edge : edges) {
        if (!covering.empty() && edge.at > last) {
            const Span &fastest = spans[covering.rbegin()->second];
            total += fastest.count * double(edge.at - last) / double(fastest.end - fastest.start);
        }
        last = edge.at;
        if (edge.opens)
            covering.insert({pace(edge.span), edge.span});
        else
            covering.erase({pace(edge.span), edge.span});
    }
    // No more than a person can walk in the window, which also keeps the
    // total within the count's int.
    const double windowSeconds = std::max<double>(double(to - from) / 1000.0, 1.0);
    co_return int(std::llround(std::min(total, kMaxStepsPerSecond * windowSeconds)));
}

QCoro::Task<QList<health::Sample>> FileHealthSource::samples(DataType type, QDateTime start, QDateTime end)
{
    auto answer = answerLater(Samples);
    co_await answer;
    checkReadable(type);
    QList<health::Sample> out;
    if (access(type) == Access::Denied) co_return out;
    const QDateTime now = Clock::now();
    const auto overlaps = [&](const QDateTime &s, const QDateTime &e) {
        return s.isValid() && e.isValid() && s < end && (e > start || (s == e && s >= start));
    };
    if (type == DataType::Steps) {
        for (const QJsonValue &v : m_steps) {
            health::Sample sample;
            sample.type = type;
            sample.start = readTime(v[QStringLiteral("start")], now);
            sample.end = readTime(v[QStringLiteral("end")], now);
            if (!overlaps(sample.start, sample.end)) continue;
            const std::optional<double> count = plausibleSteps(v[QStringLiteral("count")], sample.start.toMSecsSinceEpoch(),
                                                               sample.end.toMSecsSinceEpoch());
            if (!count) continue;
            sample.value = *count;
            out.append(sample);
        }
    } else if (type == DataType::Workouts) {
        for (const QJsonValue &v : m_workouts) {
            health::Sample w;
            w.type = type;
            w.id = v[QStringLiteral("id")].toString();
            w.workoutKind = v[QStringLiteral("kind")].toString();
            w.start = readTime(v[QStringLiteral("start")], now);
            w.end = readTime(v[QStringLiteral("end")], now);
            if (v[QStringLiteral("kcal")].isDouble()) w.energyKcal = v[QStringLiteral("kcal")].toDouble();
            w.value = w.energyKcal.value_or(0);
            w.sourceId = v[QStringLiteral("source")].toString();
            if (overlaps(w.start, w.end)) out.append(w);
        }
    }
    co_return out;
}

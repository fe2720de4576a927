/*
 * Implements a typed key-value store kept as one JSON file. Values holds integers, reals and texts
 * in a map and converts them to and from the file's form, where each key maps to a one-entry
 * object whose key letter names the type. AppGroupStore reads the file anew on each values() call.
 * update() creates the folder, takes a FileLock beside the file, reads it, lets the caller's
 * change edit the Values, and replaces the file through QSaveFile. set() is update() with
 * Values::apply as the change.
 */
#include "store/AppGroupStore.h"

#include "facility/FileLock.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <cmath>

namespace {
// Cell tags shared by toJson and fromJson; a cell with any other tag is skipped on reading.
const QString kInt = QStringLiteral("i");
const QString kReal = QStringLiteral("r");
const QString kText = QStringLiteral("s");

// Missing covers an absent and an unparseable file alike, so an update starts from empty in both
// cases. Failed means the file exists but cannot be opened.
enum class Read { Ok, Missing, Failed };

Read readFile(const QString &path, AppGroupStore::Values *out)
{
    QFile f(path);
    if (!f.exists()) return Read::Missing;
    if (!f.open(QIODevice::ReadOnly)) return Read::Failed;
    const auto parsed = AppGroupStore::Values::fromJson(f.readAll());
    // An unparseable file reads as empty, and the next successful update replaces it.
    if (!parsed) {
        qWarning().noquote() << "Ignoring unreadable app-group store" << path;
        return Read::Missing;
    }
    *out = *parsed;
    return Read::Ok;
}
} // namespace

std::optional<qint64> AppGroupStore::Values::integer(const QString &key) const
{
    const auto it = m_values.constFind(key);
    // A value of another type gives nullopt, the same as an absent key.
    if (it == m_values.cend() || !std::holds_alternative<qint64>(*it)) return std::nullopt;
    return std::get<qint64>(*it);
}

std::optional<double> AppGroupStore::Values::real(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<double>(*it)) return std::nullopt;
    return std::get<double>(*it);
}

std::optional<QString> AppGroupStore::Values::text(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.cend() || !std::holds_alternative<QString>(*it)) return std::nullopt;
    return std::get<QString>(*it);
}

bool AppGroupStore::Values::setReal(const QString &key, double value)
{
    // NaN and infinities are refused, since JSON cannot hold them.
    if (!std::isfinite(value)) return false;
    m_values.insert(key, value);
    return true;
}

bool AppGroupStore::Values::apply(const QVariantMap &values)
{
    // Works on a copy so that a refused value leaves this set untouched. For {a: 1, b: a
    // QDateTime}, the call returns false and a stays unset.
    Values next = *this;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const QVariant &v = it.value();
        switch (v.typeId()) {
        // An invalid QVariant removes its key.
        case QMetaType::UnknownType: next.remove(it.key()); break;
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
            // Every accepted integer type fits in qint64.
            next.setInteger(it.key(), v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            if (!next.setReal(it.key(), v.toDouble())) return false;
            break;
        case QMetaType::QString: next.setText(it.key(), v.toString()); break;
        default: return false;
        }
    }
    *this = std::move(next);
    return true;
}

QByteArray AppGroupStore::Values::toJson() const
{
    QJsonObject o;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
        QJsonObject cell;
        // The variant holds one of three types, so the last branch is the text.
        if (const auto *i = std::get_if<qint64>(&*it)) cell.insert(kInt, *i);
        else if (const auto *r = std::get_if<double>(&*it)) cell.insert(kReal, *r);
        else cell.insert(kText, std::get<QString>(*it));
        o.insert(it.key(), cell);
    }
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

std::optional<AppGroupStore::Values> AppGroupStore::Values::fromJson(const QByteArray &json)
{
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    Values out;
    const QJsonObject o = doc.object();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QJsonObject cell = it.value().toObject();
        // A cell that is not an object of exactly one entry is skipped.
        if (cell.size() != 1) continue;
        const QString kind = cell.begin().key();
        const QJsonValue v = cell.begin().value();
        // JSON numbers arrive as doubles; a whole number such as 2000 passes, while 2000.5 is
        // skipped.
        if (kind == kInt && v.isDouble()) {
            // An integer cell holding a fraction was not written by us.
            const double d = v.toDouble();
            if (d != std::trunc(d)) continue;
            out.setInteger(it.key(), v.toInteger());
        } else if (kind == kReal && v.isDouble()) {
            out.setReal(it.key(), v.toDouble());
        } else if (kind == kText && v.isString()) {
            out.setText(it.key(), v.toString());
        }
    }
    return out;
}

AppGroupStore::AppGroupStore(const QString &folder, const QString &fileName)
    : m_folder(folder), m_path(QDir(folder).filePath(fileName))
{
}

QString AppGroupStore::folderFor(const QString &dataDir, const QString &groupId)
{
    // The first character excludes ".", and no "/" is allowed, so "..", hidden names and "../x"
    // all fall back to the default; the id always stays one folder name under app_groups.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    QString id = groupId;
    if (!plain.match(id).hasMatch()) {
        // Logs only the length of the refused id, not the id itself.
        qWarning().noquote() << "Ignoring app-group id that is not a plain name, length" << groupId.size();
        id = QString::fromLatin1(kDefaultGroupId);
    }
    return QDir(dataDir).filePath(QStringLiteral("app_groups/") + id);
}

AppGroupStore::Values AppGroupStore::values() const
{
    Values v;
    // The read's outcome is ignored: missing, unparseable and unopenable files all give an empty
    // set.
    readFile(m_path, &v);
    return v;
}

bool AppGroupStore::set(const QVariantMap &values)
{
    bool typed = true;
    // update() returns true when the change declines to write, so `typed` is what lets set()
    // report a refused type: apply false, update true, set false.
    const bool written = update([&](Values &v) { return typed = v.apply(values); });
    return typed && written;
}

bool AppGroupStore::update(const std::function<bool(Values &)> &change)
{
    // Creates the folder so the lock file and the store can be made on first write.
    if (!QDir().mkpath(m_folder)) return false;
    FileLock lock(m_path + QStringLiteral(".lock"));
    if (!lock.tryLock(m_lockTimeoutMs)) {
        if (lock.error() == FileLock::Error::Held) {
            const auto owner = lock.owner();
            qWarning().noquote() << "App-group store busy:" << m_path
                                 << (owner ? QStringLiteral("(held by %1, pid %2)").arg(owner->app).arg(owner->pid)
                                           : QStringLiteral("(held by another process)"));
        } else {
            qWarning().noquote() << "App-group store cannot be locked:" << m_path << qt_error_string(lock.systemError());
        }
        return false;
    }
    Values v;
    // Aborts rather than overwrite a file that exists but could not be read.
    if (readFile(m_path, &v) == Read::Failed) return false;
    // A change that declines leaves the file alone and still counts as success.
    if (!change(v)) return true;
    QSaveFile out(m_path);
    if (!out.open(QIODevice::WriteOnly)) return false;
    out.write(v.toJson());
    // The old file is replaced only when commit succeeds; on failure it stays as it was.
    return out.commit();
}

#pragma once

// The key-value file the app shares with the widget program (NalvoWidgetExtension).
//
// Both processes open the same folder: AppGroupStore::folderFor(dataDir, groupId),
// a subfolder of the data folder named after the app-group id (a setting,
// "app_group", default kDefaultGroupId), so the widget program started with the
// same --data-dir finds the file.
//
// The file (store.json in that folder) is a JSON object of typed values:
//   {"calorieGoal": {"i": 2000}, "ratio": {"r": 0.5}, "waterDate": {"s": "2026-12-14"}}
// An integer, a real and a text stay apart: a text "2000" read as an integer is
// missing, and so is an integer read as a text.
//
// - Every read opens the file anew, so it sees what the other process wrote last.
// - Every write (set, update) is a read-modify-write of the whole file under a
//   FileLock beside it (store.json.lock), which both processes take; the new
//   file replaces the old one atomically (QSaveFile), so a reader without the
//   lock never sees half a file. The kernel drops the lock with its holder, so
//   a lock file left by a process that died (even an empty one) is taken over.
// - A write that cannot take the lock within lockTimeoutMs, or cannot write the
//   file, returns false and leaves the file as it was.
//
// Only Qt Core: the widget program links this without the app.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <variant>

class AppGroupStore {
public:
    static constexpr const char *kDefaultGroupId = "group.com.vantrel.nalvo";
    static constexpr const char *kFileName = "store.json";

    // A set of typed values: what update() hands to its change, and what a
    // whole-file read returns.
    class Values {
    public:
        using Value = std::variant<qint64, double, QString>;

        std::optional<qint64> integer(const QString &key) const;
        std::optional<double> real(const QString &key) const;
        std::optional<QString> text(const QString &key) const;
        bool contains(const QString &key) const { return m_values.contains(key); }
        QStringList keys() const { return m_values.keys(); }
        int size() const { return int(m_values.size()); }

        void setInteger(const QString &key, qint64 value) { m_values.insert(key, value); }
        // A non-finite real is refused (JSON cannot hold it); false then.
        bool setReal(const QString &key, double value);
        void setText(const QString &key, const QString &value) { m_values.insert(key, value); }
        void remove(const QString &key) { m_values.remove(key); }

        // int/uint/qlonglong -> integer, double/float -> real, QString -> text,
        // an invalid QVariant -> remove. False (and nothing changed) when any
        // value is of another type.
        bool apply(const QVariantMap &values);

        bool operator==(const Values &other) const { return m_values == other.m_values; }

        QByteArray toJson() const;
        // Values of a kind this store does not write are skipped.
        static std::optional<Values> fromJson(const QByteArray &json);

    private:
        QMap<QString, Value> m_values;
    };

    explicit AppGroupStore(const QString &folder, const QString &fileName = QString::fromLatin1(kFileName));

    // The shared folder of an app group inside a data folder. An id that is not
    // a plain name (letters, digits, ".", "-", "_"; not starting with ".") is
    // refused with a warning and the default id's folder is used.
    static QString folderFor(const QString &dataDir, const QString &groupId);

    QString folder() const { return m_folder; }
    QString filePath() const { return m_path; }

    std::optional<qint64> integer(const QString &key) const { return values().integer(key); }
    std::optional<double> real(const QString &key) const { return values().real(key); }
    std::optional<QString> text(const QString &key) const { return values().text(key); }
    // The whole file as it is now (empty when missing or unreadable).
    Values values() const;

    // Commits all keys at once (see Values::apply for the types).
    bool set(const QVariantMap &values);
    // Read-modify-write under the lock: `change` edits the current values and
    // returns true to write them, false to leave the file alone (update then
    // returns true as well: nothing failed).
    bool update(const std::function<bool(Values &)> &change);

    int lockTimeoutMs() const { return m_lockTimeoutMs; }
    void setLockTimeoutMs(int ms) { m_lockTimeoutMs = ms; }

private:
    QString m_folder;
    QString m_path;
    int m_lockTimeoutMs = 5000;
};

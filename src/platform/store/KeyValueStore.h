#pragma once

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

// A small typed key-value file in the data folder (JSON), kept in memory and
// written atomically on every change. Values are bool, integer, real, text
// or lists/maps of those.
class KeyValueStore : public QObject {
    Q_OBJECT
public:
    explicit KeyValueStore(const QString &filePath, QObject *parent = nullptr);

    QVariant value(const QString &key, const QVariant &fallback = {}) const;
    bool contains(const QString &key) const { return m_values.contains(key); }
    // Returns false when the file could not be written (the value is kept in memory).
    bool setValue(const QString &key, const QVariant &value);
    bool remove(const QString &key);
    // Removes every key that ends with `suffix`, in one write.
    bool removeEndingWith(const QString &suffix);
    QString filePath() const { return m_path; }
    void reload();

signals:
    void changed(const QString &key);

private:
    bool save();
    QString m_path;
    QVariantMap m_values;
};

// The light store of the app (theme, language, IP country, guide flags, coach
// usage cache) through its default container. A key that belongs to one
// account ends in "_<uid>", so that it goes with the account.
class LightStore {
public:
    static KeyValueStore *instance();
    static void resetForTests();
};

// The platform preferences store (review flags, health flags, preferences).
class PreferencesStore {
public:
    static KeyValueStore *instance();
    static void resetForTests();
};

/*
 * Keeps one JSON object file as a map in memory. The constructor loads it, value() and contains()
 * read only the map, and each change writes the whole map back through QSaveFile, so the file on
 * disk is replaced whole or not at all. Each change emits changed(key) after the write, whether
 * the write succeeded or not. LightStore and PreferencesStore each create one store per process on
 * first use, in the data folder.
 */
#include "store/KeyValueStore.h"

#include "facility/DataDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <memory>

KeyValueStore::KeyValueStore(const QString &filePath, QObject *parent)
    : QObject(parent), m_path(filePath)
{
    reload();
}

void KeyValueStore::reload()
{
    m_values.clear();
    QFile f(m_path);
    // A file that cannot be opened, for example one not yet written, leaves the store empty with
    // no warning.
    if (!f.open(QIODevice::ReadOnly)) return;
    QJsonParseError err;
    const auto doc = QJsonDocument::fromJson(f.readAll(), &err);
    // Valid JSON that is not an object, such as a top-level array, is dropped as well: the map
    // stays empty and the next save overwrites the file.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        qWarning().noquote() << "Ignoring unreadable store file" << m_path << err.errorString();
        return;
    }
    m_values = doc.object().toVariantMap();
}

QVariant KeyValueStore::value(const QString &key, const QVariant &fallback) const
{
    return m_values.value(key, fallback);
}

bool KeyValueStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
    const bool ok = save();
    // Emitted even when the save failed, since the copy in memory did change.
    emit changed(key);
    return ok;
}

bool KeyValueStore::remove(const QString &key)
{
    // Removing an absent key writes nothing, emits nothing and reports success.
    if (!m_values.remove(key)) return true;
    const bool ok = save();
    emit changed(key);
    return ok;
}

bool KeyValueStore::removeEndingWith(const QString &suffix)
{
    QStringList gone;
    for (auto it = m_values.begin(); it != m_values.end();) {
        if (it.key().endsWith(suffix)) {
            gone.append(it.key());
            it = m_values.erase(it);
        } else {
            ++it;
        }
    }
    if (gone.isEmpty()) return true;
    const bool ok = save();
    // The signals go out only after the single write, one for each removed key.
    for (const QString &key : std::as_const(gone)) emit changed(key);
    return ok;
}

bool KeyValueStore::save()
{
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(QJsonDocument(QJsonObject::fromVariantMap(m_values)).toJson(QJsonDocument::Compact));
    return f.commit();
}

namespace {
std::unique_ptr<KeyValueStore> g_light;
std::unique_ptr<KeyValueStore> g_prefs;
}

KeyValueStore *LightStore::instance()
{
    // Built on the first call; resetForTests() drops it, so the next call builds a fresh store
    // from the file.
    if (!g_light) g_light = std::make_unique<KeyValueStore>(DataDir::file(QStringLiteral("light_store.json")));
    return g_light.get();
}
void LightStore::resetForTests() { g_light.reset(); }

KeyValueStore *PreferencesStore::instance()
{
    if (!g_prefs) g_prefs = std::make_unique<KeyValueStore>(DataDir::file(QStringLiteral("preferences.json")));
    return g_prefs.get();
}
void PreferencesStore::resetForTests() { g_prefs.reset(); }

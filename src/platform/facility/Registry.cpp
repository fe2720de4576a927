/*
 * Holds registry entries in a hash keyed by class name, each tagged with the page current when it
 * was put, plus a list in registration order. Removal, by key or by disposing a page, erases the
 * entry first, then runs the close hook and schedules deletion.
 */
#include "facility/Registry.h"

namespace {
struct Entry {
    QObject *object = nullptr;
    int pageId = 0; // 0: belongs to no page
};
QHash<QString, Entry> g_entries;
QStringList g_order;
int g_currentPage = 0;

void closeAndDelete(const QString &key, const Entry &entry)
{
    g_order.removeAll(key);
    // The entry is already erased when the hook runs, so a hook that puts the same type again gets
    // a new entry.
    if (auto *hooks = dynamic_cast<Registrable *>(entry.object)) hooks->onClose();
    entry.object->deleteLater();
}
} // namespace

QObject *Registry::putObject(const QString &key, QObject *object, Registrable *hooks)
{
    // A null object only looks the key up.
    if (!object) return findObject(key);
    auto it = g_entries.find(key);
    if (it != g_entries.end()) {
        // Putting the very object that is already registered neither deletes it nor runs init
        // again.
        if (it->object != object) delete object;
        return it->object;
    }
    g_entries.insert(key, Entry{object, g_currentPage});
    g_order.append(key);
    if (hooks) hooks->onInit();
    return object;
}

QObject *Registry::findObject(const QString &key)
{
    auto it = g_entries.constFind(key);
    return it == g_entries.cend() ? nullptr : it->object;
}

bool Registry::removeObject(const QString &key)
{
    auto it = g_entries.find(key);
    if (it == g_entries.end()) return false;
    Entry e = *it;
    g_entries.erase(it);
    closeAndDelete(key, e);
    return true;
}

void Registry::setCurrentPage(int pageId) { g_currentPage = pageId; }
int Registry::currentPage() { return g_currentPage; }

void Registry::disposePage(int pageId)
{
    if (pageId == 0) return;
    // Works over a copy of the keys and looks each one up again, since close hooks may add or
    // remove entries meanwhile.
    const auto keys = g_entries.keys();
    for (const QString &key : keys) {
        auto it = g_entries.find(key);
        if (it != g_entries.end() && it->pageId == pageId) {
            Entry e = *it;
            g_entries.erase(it);
            closeAndDelete(key, e);
        }
    }
}

QStringList Registry::registrationOrder() { return g_order; }

void Registry::resetForTests()
{
    for (const Entry &e : std::as_const(g_entries)) delete e.object;
    g_entries.clear();
    g_order.clear();
    g_currentPage = 0;
}

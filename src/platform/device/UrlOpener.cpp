/*
 * Works out where a link leads on this machine, then opens it with the test handler or else the
 * desktop's handler. Only "app-settings:" is mapped: it leads to the data folder's health file
 * when that file exists. "prefs:" and any invalid or schemeless URL lead nowhere.
 */
#include "device/UrlOpener.h"

#include "facility/DataDir.h"

#include <QDesktopServices>
#include <QFileInfo>

namespace {
QStringList g_opened;
UrlOpener::Handler g_handler;

// Where a link leads on this machine; an empty URL when nowhere.
QUrl target(const QUrl &url)
{
    if (url.scheme() == QLatin1String("app-settings")) {
        const QString file = DataDir::file(QStringLiteral("health.json"));
        return QFileInfo::exists(file) ? QUrl::fromLocalFile(file) : QUrl();
    }
    if (url.scheme() == QLatin1String("prefs")) return {};
    return url.isValid() && !url.scheme().isEmpty() ? url : QUrl();
}
} // namespace

bool UrlOpener::canOpen(const QUrl &url) { return !target(url).isEmpty(); }

bool UrlOpener::open(const QUrl &url)
{
    const QUrl to = target(url);
    if (to.isEmpty()) return false;
    const bool ok = g_handler ? g_handler(to) : QDesktopServices::openUrl(to);
    // Only links that opened are recorded, and they are recorded as given, so an "app-settings:"
    // open is listed under that scheme.
    if (ok) g_opened.append(url.toString());
    return ok;
}

QStringList UrlOpener::opened() { return g_opened; }

void UrlOpener::setHandlerForTests(Handler handler) { g_handler = std::move(handler); }

void UrlOpener::resetForTests()
{
    g_opened.clear();
    g_handler = {};
}

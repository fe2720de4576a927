#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>

// Opens links and the system settings. This machine's settings page for the
// app is its health file ("app-settings:" opens it with the desktop's
// handler); the phone's settings root ("prefs:") does not exist here. Every
// open is recorded; tests replace the desktop handler.
class UrlOpener {
public:
    static bool canOpen(const QUrl &url);
    // False when the link could not be opened.
    static bool open(const QUrl &url);
    // Links opened by this process, oldest first.
    static QStringList opened();

    using Handler = std::function<bool(const QUrl &)>;
    static void setHandlerForTests(Handler handler);
    static void resetForTests();
};

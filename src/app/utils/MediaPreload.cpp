#include "utils/MediaPreload.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLibraryInfo>
#include <QThread>

namespace MediaPreload {

namespace {
QThread *worker = nullptr;

// The application ends after the loads: a library half loaded while the
// process tears its statics down would crash it.
void waitForWorker()
{
    if (!worker) return;
    worker->wait();
    delete worker;
    worker = nullptr;
}
} // namespace

void start()
{
    if (worker || !QCoreApplication::instance()) return;
    worker = QThread::create([] {
        QStringList files;
        const QString qml = QLibraryInfo::path(QLibraryInfo::QmlImportsPath) + QStringLiteral("/QtMultimedia");
        for (const QString &name : QDir(qml).entryList({QStringLiteral("*.so")}, QDir::Files))
            files << qml + QLatin1Char('/') + name;
        const QString backends = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/multimedia");
        for (const QString &name : QDir(backends).entryList({QStringLiteral("*.so")}, QDir::Files))
            files << backends + QLatin1Char('/') + name;
        // Kept loaded for the process's life: the UI thread's own load of
        // the same file then only counts a reference.
        for (const QString &file : files) {
            auto *library = new QLibrary(file);
            library->setLoadHints(QLibrary::PreventUnloadHint);
            library->load();
        }
        // GStreamer reads its plugin registry when it starts; started here,
        // the backend's own start finds it done (it may run on any thread
        // and runs once).
        QLibrary gstreamer(QStringLiteral("gstreamer-1.0"), 0);
        gstreamer.setLoadHints(QLibrary::PreventUnloadHint);
        using Init = int (*)(int *, char ***, void **);
        const auto init = reinterpret_cast<Init>(gstreamer.resolve("gst_init_check"));
        if (!init || !init(nullptr, nullptr, nullptr)) return;
        // The elements a player is built of live in plugins of their own,
        // loaded when first asked for: asked for here once.
        using Make = void *(*)(const char *, const char *);
        using Unref = void (*)(void *);
        const auto make = reinterpret_cast<Make>(gstreamer.resolve("gst_element_factory_make"));
        const auto unref = reinterpret_cast<Unref>(gstreamer.resolve("gst_object_unref"));
        if (!make || !unref) return;
        for (const char *element : {"playbin", "uridecodebin", "decodebin", "videoconvert", "videoscale", "appsink",
                                    "queue", "identity", "volume", "audioconvert", "audioresample", "autoaudiosink"})
            if (void *made = make(element, nullptr)) unref(made);
    });
    worker->setObjectName(QStringLiteral("media-preload"));
    qAddPostRoutine(waitForWorker);
    worker->start(QThread::LowPriority);
}

} // namespace MediaPreload

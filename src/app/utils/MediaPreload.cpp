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
        if (auto init = reinterpret_cast<Init>(gstreamer.resolve("gst_init_check"))) init(nullptr, nullptr, nullptr);
    });
    worker->setObjectName(QStringLiteral("media-preload"));
    qAddPostRoutine(waitForWorker);
    worker->start(QThread::LowPriority);
}

} // namespace MediaPreload

/*
 * Answers a pick from the navigator's picture page or from a test fixture. pickImage awaits
 * pickOriginal for the path, then, when a quality is given, awaits jpegCopy, which decodes and
 * encodes on a QtConcurrent worker.
 */
#include "device/ImagePicker.h"

#include "facility/Navigator.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"

#include <QDir>
#include <QImageReader>
#include <QImageWriter>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>
#include <QCoroFuture>

#include <stdexcept>

namespace {
// Unset: the page is asked. Set but empty: the pick counts as cancelled. Otherwise: that path
// answers at once.
std::optional<QString> g_fixture;
}

QCoro::Task<std::optional<QString>> ImagePicker::pickImage(std::optional<int> imageQuality)
{
    auto original = pickOriginal();
    const std::optional<QString> picked = co_await original;
    // On a cancel or with no quality the picked path comes back as is, and the user's file is only
    // read.
    if (!picked || !imageQuality) co_return picked;
    auto copy = jpegCopy(*picked, *imageQuality, DataDir::tempPath());
    co_return co_await copy;
}

QCoro::Task<QString> ImagePicker::jpegCopy(QString path, int quality, QString folder)
{
    if (folder.isEmpty()) throw std::runtime_error("Cannot copy the picture: no temporary folder");
    // The name carries Clock::nowMs(), so copies made in different milliseconds get different
    // files.
    const QString target = QDir(folder).filePath(QStringLiteral("picked_%1.jpg").arg(Clock::nowMs()));
    auto written = QtConcurrent::run([path, quality, target] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        const QImage image = reader.read();
        // The worker returns error text, and an empty string means the copy was written.
        if (image.isNull()) return reader.errorString();
        QImageWriter writer(target, "jpeg");
        writer.setQuality(quality);
        return writer.write(image) ? QString() : writer.errorString();
    });
    const QString error = co_await written;
    if (!error.isEmpty()) throw std::runtime_error(("Cannot copy the picture: " + error).toStdString());
    co_return target;
}

QCoro::Task<std::optional<QString>> ImagePicker::pickOriginal()
{
    if (g_fixture) co_return g_fixture->isEmpty() ? std::nullopt : std::optional<QString>(*g_fixture);
    auto page = Navigator::instance()->openForResult(Navigator::Page, QString::fromLatin1(route));
    const QVariant chosen = co_await page;
    const QUrl url = chosen.toUrl();
    // The page may close with a file URL or a plain path string. Both end as a local path, and an
    // empty one counts as cancelled.
    const QString path = url.isLocalFile() ? url.toLocalFile() : chosen.toString();
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

void ImagePicker::setFixturePath(const QString &path) { g_fixture = path; }

void ImagePicker::resetForTests() { g_fixture.reset(); }

#include "widgets/AssetImages.h"

#include <QFile>
#include <QImageReader>
#include <QQmlEngine>

namespace {
// Only the pictures folder is served.
bool servable(const QString &path)
{
    // Rejecting ".." keeps an id such as pics/../x from reaching files outside pics/.
    return path.startsWith(QLatin1String("pics/")) && !path.contains(QLatin1String(".."));
}
} // namespace

QImage AssetImages::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    if (!servable(id)) return {};
    QImageReader reader(QStringLiteral(":/") + id);
    const QSize full = reader.size();
    if (size) *size = full;
    if (requestedSize.isValid() && full.isValid())
        reader.setScaledSize(full.scaled(requestedSize, Qt::KeepAspectRatioByExpanding));
    return reader.read();
}

QString AssetImages::url(const QString &path)
{
    return servable(path) && QFile::exists(QStringLiteral(":/") + path) ? QStringLiteral("image://asset/") + path
                                                                       : QString();
}

void AssetImages::attach(QQmlEngine *engine)
{
    if (!engine->imageProvider(QStringLiteral("asset")))
        engine->addImageProvider(QStringLiteral("asset"), new AssetImages);
}

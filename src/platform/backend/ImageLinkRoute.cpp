/*
 * Accepts a multipart upload for the token's user and checks the image part. It stores the image
 * under the meal images folder with a name built from the user id and the server's clock, and
 * answers with the stored object's download URL. The checks run in order: presence, size, then the
 * JPEG bytes. Storage is reached only for a non-empty, JPEG-shaped part within the limit.
 */
#include "backend/ImageLinkRoute.h"

#include "backend/BackendServer.h"
#include "backend/PhotoAnalysisRoute.h"
#include "cloud/Storage.h"
#include "facility/Clock.h"

#include <QJsonObject>

namespace {

// Only the first two and last two bytes are checked; the four-byte minimum keeps those two markers
// from overlapping in a tiny part.
bool isJpeg(const QByteArray &data) { return data.size() >= 4 && data.startsWith("\xFF\xD8") && data.endsWith("\xFF\xD9"); }

QCoro::Task<BackendReply> handle(BackendCall call)
{
    // When several parts are named image, the loop keeps the last one.
    const BackendCall::File *image = nullptr;
    for (const BackendCall::File &file : call.files)
        if (file.field == QLatin1String("image")) image = &file;
    if (!image || image->data.isEmpty())
        co_return BackendReply::error(400, QString::fromLatin1("Expected the file part \"image\""));
    if (image->data.size() > kMaxImageLinkBytes)
        co_return BackendReply::error(400, QString::fromLatin1("The image is larger than 10 MB"));
    if (!isJpeg(image->data)) co_return BackendReply::error(400, QString::fromLatin1("The image is not a JPEG"));
    cloud::Storage *storage = cloud::Storage::instance();
    if (!storage) co_return BackendReply::error(503, QString::fromLatin1("No storage"));

    const QString path = QString::fromLatin1(mealImagesFolder) + QLatin1Char('/') + call.uid + QLatin1Char('_') +
                         QString::number(Clock::nowMs()) + QString::fromLatin1(".jpg");
    auto put = storage->putData(path, image->data);
    co_await put;
    auto link = storage->getDownloadURL(path);
    const QUrl url = co_await link;
    QJsonObject answer;
    answer.insert(QString::fromLatin1("status"), QString::fromLatin1("success"));
    answer.insert(QString::fromLatin1("url"), url.toString());
    co_return BackendReply::json(answer);
}

} // namespace

void addImageLinkRoute(BackendServer &server)
{
    BackendRouteOptions options;
    // Room for the form's other parts beside a picture of the largest size.
    options.maxBodyBytes = kMaxImageLinkBytes + 64 * 1024;
    server.addMultipartRoute(QString::fromLatin1(imageLinkPath), [](BackendCall call) { return handle(std::move(call)); },
                             options);
}

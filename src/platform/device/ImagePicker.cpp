#include "device/ImagePicker.h"

#include "facility/Navigator.h"

#include <QUrl>

namespace {
std::optional<QString> g_fixture;
}

QCoro::Task<std::optional<QString>> ImagePicker::pickImage()
{
    if (g_fixture) co_return g_fixture->isEmpty() ? std::nullopt : std::optional<QString>(*g_fixture);
    auto dialog = Navigator::instance()->openForResult(Navigator::Dialog, QString::fromLatin1(route));
    const QVariant chosen = co_await dialog;
    const QUrl url = chosen.toUrl();
    const QString path = url.isLocalFile() ? url.toLocalFile() : chosen.toString();
    if (path.isEmpty()) co_return std::nullopt;
    co_return path;
}

void ImagePicker::setFixturePath(const QString &path) { g_fixture = path; }

void ImagePicker::resetForTests() { g_fixture.reset(); }

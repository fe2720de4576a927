#pragma once

// The gallery: the app's own picture page (the navigator's route
// "image-picker", which the app provides), closed with the chosen file's URL.
// Tests set a fixture path that is answered at once instead.
//
// Given a JPEG quality, as the platform picker does, the answer is a JPEG copy
// of the picture at that quality in the temporary folder (EXIF orientation
// applied), made off the event loop: the user's own file is never touched.

#include <QString>
#include <QCoroTask>

#include <optional>

class ImagePicker {
public:
    static constexpr const char *route = "image-picker";

    // The chosen picture's local path; nothing when the user cancelled.
    // A picture that cannot be read as an image throws std::runtime_error.
    static QCoro::Task<std::optional<QString>> pickImage(std::optional<int> imageQuality = std::nullopt);

    // The JPEG copy of `path` in `folder` ("picked_<ms>.jpg"), off the event
    // loop; throws std::runtime_error when it cannot be made.
    static QCoro::Task<QString> jpegCopy(QString path, int quality, QString folder);

    // Tests: the path pickImage answers with (empty: cancelled); resetForTests
    // brings the page back.
    static void setFixturePath(const QString &path);
    static void resetForTests();

private:
    static QCoro::Task<std::optional<QString>> pickOriginal();
};

#pragma once

// The gallery: a file dialog for one picture (the navigator's route
// "image-picker", which the app provides). Tests set a fixture path that is
// answered at once instead.

#include <QString>
#include <QCoroTask>

#include <optional>

class ImagePicker {
public:
    static constexpr const char *route = "image-picker";

    // The chosen picture's local path; nothing when the user cancelled.
    static QCoro::Task<std::optional<QString>> pickImage();

    // Tests: the path pickImage answers with (empty: cancelled); resetForTests
    // brings the dialog back.
    static void setFixturePath(const QString &path);
    static void resetForTests();
};

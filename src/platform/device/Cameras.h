#pragma once

#include <QStringList>

// The device's cameras. Throws std::runtime_error when the list cannot be read.
class Cameras {
public:
    static QStringList available();
};

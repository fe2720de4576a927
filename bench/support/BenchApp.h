#pragma once

// The app started on a prepared data folder in a phone-sized window, as the
// in-app benchmark programs drive it.

#include "AppRuntime.h"
#include "facility/DataDir.h"

#include <QQuickWindow>

#include <cstdio>
#include <memory>

// Null, after printing why, when the folder is in use or the app cannot start.
inline std::unique_ptr<AppRuntime> startBenchApp(const char *dataDir)
{
    DataDir::set(QString::fromLocal8Bit(dataDir));
    QString error;
    if (!DataDir::lock(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    auto runtime = std::make_unique<AppRuntime>(AppRuntime::Options{DataDir::path(), false});
    if (!runtime->start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return nullptr;
    }
    runtime->mainWindow()->resize(390, 844);
    runtime->mainWindow()->show();
    return runtime;
}

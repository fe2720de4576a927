#pragma once

// The app started on a prepared data folder in a phone-sized window, as the
// in-app benchmark programs drive it.

#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "controllers/UserController.h"
#include "facility/DataDir.h"
#include "facility/Registry.h"

#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <functional>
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

// Runs `then` once the window has drawn the signed-in app with its profile
// (and whatever else `held` waits for), after printing "app-ready" for the
// driver that spawned this program.
inline void whenAppReady(AppRuntime *runtime, std::function<void()> then, std::function<bool()> held = {})
{
    QQuickWindow *window = runtime->mainWindow();
    auto ready = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [=] {
        if (*ready) return;
        auto *user = Registry::find<UserController>();
        if (runtime->state()->gate() != NelvoAppState::Main || !user || !user->hasProfile() || (held && !held())) {
            QTimer::singleShot(20, window, [window] { window->update(); }); // look again soon
            return;
        }
        *ready = true;
        std::printf("app-ready\n");
        std::fflush(stdout);
        then();
    });
}

#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <exception>
#include <functional>

// What a sheet or screen does around one write the user asked for: it is busy
// while the write runs; a failure is printed after `logPrefix` (nothing when
// empty) and told through `failed`, and the page stays as it was; a success
// clears busy and runs `done` (close the page, say so). Once the owner is gone
// only the failure is still told.
struct BusyAction {
    QString logPrefix;
    std::function<void(const std::exception &)> failed;
    std::function<void()> done;
};

// Answers whether the write went through. The caller ignores a second tap
// while busy; `work` starts after busy is set.
QCoro::Task<bool> runBusy(QObject *owner, std::function<void(bool)> setBusy,
                          std::function<QCoro::Task<void>()> work, BusyAction then);

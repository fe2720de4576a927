#pragma once

// What every app test stands on: a new temporary data folder made the
// process's, with the device stores, the registry, the navigator, the toasts
// and the photo cache started afresh.

#include <QCoroTask>
#include <QTemporaryDir>
#include <QVariant>

#include <memory>

std::unique_ptr<QTemporaryDir> freshTestGround();
// Forgets the registry's and the navigator's objects.
void clearTestGround();

// True when the task fails (QCoro::waitFor does not come back from a throwing task).
bool fails(QCoro::Task<void> task);
// The same for a task with a result, which is dropped.
template<typename T>
bool fails(QCoro::Task<T> task)
{
    return fails([](QCoro::Task<T> t) -> QCoro::Task<void> { co_await t; }(std::move(task)));
}

// Runs the calls queued so far: a marker posted now runs after them.
void runQueuedCalls();

// A field of the toast on screen (an AppToast role); empty when none shows.
QVariant shownToast(int role);

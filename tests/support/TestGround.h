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

// A field of the toast on screen (an AppToast role); empty when none shows.
QVariant shownToast(int role);

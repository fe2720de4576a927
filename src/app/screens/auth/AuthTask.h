#pragma once

#include <QCoroTask>

// Starts an account operation without waiting for it. An error it passes on
// ends at the app's crash reporting, as an uncaught error would.
void startAuthTask(QCoro::Task<void> task);

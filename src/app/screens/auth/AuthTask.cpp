#include "screens/auth/AuthTask.h"

#include "device/CrashReporter.h"

#include <QDebug>

namespace {
QCoro::Task<void> runReported(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qInfo().noquote() << QStringLiteral("Uncaught error: ") + QString::fromUtf8(e.what());
        CrashReporter::recordError(QString::fromUtf8(e.what()));
    }
}
} // namespace

void startAuthTask(QCoro::Task<void> task) { runReported(std::move(task)); }

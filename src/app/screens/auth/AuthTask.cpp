/*
 * Wraps an auth task so that a std::exception escaping it is logged under the auth category and
 * recorded with the crash reporter.
 */
#include "screens/auth/AuthTask.h"

#include "device/CrashReporter.h"
#include "facility/LogCategories.h"
#include "utils/ErrorText.h"

#include <QDebug>

namespace {
// Only std::exception is caught; its text goes to both the log and the crash report.
QCoro::Task<void> runReported(QCoro::Task<void> task)
{
    try {
        co_await std::move(task);
    } catch (const std::exception &e) {
        qCWarning(lcAuth).noquote() << QStringLiteral("Uncaught error: ") + errorText(e);
        CrashReporter::recordError(errorText(e));
    }
}
} // namespace

void startAuthTask(QCoro::Task<void> task) { runReported(std::move(task)); }

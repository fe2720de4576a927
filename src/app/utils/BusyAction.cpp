/*
 * Wraps one coroutine write with busy state, a log line and callbacks. The QPointer tells, after
 * the await, whether the owner was destroyed meanwhile.
 */
#include "utils/BusyAction.h"

#include "facility/LogCategories.h"
#include "utils/ErrorText.h"

#include <QPointer>

QCoro::Task<bool> runBusy(QObject *owner, std::function<void(bool)> setBusy,
                          std::function<QCoro::Task<void>()> work, BusyAction then)
{
    QPointer<QObject> self(owner);
    setBusy(true);
    try {
        auto running = work();
        co_await running;
    } catch (const std::exception &e) {
        if (!then.logPrefix.isEmpty()) qCWarning(lcUi).noquote() << then.logPrefix + errorText(e);
        if (then.failed) then.failed(e);
        if (self) setBusy(false);
        co_return false;
    }
    // Without an owner the write still counts as done, but busy and done are skipped.
    if (!self) co_return true;
    setBusy(false);
    if (then.done) then.done();
    co_return true;
}

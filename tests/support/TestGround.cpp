/*
 * Gives each app test a new footing: freshTestGround points the data folder at a new temporary
 * directory, resets the process-wide stores and services, then clears the registry and navigator.
 * The helpers turn a throwing coroutine into a yes-or-no answer, drain queued calls, and read the
 * toast on screen.
 */
#include "support/TestGround.h"

#include "device/UrlOpener.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "coordinators/FriendFoodWidget.h"
#include "coordinators/WidgetSync.h"
#include "store/KeyValueStore.h"
#include "services/AppToast.h"
#include "services/MealImageCache.h"

#include <QtTest>

std::unique_ptr<QTemporaryDir> freshTestGround()
{
    // The caller must keep the returned folder alive while the test uses the data folder.
    auto dir = std::make_unique<QTemporaryDir>();
    DataDir::set(dir->path());
    LightStore::resetForTests();
    PreferencesStore::resetForTests();
    AppToast::resetForTests();
    MealImageCache::resetForTests();
    UrlOpener::resetForTests();
    WidgetSync::resetForTests();
    FriendFoodWidget::resetForTests();
    clearTestGround();
    return dir;
}

void clearTestGround()
{
    Registry::resetForTests();
    Navigator::resetForTests();
}

namespace {
QCoro::Task<bool> failsTask(QCoro::Task<void> task)
{
    bool failed = false;
    try {
        co_await task;
    } catch (const std::exception &) {
        failed = true;
    }
    co_return failed;
}
} // namespace

bool fails(QCoro::Task<void> task) { return QCoro::waitFor(failsTask(std::move(task))); }

void runQueuedCalls()
{
    bool ran = false;
    QObject marker;
    // Queued behind every call already posted; QTRY_VERIFY spins the event loop until it has run,
    // or fails on timeout.
    QMetaObject::invokeMethod(&marker, [&] { ran = true; }, Qt::QueuedConnection);
    QTRY_VERIFY(ran);
}

QVariant shownToast(int role)
{
    AppToast *t = AppToast::instance();
    // Walks back from the last row to the row whose id matches currentId.
    for (int row = t->rowCount() - 1; row >= 0; --row) {
        const QModelIndex i = t->index(row);
        if (t->data(i, AppToast::IdRole).toInt() == t->currentId()) return t->data(i, role);
    }
    return {};
}

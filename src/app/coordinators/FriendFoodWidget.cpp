/*
 * Shows a friend's newest meal photo in the home-screen widget. bind() connects a debounced
 * FeedWatch to the meal and friend signals, and each trigger runs _stage(). _stage() picks the
 * first friend meal that has a picture and downloads it with a time and size bound. It re-encodes
 * the picture to a small JPEG on a worker thread and writes it into the app-group store, together
 * with the friend's name, the meal label and the meal time, then asks the widget to reload. All of
 * this shares one process-wide State.
 */
#include "coordinators/FriendFoodWidget.h"

#include "controllers/MealsController.h"
#include "controllers/FriendsController.h"
#include "facility/LogCategories.h"
#include "http/Http.h"
#include "coordinators/WidgetSync.h"
#include "store/AppGroupStore.h"
#include "store/WidgetReload.h"
#include "utils/Bounded.h"
#include "utils/ErrorText.h"
#include "utils/FeedWatch.h"
#include "utils/MealImageLocator.h"
#include "services/StorageImage.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QPainter>
#include <QtConcurrent>

#include <cmath>
#include <memory>
#include <stdexcept>

namespace {
const QString kImage = QStringLiteral("friendFoodImage");
const QString kName = QStringLiteral("friendName");
const QString kMeal = QStringLiteral("friendMeal");
const QString kTime = QStringLiteral("friendTimeMs");

// One State for the whole process. The controllers are held as QPointer, so a destroyed controller
// reads as null instead of dangling.
struct State {
    FeedWatch watch;
    QPointer<MealsController> meals;
    QPointer<FriendsController> friends;
    // The meal whose picture is in the store now. It is set only after a successful write, so a
    // failed run is tried again on the next change.
    std::optional<QString> lastStagedId;
    int loadTimeoutMs = 20000;
    int staging = 0; // runs in flight
};
State &state()
{
    static State s;
    return s;
}

QString labelOf(const MealModel &meal)
{
    // Example: emoji "🍕" and name "Pizza" give "🍕 Pizza". With no emoji the label is the name
    // alone.
    const QString emoji = meal.emoji.value_or(QString());
    return emoji.isEmpty() ? meal.name : emoji + QLatin1Char(' ') + meal.name;
}

// Each failure throws, and _stage() catches and logs it. The widget is reloaded only after the
// values were stored.
void writeAndReload(const QVariantMap &values)
{
    const QString folder = WidgetSync::storeFolder();
    if (folder.isEmpty()) throw std::runtime_error("The app group is not set");
    if (!AppGroupStore(folder).set(values)) throw std::runtime_error("The app-group store could not be written");
    if (!WidgetReload::reload(folder, QString::fromLatin1(WidgetReload::kFriendFood)))
        throw std::runtime_error("The widget could not be reloaded");
}

QCoro::Task<std::optional<QByteArray>> download(QString reference)
{
    // An external URL is fetched over HTTP. The bounds go into the request itself, so a slow or
    // oversized body ends the request.
    if (MealImageLocator::kindOf(reference) == MealImageKind::externalUrl) {
        http::Options options;
        options.timeoutMs = state().loadTimeoutMs;
        options.maxBodyBytes = FriendFoodWidget::kMaxDownloadBytes;
        auto request = http::get(QUrl(reference), options);
        const http::Response response = co_await request;
        // Any status other than 200 counts as no picture. Nothing is thrown.
        if (response.status != 200) co_return std::nullopt;
        co_return response.body;
    }
    const std::optional<StorageRef> ref = MealImageLocator::refFor(reference);
    if (!ref) co_return std::nullopt;
    auto loading = within(FirebaseStorageImage(*ref, FriendFoodWidget::kMaxDownloadBytes).loadBytes(),
                          state().loadTimeoutMs);
    const std::optional<QByteArray> bytes = co_await loading;
    // within() gives an empty result when the time runs out. This throw reaches _loadBytes, which
    // turns it into nullopt.
    if (!bytes) throw std::runtime_error("The picture did not arrive in time");
    // A copy from the photo cache has not been measured yet.
    if (bytes->size() > FriendFoodWidget::kMaxDownloadBytes) throw std::runtime_error("The picture is too large");
    co_return bytes;
}
} // namespace

void FriendFoodWidget::bind(MealsController *meals, FriendsController *friends)
{
    State &s = state();
    // A null meals controller leaves everything as it was. A null friends controller is allowed
    // and only leaves the friend name empty.
    if (!meals) return;
    // A second start in the same process reads its own controllers.
    s.meals = meals;
    s.friends = friends;
    // The watch is bound once per process. Later calls only switch which controllers _stage()
    // reads.
    if (s.watch.isBound()) return;
    s.watch.bind(kDebounceMs, [] { _stage(); });
    s.watch.watch(meals, &MealsController::friendsMealsChanged);
    if (friends) s.watch.watch(friends, &FriendsController::friendsDataChanged);
    // Schedules a first run so the widget is filled without waiting for a change signal.
    _schedule();
}

bool FriendFoodWidget::isBound() { return state().watch.isBound(); }

// Idle means no debounced run is waiting and no _stage() is still between its start and its end.
bool FriendFoodWidget::isIdle() { return !state().watch.isPending() && state().staging == 0; }

void FriendFoodWidget::_schedule() { state().watch.schedule(); }

QCoro::Task<std::optional<QByteArray>> FriendFoodWidget::_loadBytes(QString reference)
{
    // Download errors are logged here and become nullopt, so _stage() only sees a picture or
    // nothing.
    try {
        auto loading = download(reference);
        co_return co_await loading;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("FriendFoodWidget.loadBytes error: ") + errorText(e);
        co_return std::nullopt;
    }
}

QByteArray FriendFoodWidget::reencode(const QByteArray &bytes)
{
    QBuffer in;
    in.setData(bytes);
    QImageReader reader(&in);
    reader.setAutoTransform(true); // the orientation the camera recorded
    const QImage image = reader.read();
    if (image.isNull()) return {};
    // Down to the size at which the shorter side is kMinSide; never up.
    const double scale = std::max(double(kMinSide) / image.width(), double(kMinSide) / image.height());
    QSize size = image.size();
    if (scale < 1.0) size = QSize(int(std::lround(image.width() * scale)), int(std::lround(image.height() * scale)));
    // Painted afresh: no text or other metadata of the original goes along,
    // and a transparent picture gets a white ground.
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(QPoint(0, 0), size), image);
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(kJpegQuality);
    if (!writer.write(out)) return {};
    return buffer.data();
}

QCoro::Task<void> FriendFoodWidget::_stage()
{
    State &s = state();
    ++s.staging;
    // The destructor runs on every way out of the coroutine, including early returns and
    // exceptions, so the count that isIdle() reads never stays raised.
    struct Ended {
        int &staging;
        ~Ended() { --staging; }
    } ended{s.staging};
    // A local QPointer to the controller, because s.meals can be replaced by another bind() while
    // this run waits.
    QPointer<MealsController> meals = s.meals;
    if (!meals) co_return;
    try {
        std::optional<MealModel> chosen;
        // The first meal in the controller's sorted order whose imageUrl names any picture kind
        // wins.
        for (const MealModel &meal : meals->getAllFriendsMealsSorted()) {
            if (MealImageLocator::kindOf(meal.imageUrl) != MealImageKind::none) {
                chosen = meal;
                break;
            }
        }
        if (!chosen) {
            // Also a picture an earlier run or another account left behind.
            const QString folder = WidgetSync::storeFolder();
            const bool stored = !folder.isEmpty() && !AppGroupStore(folder).text(kImage).value_or(QString()).isEmpty();
            // When nothing was staged and the store holds no picture, there is nothing to clear,
            // and neither the write nor the reload happens.
            if (!s.lastStagedId && !stored) co_return;
            writeAndReload({{kImage, QString()}, {kName, QString()}, {kMeal, QString()}});
            s.lastStagedId.reset();
            co_return;
        }
        // The same meal as last time is not downloaded or written again.
        if (s.lastStagedId == chosen->id) co_return;
        auto loading = _loadBytes(*chosen->imageUrl);
        const std::optional<QByteArray> bytes = co_await loading;
        if (!bytes || bytes->isEmpty()) co_return;
        // The bytes are captured by value, so decoding and scaling run off the UI thread without
        // touching shared data.
        QFuture<QByteArray> encoding = QtConcurrent::run([data = *bytes] { return reencode(data); });
        const QByteArray jpeg = co_await encoding;
        if (jpeg.isEmpty()) throw std::runtime_error("The picture could not be re-encoded");
        QString friendName;
        // s.friends is read after the awaits, so it may have become null in the meantime. The name
        // then stays empty.
        if (const FriendsController *friends = s.friends) {
            const auto it = friends->friendsData().constFind(chosen->userId);
            if (it != friends->friendsData().cend()) friendName = it->name;
        }
        writeAndReload({{kImage, QString::fromLatin1(jpeg.toBase64())},
                        {kName, friendName},
                        {kMeal, labelOf(*chosen)},
                        {kTime, QVariant(qint64(chosen->timestamp.toMSecsSinceEpoch()))}});
        s.lastStagedId = chosen->id;
    } catch (const std::exception &e) {
        qCWarning(lcSync).noquote() << QStringLiteral("FriendFoodWidget.stage error: ") + errorText(e);
    }
}

void FriendFoodWidget::setLoadTimeoutMs(int ms) { state().loadTimeoutMs = ms; }

// Puts State back to the values it starts with, so tests begin from an unbound watch and the
// default timeout.
void FriendFoodWidget::resetForTests()
{
    State &s = state();
    s.watch.reset();
    s.meals.clear();
    s.friends.clear();
    s.lastStagedId.reset();
    s.loadTimeoutMs = 20000;
}

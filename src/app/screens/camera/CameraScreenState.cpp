/*
 * Two roads, the shutter (_takePicture) and the gallery (_pickImageFromGallery), each set the busy
 * flag and collect their temporary files in a RoadFiles that deletes them when the coroutine ends.
 * Both then run preparePhoto (preview, JPEG normalisation, notes), upload the JPEG, and hand the
 * storage path to startAnalysis, which reports its own outcome. Any other failure is caught in the
 * road and goes to failRoad. The static steps reach the screen only through a QPointer, so work
 * that continues after the screen closed never touches a destroyed object. takePicture needs
 * start() to have created and activated the camera; the gallery road does not.
 */
#include "screens/camera/CameraScreenState.h"

#include "cloud/Storage.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "device/CameraDevice.h"
#include "device/ImagePicker.h"
#include "device/JpegEncoder.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/DataDir.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "http/RoutePaths.h"
#include "services/BackendClient.h"
#include "coordinators/MealRetryService.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/MealImageLocator.h"
#include "utils/Session.h"
#include "services/AppToast.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>

namespace {

QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

ToastOptions errorToast(int durationMs)
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgb(AppToast::kErrorColor);
    o.colorText = Qt::white;
    o.durationMs = durationMs;
    return o;
}

// Names come from the millisecond clock, as "capture_<ms>.jpg". The throw on a missing folder is
// caught by the caller's handler.
QString tempFile(const QString &prefix)
{
    const QString dir = DataDir::tempPath();
    if (dir.isEmpty()) throw std::runtime_error("No temporary folder");
    return QDir(dir).filePath(prefix + QString::number(Clock::nowMs()) + QStringLiteral(".jpg"));
}

} // namespace

// The files a road made; deleted when it ends, whatever the outcome.
struct CameraScreenState::RoadFiles {
    QStringList paths;
    void add(const QString &path)
    {
        // Duplicates are skipped, so a path added twice (for example a capture returned under the
        // raw path) is removed once.
        if (!path.isEmpty() && !paths.contains(path)) paths << path;
    }
    ~RoadFiles()
    {
        // This runs when the road's coroutine frame ends, whether by success, an early co_return
        // or a caught failure, so the uploaded JPEG is removed too.
        for (const QString &p : paths) QFile::remove(p);
    }
};

CameraScreenState::CameraScreenState(QObject *parent) : QObject(parent) {}

CameraScreenState::~CameraScreenState() = default;

void CameraScreenState::setMealType(const QString &mealType)
{
    if (mealType == m_mealType) return;
    m_mealType = mealType;
    emit mealTypeChanged();
}

void CameraScreenState::setRouteId(int routeId)
{
    if (routeId == m_routeId) return;
    m_routeId = routeId;
    emit routeIdChanged();
}

QUrl CameraScreenState::capturedImageUrl() const
{
    return m_capturedImagePath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_capturedImagePath);
}

QObject *CameraScreenState::cameraObject() const { return m_camera; }

bool CameraScreenState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

// This emits even when the value does not change.
void CameraScreenState::setUploading(bool uploading)
{
    m_isUploading = uploading;
    emit stateChanged();
}

void CameraScreenState::setPreview(const QString &path)
{
    m_capturedImagePath = path;
    m_showPreview = true;
    emit stateChanged();
}

void CameraScreenState::endBusy()
{
    m_isUploading = false;
    m_showPreview = false;
    emit stateChanged();
}

void CameraScreenState::start()
{
    if (m_camera) return;
    m_camera = new CameraDevice(this);
    emit stateChanged();
    // QML reads the translation key; the raw error goes only to the log.
    const auto failed = [this](const QString &key, const QString &error) {
        qCWarning(lcCamera).noquote() << QStringLiteral("خطأ في تهيئة الكاميرا: ") + error;
        m_cameraError = key;
        emit stateChanged();
    };
    // With no camera, isInitializing stays true, so takePicture never runs; the gallery road
    // checks only isUploading and still works.
    if (!m_camera->isAvailable()) {
        failed(QStringLiteral("camera.mealNoCamerasFound"), QStringLiteral("No cameras found"));
        return;
    }
    // Only the first activation ends initialization; later active changes are ignored.
    connect(m_camera, &CameraDevice::activeChanged, this, [this] {
        if (!m_camera->isActive() || !m_isInitializing) return;
        m_isInitializing = false;
        emit stateChanged();
    });
    // Errors after initialization ended are not reported.
    connect(m_camera, &CameraDevice::errorOccurred, this, [failed, this](const QString &message) {
        if (m_isInitializing) failed(QStringLiteral("camera.mealCameraStartError"), message);
    });
    m_camera->start();
}

void CameraScreenState::takePicture()
{
    if (m_isInitializing || m_isUploading || !m_camera || !m_camera->isActive()) return;
    _takePicture();
}

void CameraScreenState::pickImageFromGallery()
{
    if (m_isUploading) return;
    _pickImageFromGallery();
}

void CameraScreenState::showHelp() { Navigator::instance()->showSheet(QString::fromLatin1(helpSource)); }

QCoro::Task<std::optional<QString>> CameraScreenState::_showNotesDialog()
{
    auto sheet = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(notesSource));
    const QVariant answer = co_await sheet;
    // Any non-string answer, such as a dismissed sheet, gives nullopt; an empty string still
    // counts as a note.
    if (answer.metaType().id() != QMetaType::QString) co_return std::nullopt;
    co_return answer.toString();
}

QCoro::Task<std::optional<CameraScreenState::PreparedPhoto>>
CameraScreenState::preparePhoto(QPointer<CameraScreenState> self, QString image, RoadFiles *files, QString noImageText)
{
    if (self && self->mounted()) self->setPreview(image);
    auto converting = convertToJpg(image);
    const std::optional<QString> jpeg = co_await converting;
    if (!jpeg) throw ShownError(noImageText);
    files->add(*jpeg);
    auto asking = _showNotesDialog();
    const std::optional<QString> notes = co_await asking;
    // Notes dismissed while the screen is open continue with empty notes; dismissed after it
    // closed, the road stops. Notes entered just before it closed still continue.
    if (!notes && (!self || !self->mounted())) co_return std::nullopt;
    co_return PreparedPhoto{*jpeg, notes.value_or(QString())};
}

void CameraScreenState::failRoad(QPointer<CameraScreenState> self, const QString &logged, const QString &shown)
{
    qCWarning(lcCamera).noquote() << logged;
    // The log line is always written; the toast is shown only while the screen is open.
    if (!self || !self->mounted()) return;
    self->endBusy();
    AppToast::show(text("common.error"), shown, errorToast(2000));
}

QCoro::Task<void> CameraScreenState::_takePicture()
{
    QPointer<CameraScreenState> self(this);
    // The meal type is copied before the first await, so changing the property later does not
    // affect this road.
    const QString mealType = m_mealType;
    RoadFiles files;
    setUploading(true);
    QString failure;
    try {
        const QString raw = tempFile(QStringLiteral("capture_"));
        files.add(raw);
        auto capture = m_camera->captureStill(raw);
        const QString captured = co_await capture;
        files.add(captured);
        auto preparing = preparePhoto(self, captured, &files, text("camera.imageProcessingFailed"));
        const std::optional<PreparedPhoto> photo = co_await preparing;
        if (!photo) co_return;
        QString storagePath;
        // A failed primary upload does not end the road: its message goes to the fallback upload
        // as originalError. A throw from the fallback reaches the outer handlers.
        try {
            auto upload = uploadToStorage(photo->jpeg);
            storagePath = co_await upload;
        } catch (const std::exception &e) {
            failure = errorText(e);
        }
        if (!failure.isEmpty()) {
            qCWarning(lcCamera).noquote() << QStringLiteral("Primary upload failed, attempting fallback: ") + failure;
            auto fallback = uploadFallback(photo->jpeg, failure);
            storagePath = co_await fallback;
            failure.clear();
        }
        // startAnalysis shows its own failures, so its bool is not used here.
        auto analysis = startAnalysis(self, mealType, storagePath, photo->notes);
        co_await analysis;
        co_return;
    } catch (const ShownError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    // Only the catch blocks reach this point; every successful or stopped path returns earlier.
    failRoad(self, failure, failure);
}

QCoro::Task<void> CameraScreenState::_pickImageFromGallery()
{
    QPointer<CameraScreenState> self(this);
    const QString mealType = m_mealType;
    RoadFiles files;
    setUploading(true);
    QString failure;
    try {
        auto picking = ImagePicker::pickImage(85);
        const std::optional<QString> picked = co_await picking;
        // A cancelled pick only clears the busy flag, with no toast.
        if (!picked) {
            if (self && mounted()) setUploading(false);
            co_return;
        }
        // The picker hands back its own copy: ours to delete.
        files.add(*picked);
        auto preparing = preparePhoto(self, *picked, &files, QStringLiteral("No image after normalisation"));
        const std::optional<PreparedPhoto> photo = co_await preparing;
        if (!photo) co_return;
        auto upload = uploadToStorage(photo->jpeg);
        const QString storagePath = co_await upload;
        auto analysis = startAnalysis(self, mealType, storagePath, photo->notes);
        co_await analysis;
        co_return;
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // The real error is logged, but the user sees a fixed message.
    failRoad(self, failure, text("camera.errorPickingImage"));
}

QCoro::Task<QString> CameraScreenState::uploadToStorage(QString file)
{
    cloud::Storage *storage = cloud::Storage::instance();
    if (!storage) throw std::runtime_error("Storage is not available");
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) throw std::runtime_error("Not signed in");
    // The upload time names the object, not the capture time.
    const QString path = QString::fromLatin1(mealImagesFolder) + QLatin1Char('/') + uid + QLatin1Char('_') +
                         QString::number(Clock::nowMs()) + QStringLiteral(".jpg");
    auto put = storage->putFile(path, file);
    co_await put;
    co_return path;
}

QCoro::Task<QString> CameraScreenState::uploadFallback(QString file, QString originalError)
{
    auto tokenRead = Session::idToken();
    const QString token = co_await tokenRead;
    if (token.isEmpty()) throw ShownError(QStringLiteral("Authentication token not available"));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) throw std::runtime_error(in.errorString().toStdString());
    auto sending = BackendClient::uploadImage(QFileInfo(file).fileName(), in.readAll(), originalError,
                                              {Session::currentUid(), token, MealRetryService::currentLanguageCode()});
    co_return co_await sending;
}

QCoro::Task<bool> CameraScreenState::_startMealAnalysis(QString storagePath, QString notes)
{
    // Unlike the roads, this passes the current m_mealType and uses this object directly as self.
    auto starting = startAnalysis(this, m_mealType, storagePath, notes);
    co_return co_await starting;
}

QCoro::Task<bool> CameraScreenState::startAnalysis(QPointer<CameraScreenState> self, QString mealType,
                                                   QString storagePath, QString notes)
{
    // The controllers are captured before the first await. If the screen is already gone they are
    // null, and the request goes out with an empty user id and an empty date.
    const QPointer<UserController> user = self ? self->m_user : nullptr;
    const QPointer<MealsController> meals = self ? self->m_meals : nullptr;
    QString failure;
    // The service may hold the photo once it got the request: only a refusal
    // (or no request at all) lets it go.
    bool photoUnused = false;
    try {
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (token.isEmpty()) {
            photoUnused = true;
            throw ShownError(text("camera.authVerificationFailed"));
        }
        const QString userId = user && user->userModel() ? user->userModel()->userId : QString();
        auto request = BackendClient::analysePhoto(storagePath, notes, mealType, meals ? meals->selectedDate() : QString(),
                                                   {userId, token, MealRetryService::currentLanguageCode()});
        const QString mealId = co_await request;
        qCInfo(lcCamera).noquote() << QStringLiteral("Meal analysis started: ") + mealId;
    } catch (const BackendClient::Failure &e) {
        // An answer other than 200 is a refusal: the service let the photo go.
        photoUnused = e.status() != 0 && e.status() != 200;
        failure = e.message();
    } catch (const ShownError &e) {
        failure = e.message();
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }

    // Success returns true even after the screen closed; only the UI steps need it to be open.
    if (failure.isEmpty()) {
        if (self && self->mounted()) {
            self->endBusy();
            const int routeId = self->m_routeId;
            // After the next frame, when the screen still shows.
            QTimer::singleShot(0, self, [routeId] {
                if (Navigator::instance()->contains(routeId)) Navigator::instance()->close(routeId, true);
            });
        }
        co_return true;
    }

    // The stored photo is deleted only when the service refused it and an upload happened. A path
    // with no ref skips the deletion, and a deletion failure is only logged.
    if (photoUnused && !storagePath.isEmpty()) {
        const std::optional<StorageRef> ref = MealImageLocator::refFor(storagePath);
        cloud::Storage *storage = cloud::Storage::instance();
        if (ref && storage) {
            try {
                auto removing = storage->remove(ref->fullPath);
                co_await removing;
            } catch (const std::exception &e) {
                qCWarning(lcCamera).noquote() << QStringLiteral("Error deleting image: ") + errorText(e);
            }
        }
    }
    if (self && self->mounted()) {
        self->endBusy();
        ToastOptions o = errorToast(3000);
        o.margin = QMargins(16, 16, 16, 16);
        AppToast::show(text("common.error"), failure, o);
    }
    co_return false;
}

bool CameraScreenState::isUsableJpeg(const QString &path)
{
    QFile f(path);
    // A file under 100 bytes is rejected, as is one that does not start with the JPEG
    // start-of-image marker FF D8.
    if (!f.open(QIODevice::ReadOnly) || f.size() < 100) return false;
    return f.read(2) == QByteArray("\xFF\xD8", 2);
}

QCoro::Task<std::optional<QString>> CameraScreenState::compressImage(QString file, QString target)
{
    std::optional<QString> out;
    try {
        auto encoding = JpegEncoder::compress(QFileInfo(file).absoluteFilePath(), target, JpegOptions{85, 1080, 1080});
        out = co_await encoding;
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << QStringLiteral("Error in compressImage: ") + errorText(e);
        co_return std::nullopt;
    }
    // Output that fails isUsableJpeg counts as no output.
    if (!out || !isUsableJpeg(*out)) co_return std::nullopt;
    co_return out;
}

QCoro::Task<std::optional<QString>> CameraScreenState::convertToJpg(QString file)
{
    try {
        const QFileInfo info(file);
        if (!info.exists()) throw std::runtime_error("Image file does not exist");
        const QString extension = QLatin1Char('.') + info.suffix().toLower();
        // tempFile runs before the keep check, so a missing temporary folder sends even a keepable
        // file to the fallback, where tempFile throws again and the result is nullopt.
        const QString target = tempFile(QStringLiteral("img_"));
        const qint64 size = info.size();
        // After lowercasing, a .jpg or .jpeg strictly between 51200 and 2097152 bytes is kept as
        // is. A 1.5 MB ".JPG" is kept; a 40 KB JPEG, a 3 MB JPEG or any PNG is re-encoded.
        if ((extension == QLatin1String(".jpg") || extension == QLatin1String(".jpeg")) && size > kKeepAboveBytes &&
            size < kKeepBelowBytes)
            co_return file;
        auto compressing = compressImage(file, target);
        // compressImage reports failure as nullopt rather than throwing, so that nullopt is
        // returned without trying the fallback. Only throws in this block, such as a missing file
        // or folder, reach it.
        co_return co_await compressing;
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << QStringLiteral("Error in convertToJpg: ") + errorText(e);
    }
    try {
        const QString target = tempFile(QStringLiteral("fallback_"));
        auto encoding = JpegEncoder::compress(QFileInfo(file).absoluteFilePath(), target, JpegOptions{80, 1920, 1080});
        // Unlike compressImage, this output is not checked with isUsableJpeg.
        const QString out = co_await encoding;
        co_return out;
    } catch (const std::exception &e) {
        qCWarning(lcCamera).noquote() << QStringLiteral("Fallback compression failed: ") + errorText(e);
    }
    co_return std::nullopt;
}

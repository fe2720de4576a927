/*
 * Runs the submission page. It uploads both photos to cloud storage, sends their links with an ID
 * token to the extraction service, and routes on the reply. While it waits, one timer rotates a
 * status message and another moves progress toward 0.95. end() stops both timers and fixes the
 * outcome in m_ending and m_statusMessage. A clear food product opens the review page, a not-food
 * or unclear verdict ends the page and opens a verdict dialog, and a failure ends it with a
 * translated message and a toast.
 */
#include "screens/camera/ProductSubmissionState.h"

#include "cloud/Storage.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "facility/NextSignal.h"
#include "coordinators/ProductFlow.h"
#include "services/BackendClient.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "utils/Within.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QFileInfo>
#include <QPointer>
#include <QQmlEngine>
#include <QTimer>

namespace {
// Not tr(): inside a QObject that name is Qt's own.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }
} // namespace

// Seven message keys, translated when shown; the rotation wraps back to the first after the last.
const QStringList ProductSubmissionState::_loadingMessages{
    QStringLiteral("camera.loadingUploadingPhotos"),   QStringLiteral("camera.loadingAnalyzingProduct"),
    QStringLiteral("camera.loadingExtractingInfo"),    QStringLiteral("camera.loadingVerifyingPhotos"),
    QStringLiteral("camera.loadingCalculatingNutrition"), QStringLiteral("camera.loadingPreparingData"),
    QStringLiteral("camera.loadingAlmostDone")};

ProductSubmissionState::ProductSubmissionState(QObject *parent) : QObject(parent)
{
    // Set at construction, so the page shows a message even before start().
    m_statusMessage = AppTranslations::tr(_loadingMessages.first());
    m_messageTimer.setInterval(kMessageMs);
    connect(&m_messageTimer, &LoopTimer::timeout, this, [this] {
        m_messageIndex = (m_messageIndex + 1) % int(_loadingMessages.size());
        m_statusMessage = AppTranslations::tr(_loadingMessages.at(m_messageIndex));
        emit stateChanged();
    });
    m_progressTimer.setInterval(kProgressMs);
    connect(&m_progressTimer, &LoopTimer::timeout, this, [this] {
        // Each tick closes 1% of the remaining gap: 0, then 0.01, then 0.0199, and so on. Reaching
        // 0.95 takes about 298 ticks, after which the timer leaves progress unchanged.
        if (m_progress >= 0.95) return;
        m_progress += (1 - m_progress) * 0.01;
        emit progressChanged();
    });
    connect(Navigator::instance(), &Navigator::backRefused, this, [this](int routeId) {
        if (routeId && routeId == m_routeId) restart();
    });
    // A 500 ms pause at full progress before the page moves on to its result.
    m_settleTimer.setSingleShot(true);
    m_settleTimer.setInterval(500);
}

bool ProductSubmissionState::mounted() const { return m_routeId && Navigator::instance()->contains(m_routeId); }

void ProductSubmissionState::start()
{
    // Only the first call starts the timers and the submission.
    if (m_started) return;
    m_started = true;
    m_statusMessage = AppTranslations::tr(_loadingMessages.first());
    m_loading = true;
    m_messageTimer.start();
    m_progressTimer.start();
    emit stateChanged();
    // On the next turn: the page starts this while it is being built, before
    // the navigator holds it, and a failure found at once must still reach it.
    QTimer::singleShot(0, this, [this] { _submitProduct(); });
}

void ProductSubmissionState::stopTimers()
{
    m_messageTimer.stop();
    m_progressTimer.stop();
}

void ProductSubmissionState::restart()
{
    // The timers stop first, so an abandoned page no longer updates its message or progress.
    stopTimers();
    ProductFlow::restart(m_barcode, m_mealType);
}

void ProductSubmissionState::end(Ending ending, const QString &message)
{
    stopTimers();
    m_loading = false;
    m_ending = ending;
    m_statusMessage = message;
    emit stateChanged();
}

void ProductSubmissionState::failureToast(const QString &message)
{
    ToastOptions o;
    o.backgroundColor = QColor::fromRgb(AppToast::kErrorColor);
    o.colorText = Qt::white;
    o.bottom = true;
    o.durationMs = 5000;
    AppToast::show(text("common.error"), message, o);
}

// For kind "front" and local file product_front_123_1.jpg this gives
// products/<code>/front/<code>_product_front_123_1.jpg, where <code> is the storage path segment
// of the barcode.
QString ProductSubmissionState::photoObjectPath(const QString &barcode, const QString &kind, const QString &localPath)
{
    const QString code = cloud::Storage::pathSegment(barcode);
    return QStringLiteral("products/") + code + QLatin1Char('/') + kind + QLatin1Char('/') + code + QLatin1Char('_') +
           QFileInfo(localPath).fileName();
}

QCoro::Task<QString> ProductSubmissionState::_uploadImage(QString localPath, QString kind)
{
    cloud::Storage *storage = cloud::Storage::instance();
    // With no storage instance, the exception reaches _submitProduct's generic catch.
    if (!storage) throw std::runtime_error("No storage");
    const QString path = photoObjectPath(m_barcode, kind, localPath);
    auto put = storage->putFile(path, localPath);
    co_await put;
    // The download URL is requested only after the upload has finished, since it names the stored
    // object.
    auto link = storage->getDownloadURL(path);
    const QUrl url = co_await link;
    co_return url.toString();
}

QCoro::Task<void> ProductSubmissionState::_submitProduct()
{
    QPointer<ProductSubmissionState> self(this);
    try {
        // The photos upload one after the other, each bounded by kUploadTimeoutMs.
        auto front = within(_uploadImage(m_frontPhotoPath, QStringLiteral("front")), kUploadTimeoutMs,
                            QStringLiteral("Uploading the front photo"));
        const QString frontLink = co_await front;
        if (!self) co_return;
        auto nutrition = within(_uploadImage(m_nutritionPhotoPath, QStringLiteral("nutrition")), kUploadTimeoutMs,
                                QStringLiteral("Uploading the nutrition photo"));
        const QString nutritionLink = co_await nutrition;
        if (!self) co_return;
        // The service takes only its caller's photos: the token goes as a
        // header, the body stays as it is.
        auto tokenRead = Session::idToken();
        const QString token = co_await tokenRead;
        if (!self) co_return;
        QJsonObject data;
        // Holds a refusal or a malformed reply. A NoAnswer failure is rethrown straight to the
        // outer catch.
        std::optional<BackendClient::Failure> answered; // a refusal, or an answer we cannot read
        try {
            auto request = BackendClient::extractProduct(frontLink, nutritionLink, token, AppTranslations::languageCode());
            data = co_await request;
        } catch (const BackendClient::Failure &e) {
            if (e.kind() == BackendClient::Failure::Kind::NoAnswer) throw;
            answered = e;
        }
        // Once the answer is in, nothing is shown if the page has left the navigator.
        if (!self || !mounted()) co_return;
        m_progress = 0.95;
        emit progressChanged();
        // A malformed reply is rethrown, so the outer catch logs it as a parse error and maps its
        // text like any other failure.
        if (answered && answered->kind() == BackendClient::Failure::Kind::Malformed) throw *answered;
        if (answered) {
            const QString message = _getArabicErrorMessage(answered->message());
            end(Ending::Failure, message);
            failureToast(message);
            co_return;
        }
        m_progress = 1;
        emit progressChanged();
        // On success, progress reads 1 and the timers stop, then the settle timer holds the page
        // for 500 ms before routing.
        stopTimers();
        m_settleTimer.start();
        NextSignal settled(&m_settleTimer, &LoopTimer::timeout);
        co_await settled;
        if (!self || !mounted()) co_return;
        handleReply(data, frontLink, nutritionLink);
    } catch (const std::exception &e) {
        if (!self) co_return;
        qCWarning(lcCamera).noquote() << QStringLiteral("Error submitting product: ") + errorText(e);
        // NoAnswer is logged as a network error; any other Failure kind is logged as a parse
        // error.
        if (const auto *f = dynamic_cast<const BackendClient::Failure *>(&e)) {
            if (f->kind() == BackendClient::Failure::Kind::NoAnswer) qCWarning(lcCamera).noquote() << QStringLiteral("Network Error: ") + f->message();
            else qCWarning(lcCamera).noquote() << QStringLiteral("JSON Parse Error: ") + f->message();
        }
        // A failure after the page left is only logged.
        if (!mounted()) co_return;
        const QString message = _getArabicErrorMessage(errorText(e));
        end(Ending::Failure, message);
        failureToast(message);
    }
}

void ProductSubmissionState::handleReply(const QJsonObject &data, const QString &frontLink, const QString &nutritionLink)
{
    const QJsonValue food = data.value(QLatin1String("is_food_product"));
    const QJsonValue reason = data.value(QLatin1String("reason_if_not_food"));
    // Only an explicit false counts as not food. A missing or non-boolean field goes on to the
    // clarity check.
    if (food.isBool() && !food.toBool()) {
        end(Ending::NotFood, AppTranslations::tr(QStringLiteral("camera.notFoodProduct"),
                                                 {{QStringLiteral("reason"), reason.toString()}}));
        Navigator::instance()->showDialog(
            QString::fromLatin1(ProductFlow::verdictSource),
            {{QStringLiteral("title"), text("camera.notFoodProductTitle")},
             {QStringLiteral("message"), reason.isString() ? reason.toString() : text("camera.notFoodProductDefault")},
             {QStringLiteral("action"), text("camera.returnToHomePage")},
             {QStringLiteral("barcode"), m_barcode}, {QStringLiteral("mealType"), m_mealType}},
            false);
        return;
    }
    const QString clarity = data.value(QLatin1String("product_clarity")).toString();
    // Anything but "clear" is treated as unclear, including a missing field. "unclear" and
    // "insufficient" each get their own text; any other value gets a general one.
    if (clarity != QLatin1String("clear")) {
        const char *key = clarity == QLatin1String("unclear")        ? "camera.photosUnclearBetterLighting"
                          : clarity == QLatin1String("insufficient") ? "camera.insufficientPhotoInfo"
                                                                     : "camera.photoNotClearEnough";
        end(Ending::NotClear, text(key));
        // The dialog message reuses m_statusMessage, which end() has just set to the chosen text.
        Navigator::instance()->showDialog(QString::fromLatin1(ProductFlow::verdictSource),
                                          {{QStringLiteral("title"), text("camera.unclearPhotosTitle")},
                                           {QStringLiteral("message"), m_statusMessage},
                                           {QStringLiteral("action"), text("camera.retakePhotosAction")},
                                           {QStringLiteral("barcode"), m_barcode},
                                           {QStringLiteral("mealType"), m_mealType}},
                                          false);
        return;
    }
    // Only a clear food product reaches the review page, with the reply as a variant map and both
    // download links.
    Navigator::instance()->pushGuarded(QString::fromLatin1(ProductFlow::reviewSource),
                                       {{QStringLiteral("barcode"), m_barcode},
                                        {QStringLiteral("productData"), data.toVariantMap()},
                                        {QStringLiteral("photoLinks"),
                                         QVariantMap{{QStringLiteral("front"), frontLink},
                                                     {QStringLiteral("nutrition"), nutritionLink}}},
                                        {QStringLiteral("mealType"), m_mealType}});
}

QString ProductSubmissionState::_getArabicErrorMessage(const std::optional<QString> &error)
{
    // A missing error gives the generic text. Otherwise substrings are checked in order and the
    // first match wins; the last two checks look for two fixed Arabic phrases. Unmatched text also
    // gives the generic message.
    if (!error) return text("camera.unexpectedErrorRetry");
    const QString &e = *error;
    if (e.contains(QLatin1String("No image URLs provided")) || e.contains(QLatin1String("No valid image URLs provided")))
        return text("camera.noValidImagesProvided");
    if (e.contains(QLatin1String("Error parsing response"))) return text("camera.errorAnalyzingProductRetry");
    if (e.contains(QLatin1String("Error during image analysis"))) return text("camera.errorAnalyzingImagesClearer");
    if (e.contains(QStringLiteral("تعذر تحليل المنتج بشكل صحيح"))) return text("camera.couldNotAnalyzeProductRetry");
    if (e.contains(QStringLiteral("حدث خطأ أثناء تحليل الصور"))) return text("camera.errorAnalyzingImagesClearerRetry");
    return text("camera.unexpectedErrorRetry");
}

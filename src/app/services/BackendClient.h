#pragma once

// The app's one client of the backend's services: where each lives (a
// setting, else the embedded backend), what its request holds (JSON in a
// fixed key order), and what a failure shows the user. Screens call these
// and never build a request themselves.
//
// A call resolves with what the service answered; any failure throws
// BackendClient::Failure, whose message is the text the screen shows.

#include "utils/ErrorText.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <QCoroTask>

#include <optional>

struct MealModel;

namespace BackendClient {

class Failure : public ShownError {
public:
    enum class Kind {
        NoAnswer,  // refused, reset, timed out: the service may or may not have the request
        Malformed, // an answer that is not what the service sends
        Refused,   // the service said no
    };
    Failure(Kind kind, int status, QString message) : ShownError(std::move(message)), m_kind(kind), m_status(status) {}
    Kind kind() const { return m_kind; }
    // The HTTP status of the answer; 0 when there was none.
    int status() const { return m_status; }

private:
    Kind m_kind;
    int m_status;
};

// Who asks: the token's user, in the app's language.
struct Caller {
    QString userId;
    QString token;
    QString lang;
};

// Addresses: settings "text_analysis_url", "photo_analysis_url",
// "reanalysis_url", "image_link_url", "product_lookup_url",
// "product_search_url", "product_extraction_url", "product_adding_url";
// the friends' functions under "functions_url".
QUrl textAnalysisUrl();
QUrl photoAnalysisUrl();
QUrl reanalysisUrl();
QUrl imageLinkUrl();
QUrl productLookupUrl();
QUrl productSearchUrl();
QUrl productExtractionUrl();
QUrl productAddingUrl();

// How long a call waits for its answer before it gives up.
inline constexpr int kPhotoTimeoutMs = 30000;       // photo analysis, image upload
inline constexpr int kProductTimeoutMs = 20000;     // lookup, search
inline constexpr int kExtractionTimeoutMs = 120000; // reading a label
inline constexpr int kAddingTimeoutMs = 60000;

// --- Meal analysis ---------------------------------------------------------

QByteArray textAnalysisBody(const QString &description, const QString &mealType, const QString &date,
                            const Caller &caller);
// The text shown for a text-analysis answer; nothing when the analysis started.
std::optional<QString> textAnalysisFailure(int status, const QByteArray &body);
QCoro::Task<void> analyseText(QString description, QString mealType, QString date, Caller caller);

QByteArray photoAnalysisBody(const QString &storagePath, const QString &notes, const QString &mealType,
                             const QString &date, const Caller &caller);
// Starts the analysis of an uploaded photo; resolves with the meal's id.
QCoro::Task<QString> analysePhoto(QString storagePath, QString notes, QString mealType, QString date, Caller caller);

// A failed meal sent to the photo analysis again (the caller is the meal's owner).
QByteArray retryBody(const MealModel &meal, const Caller &caller);
QCoro::Task<void> retryAnalysis(MealModel meal, Caller caller);

QByteArray reanalysisBody(const MealModel &meal, const Caller &caller);
QCoro::Task<void> reanalyse(MealModel meal, Caller caller);

// The image-upload fallback: the photo goes to the backend, which stores it.
struct ImageLinkOutcome {
    QString url;
    QString failure; // the text shown when the upload failed
};
ImageLinkOutcome imageLinkOutcome(int status, const QByteArray &body);
// Resolves with the stored photo's download URL.
QCoro::Task<QString> uploadImage(QString fileName, QByteArray jpeg, QString originalError, Caller caller);

// --- Products ---------------------------------------------------------------

// {<firstKey>: <firstValue>, "user_id", "token", "lang"}, in this order.
QByteArray productQueryBody(const QString &firstKey, const QString &firstValue, const Caller &caller);
// The product id of `barcode`; nothing when no product has it.
QCoro::Task<std::optional<QString>> lookUpProduct(QString barcode, Caller caller);
// The ids of the products matching `query`, best first, as the service gives them.
QCoro::Task<QStringList> searchProducts(QString query, Caller caller);

QByteArray extractionBody(const QString &frontLink, const QString &nutritionLink, const QString &lang);
// The label's data read from the two photos; the token goes as a bearer header.
QCoro::Task<QJsonObject> extractProduct(QString frontLink, QString nutritionLink, QString token, QString lang);

QByteArray productAddingBody(const QString &barcode, const QVariantMap &data, const QVariantMap &photoLinks,
                             const Caller &caller);
// Resolves with the new product's id (empty when the answer names none).
QCoro::Task<QString> addProduct(QString barcode, QVariantMap data, QVariantMap photoLinks, Caller caller);

// --- Friends ----------------------------------------------------------------

QByteArray checkUsernameBody(const QString &username, const Caller &caller);
QCoro::Task<bool> isUsernameAvailable(QString username, Caller caller);

QByteArray removeFriendBody(const QString &friendId, const Caller &caller);
QCoro::Task<void> removeFriend(QString friendId, Caller caller);

} // namespace BackendClient

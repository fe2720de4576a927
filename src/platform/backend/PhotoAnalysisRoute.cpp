/*
 * Registers two job-backed analysis routes that share one handler, with one job kind per route
 * path. A request may name a meal of the caller; that meal is marked processing and given a job in
 * one batch. On the photo route only, a request may instead name a stored photo, from which
 * startMealJob writes a new processing meal. Either way the job later runs the food-table text
 * analysis over the meal's note or description and writes completed or failed fields; the photo
 * bytes are never read.
 */
#include "backend/PhotoAnalysisRoute.h"

#include "backend/AnalysisJob.h"
#include "backend/BackendServer.h"
#include "backend/FoodTable.h"
#include "backend/TextAnalysisRoute.h"
#include "cloud/Storage.h"
#include "cloud/Database.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QJsonObject>
#include <QPointer>
#include <QVariantList>

namespace {

// Only a QVariant holding a QString counts; a number or null stored under the key yields empty
// text.
QString textField(const QVariant &v) { return v.metaType().id() == QMetaType::QString ? v.toString() : QString(); }

// The text to analyse: the request's note, else the meal's note, else the
// description a described meal was logged with.
QString textToAnalyse(const QString &requestNotes, const QVariantMap &meal)
{
    // Text made only of spaces is skipped, so a blank request note falls through to the meal's own
    // note, then to its prompt.
    for (const QString &t : {requestNotes, textField(meal.value(QStringLiteral("notes"))),
                             textField(meal.value(QStringLiteral("prompt")))})
        if (!t.trimmed().isEmpty()) return t;
    return {};
}

QVariantMap processingFields()
{
    return {{QStringLiteral("status"), QStringLiteral("processing")},
            {QStringLiteral("error_message"), QVariant::fromValue(nullptr)}};
}

// The storage path a photo request names: a path, or a download URL of the
// local storage; empty when it names nothing of the caller's under
// meal_images/ that exists.
QString callersMealImage(const QString &reference, const QString &uid)
{
    cloud::Storage *storage = cloud::Storage::instance();
    if (!storage) return {};
    const QUrl url(reference);
    // A local-file URL is mapped back to its storage path; any other text is taken as the path
    // itself.
    const QString path = url.isLocalFile() ? storage->pathOfDownloadUrl(url) : reference;
    const QString prefix = QString::fromLatin1(mealImagesFolder) + QLatin1Char('/') + uid + QLatin1Char('_');
    // For uid u1 this accepts "meal_images/u1_1700.jpg" but refuses "meal_images/u10_1700.jpg"
    // (the underscore ends the id) and "meal_images/u1_x/y.jpg" (a deeper folder).
    if (!cloud::Storage::isValidPath(path) || !path.startsWith(prefix) || path.indexOf(QLatin1Char('/'), prefix.size()) >= 0)
        return {};
    if (!QFileInfo(QDir(storage->rootDir()).filePath(path)).isFile()) return {};
    return path;
}

// A new photo: the meal is written here, then analysed from its note.
QCoro::Task<BackendReply> startPhotoMeal(QPointer<BackendServer> server, QString kind, int delayMs, BackendCall call)
{
    const QString path = callersMealImage(call.json.value(QLatin1String("storage_path")).toString(), call.uid);
    // A missing storage_path reads as empty text and is refused here like a foreign one.
    if (path.isEmpty())
        co_return BackendReply::error(400, QString::fromLatin1("\"storage_path\" names no photo of the caller"));
    if (std::optional<BackendReply> refused = refuseMealTypeOrDate(call.json)) co_return *refused;
    const QString mealType = call.json.value(QLatin1String("meal_type")).toString();
    const QString date = call.json.value(QLatin1String("date")).toString();
    const QString notes = call.json.value(QLatin1String("notes")).toString();
    const QString lang = requestLanguage(call.json);
    const QVariantMap job{{QString::fromLatin1("kind"), kind},
                          {QString::fromLatin1("notes"), notes},
                          {QString::fromLatin1("lang"), lang}};
    // The meal is written as processing with the photo path, and with a null note when none was
    // sent; startMealJob also receives the job map and the delay and produces the reply.
    auto started = startMealJob(server,
                                processingMeal({call.uid, QString(), mealType, date, QStringLiteral("camera"),
                                                QVariant::fromValue(nullptr), path,
                                                notes.isEmpty() ? QVariant::fromValue(nullptr) : QVariant(notes)}),
                                job, delayMs);
    co_return co_await started;
}

QCoro::Task<BackendReply> handle(QPointer<BackendServer> server, QString kind, int delayMs, BackendCall call)
{
    // Only the photo route can create a meal; a re-analysis request without doc_id falls through
    // and is refused as lacking one.
    if (kind == QLatin1String(photoAnalysisPath) && !call.json.contains(QLatin1String("doc_id"))) {
        auto started = startPhotoMeal(server, kind, delayMs, std::move(call));
        co_return co_await started;
    }
    const QString docId = call.json.value(QLatin1String("doc_id")).toString();
    if (!isValidDocumentId(docId))
        co_return BackendReply::error(400, QString::fromLatin1("Expected the meal's \"doc_id\""));
    cloud::Database *db = server ? server->database() : nullptr;
    if (!db) co_return BackendReply::error(503, QString::fromLatin1("No database"));

    const cloud::DocumentReference ref = db->doc(QString::fromLatin1("meals/") + docId);
    auto read = ref.get();
    const cloud::DocumentSnapshot snap = co_await read;
    // The server may have gone while the read was pending; the QPointer reads null then.
    if (!server) co_return BackendReply::error(503, QString::fromLatin1("The service stopped"));
    if (!snap.exists()) co_return BackendReply::error(404, QString::fromLatin1("Meal not found"));
    if (snap.get(QString::fromLatin1("userId")).toString() != call.uid)
        co_return BackendReply::error(403, QString::fromLatin1("The meal does not belong to the caller"));

    // Without lang, the language recorded for the job falls back to Arabic.
    const QString lang = call.json.value(QLatin1String("lang")).toString(QString::fromLatin1("ar"));
    const QVariantMap job{{QString::fromLatin1("kind"), kind},
                          {QString::fromLatin1("notes"), call.json.value(QLatin1String("notes")).toString()},
                          {QString::fromLatin1("lang"), lang}};
    // The meal's processing status and its job document are committed together, so neither is
    // written without the other.
    cloud::WriteBatch batch = db->batch();
    batch.update(ref, processingFields());
    batch.set(server->jobRef(docId), job);
    auto commit = batch.commit();
    co_await commit;
    // Scheduling runs only if the server outlived the commit; the job document is stored either
    // way.
    if (server) server->scheduleJob(docId, delayMs);

    QJsonObject answer;
    answer.insert(QString::fromLatin1("status"), QString::fromLatin1("processing"));
    answer.insert(QString::fromLatin1("doc_id"), docId);
    co_return BackendReply::json(answer);
}

// The job of both routes: the meal is analysed again from its text;
// `extraFields` go with a completed analysis.
void addAnalysisRoute(BackendServer &server, const QString &path, int completeAfterMs, QVariantMap extraFields)
{
    // The job kind is the route path, the same string handle stores as kind, so each route's jobs
    // run its own closure.
    server.addJobKind(path, [extraFields](cloud::DocumentReference job, QVariantMap data) {
        const QString notes = data.value(QStringLiteral("notes")).toString();
        const QString lang = data.value(QStringLiteral("lang")).toString();
        return finishMealJob(std::move(job), [notes, lang, extraFields](const QVariantMap &meal) {
            const std::optional<FoodAnalysis> analysis = FoodTable::analyzeText(textToAnalyse(notes, meal), lang);
            if (!analysis) return failedAnalysisFields(notRecognisedMessage(lang));
            QVariantMap fields = completedAnalysisFields(*analysis, CalorieFormat::AsMeasured);
            // Extra fields overwrite any completed field of the same key; for re-analysis this
            // adds reanalyzed set to true.
            fields.insert(extraFields);
            return fields;
        });
    });
    QPointer<BackendServer> self(&server);
    server.addJsonRoute(path, [self, path, completeAfterMs](BackendCall call) {
        return handle(self, path, completeAfterMs, std::move(call));
    });
}

} // namespace

QString notRecognisedMessage(const QString &lang)
{
    // Only exactly "en" gets English; every other value, empty included, gets the Arabic message.
    return lang == QLatin1String("en")
               ? QStringLiteral("No known food was found. Add a note that names the food and retry.")
               : QStringLiteral("ما لقينا أكل معروف. أضف ملاحظة فيها اسم الأكل وأعد المحاولة.");
}

void addPhotoAnalysisRoute(BackendServer &server, int completeAfterMs)
{
    addAnalysisRoute(server, QString::fromLatin1(photoAnalysisPath), completeAfterMs, {});
}

void addReanalysisRoute(BackendServer &server, int completeAfterMs)
{
    addAnalysisRoute(server, QString::fromLatin1(reanalysisPath), completeAfterMs,
                     {{QStringLiteral("reanalyzed"), true}});
}

/*
 * Counts review requests in review.json of the data folder. Each requestReview reads the record,
 * adds one to "requests", stores this request's time as "lastRequestMs" and rewrites the file
 * through QSaveFile. requestCount reads the same record and gives 0 when the file is missing.
 */
#include "device/ReviewPrompt.h"

#include "facility/Clock.h"
#include "facility/DataDir.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

QJsonObject readRecord()
{
    QFile f(ReviewPrompt::recordPath());
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

} // namespace

ReviewPrompt *ReviewPrompt::instance()
{
    static ReviewPrompt prompt;
    return &prompt;
}

QString ReviewPrompt::recordPath() { return DataDir::file(QStringLiteral("review.json")); }

// Resolves at once with the flag setAvailable last set, true by default.
QCoro::Task<bool> ReviewPrompt::isAvailable() { co_return m_available; }

QCoro::Task<void> ReviewPrompt::requestReview()
{
    QJsonObject record = readRecord();
    // A missing key reads as 0, so the first request stores 1.
    record.insert(QString::fromLatin1("requests"), record.value(QString::fromLatin1("requests")).toInt() + 1);
    record.insert(QString::fromLatin1("lastRequestMs"), double(Clock::nowMs()));
    QSaveFile f(recordPath());
    if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("Cannot record the review request");
    f.write(QJsonDocument(record).toJson(QJsonDocument::Indented));
    // A failure to open or to commit ends the task with an exception, and the previous record
    // stays in place.
    if (!f.commit()) throw std::runtime_error("Cannot record the review request");
    co_return;
}

int ReviewPrompt::requestCount() { return readRecord().value(QStringLiteral("requests")).toInt(); }

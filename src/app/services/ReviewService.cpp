/*
 * Decides when to ask for an app review and keeps all of its progress in the preferences store
 * under three keys. recordFirstView stamps the first home view once. checkAndRequestReview allows
 * one check at a time for the whole process and runs run(). run() returns early once the user has
 * rated or responded, when there is no stamp, or before kHoursBeforeAsking whole hours. Otherwise
 * it asks the enjoyment question and marks it answered; on yes it checks the platform prompt, asks
 * the pre-rating question and requests the review. A std::exception, such as a failed store write,
 * is logged with a backtrace and does not reach the caller.
 */
#include "services/ReviewService.h"

#include "device/ReviewPrompt.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "store/KeyValueStore.h"

#include <QDebug>
#include <QStringList>

#include <execinfo.h>
#include <stdexcept>

namespace {

const QString kFirstView = QStringLiteral("first_home_view_timestamp");
const QString kResponded = QStringLiteral("has_responded_to_review");
const QString kRated = QStringLiteral("has_rated_app");


// Returns the symbol lines of up to 32 frames of the calling stack, joined by newlines. It is
// empty when backtrace_symbols returns null.
QString currentStack()
{
    void *frames[32];
    const int count = backtrace(frames, 32);
    char **symbols = backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; i < count && symbols; ++i) lines << QString::fromLocal8Bit(symbols[i]);
    free(symbols);
    return lines.join(QLatin1Char('\n'));
}

// Throws when the store reports a failed write, which ends run() at once and is logged by
// checkAndRequestReview.
void store(const QString &key, const QVariant &value)
{
    if (!PreferencesStore::instance()->setValue(key, value))
        throw std::runtime_error(("Could not store " + key).toStdString());
}

// The dialog's answer: "yes" or "no" from its buttons, nothing otherwise.
QCoro::Task<bool> ask(QString source, QString yesLine, QString noLine)
{
    // Opens the dialog at source with no properties, then waits for its result.
    const QVariantMap props;
    auto dialog = Navigator::instance()->openForResult(Navigator::Dialog, source, props, false);
    const QVariant answer = co_await dialog;
    const QString word = answer.toString();
    if (word == QString::fromLatin1("yes")) {
        if (!yesLine.isEmpty()) qCInfo(lcApp).noquote() << yesLine;
        co_return true;
    }
    if (word == QString::fromLatin1("no") && !noLine.isEmpty()) qCInfo(lcApp).noquote() << noLine;
    co_return false;
}

} // namespace

// Both dialogs log that they are opening and turn the dialog result into a bool through ask().
ReviewService::Dialogs ReviewService::defaultDialogs()
{
    Dialogs d;
    d.enjoyment = [] {
        qCInfo(lcApp).noquote() << QStringLiteral("ReviewService: Showing enjoyment dialog");
        return ask(QStringLiteral("qrc:/Nalvo/screens/home/ReviewEnjoymentDialog.qml"),
                   QStringLiteral("ReviewService: User clicked \"Yes\""),
                   QStringLiteral("ReviewService: User clicked \"No\""));
    };
    d.preRating = [] {
        qCInfo(lcApp).noquote() << QStringLiteral("ReviewService: Showing pre-rating message");
        return ask(QStringLiteral("qrc:/Nalvo/screens/home/ReviewPreRatingDialog.qml"),
                   QStringLiteral("ReviewService: User accepted pre-rating message"),
                   QStringLiteral("ReviewService: User declined pre-rating message"));
    };
    return d;
}

ReviewService::ReviewService(ReviewPrompt *prompt, Dialogs dialogs) : m_prompt(prompt), m_dialogs(std::move(dialogs)) {}

// Only the first call stores a time, so later home views leave the waiting period counting from
// the first one.
QCoro::Task<void> ReviewService::recordFirstView()
{
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Checking first view...");
    KeyValueStore *prefs = PreferencesStore::instance();
    if (prefs->contains(kFirstView)) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: First view already recorded at: ") +
                                   QString::number(prefs->value(kFirstView).toLongLong());
        co_return;
    }
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Recording first view timestamp");
    prefs->setValue(kFirstView, Clock::nowMs());
}

namespace {
// Every home screen has its own service, and a sign-in can build several in a
// row: one check at a time for the process, or the question stacks up.
bool g_checkRunning = false;
} // namespace

QCoro::Task<void> ReviewService::checkAndRequestReview()
{
    // The flag is set before the first suspension. Release's destructor clears it on every exit, a
    // thrown exception included, so a failed check does not block later ones.
    if (g_checkRunning) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: A review check is already running");
        co_return;
    }
    g_checkRunning = true;
    struct Release {
        ~Release() { g_checkRunning = false; }
    } release;
    // Catches std::exception from run(), store() failures included; exceptions of other types pass
    // through.
    try {
        auto check = run();
        co_await check;
    } catch (const std::exception &e) {
        qCWarning(lcApp).noquote() << QString::fromLatin1("ReviewService ERROR: Error checking/requesting review: ") + QString::fromUtf8(e.what());
        qCWarning(lcApp).noquote() << QString::fromLatin1("ReviewService ERROR: Stack trace: ") + currentStack();
    }
}

QCoro::Task<void> ReviewService::run()
{
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Starting review check...");
    KeyValueStore *prefs = PreferencesStore::instance();
    // Either flag ends the flow for good: kResponded is written after any enjoyment answer, and
    // kRated after a review request.
    if (prefs->value(kRated, false).toBool() || prefs->value(kResponded, false).toBool()) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: User has already rated or responded to review request");
        co_return;
    }
    if (!prefs->contains(kFirstView)) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: No first view timestamp found");
        co_return;
    }
    const qint64 firstView = prefs->value(kFirstView).toLongLong();
    // Integer division truncates: 11 h 59 min after the first view gives 11, which is below 12 and
    // logs 1 hour remaining.
    const qint64 hours = (Clock::nowMs() - firstView) / (3600 * 1000); // truncated
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Hours since first view: ") + QString::number(hours);
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: First view timestamp: ") + QString::number(firstView);
    if (hours < kHoursBeforeAsking) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Not enough time has passed (") +
                                   QString::number(kHoursBeforeAsking - hours) + QString::fromLatin1(" hours remaining)");
        co_return;
    }

    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: 12 hours have passed, showing enjoyment dialog");
    auto enjoyment = m_dialogs.enjoyment();
    const bool enjoying = co_await enjoyment;
    qCInfo(lcApp).noquote() << (QString::fromLatin1("ReviewService: User enjoying app? ") +
                               (enjoying ? QString::fromLatin1("true") : QString::fromLatin1("false")));
    // This is stored before the branch. A no, or a yes followed by an unavailable prompt or a
    // declined pre-rating message, therefore still stops every later check.
    store(kResponded, true);
    if (!enjoying) {
        qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: User not enjoying app, marking as responded");
        co_return;
    }

    bool available = false;
    // A null prompt counts as unavailable, so the requestReview call below only runs with a
    // non-null prompt.
    if (m_prompt) {
        auto availability = m_prompt->isAvailable();
        available = co_await availability;
    }
    qCInfo(lcApp).noquote() << (QString::fromLatin1("ReviewService: In-app review available? ") +
                               (available ? QString::fromLatin1("true") : QString::fromLatin1("false")));
    if (!available) co_return;
    auto preRating = m_dialogs.preRating();
    if (!co_await preRating) co_return;
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Requesting app review");
    auto requestReview = m_prompt->requestReview();
    co_await requestReview;
    // This is written only once requestReview has completed without throwing.
    store(kRated, true);
    qCInfo(lcApp).noquote() << QString::fromLatin1("ReviewService: Review requested and status saved");
}

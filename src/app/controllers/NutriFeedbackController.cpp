/*
 * Tracks whether the signed-in user already has a document in nutri_feedback, keyed by their uid,
 * and writes that document. Each sign-in bumps a generation counter and starts an asynchronous
 * read. Each sign-out bumps the counter and resets both flags. A read compares the generation it
 * started with against the current one when it returns, so a reply from an earlier sign-in changes
 * nothing. submit writes to the same uid-keyed document the check reads, so a successful
 * submission is what the next check finds.
 */
#include "controllers/NutriFeedbackController.h"

#include "cloud/Database.h"
#include "facility/LogCategories.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"

#include <QPointer>

namespace {
const QString kFeedback = QStringLiteral("nutri_feedback");
}

void NutriFeedbackController::onSignedIn(const QString &uid)
{
    // Bumping before the read starts makes any read still running from an earlier sign-in stale,
    // so its answer is dropped when it returns.
    ++m_generation;
    _check(uid);
}

void NutriFeedbackController::onSignedOut()
{
    ++m_generation;
    // Both flags go false, so until the next sign-in's read returns the view sees the answer as
    // not yet known rather than as not submitted.
    setState(false, false);
}

void NutriFeedbackController::setState(bool hasSubmitted, bool isChecked)
{
    // One signal serves both properties, and it fires only when at least one of them actually
    // changes.
    if (hasSubmitted == m_hasSubmitted && isChecked == m_isChecked) return;
    m_hasSubmitted = hasSubmitted;
    m_isChecked = isChecked;
    emit stateChanged();
}

QCoro::Task<void> NutriFeedbackController::_check(QString uid)
{
    // The controller can be destroyed while the read is pending; the QPointer is null then, and
    // the state is left alone.
    QPointer<NutriFeedbackController> self(this);
    const quint64 generation = m_generation;
    bool exists = false;
    bool failed = false;
    try {
        auto read = database()->collection(kFeedback).doc(uid).get();
        const cloud::DocumentSnapshot doc = co_await read;
        exists = doc.exists();
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("❌ nutri_feedback check error: ") + errorText(e);
        failed = true;
    }
    // An answer for a user who has left since is dropped.
    if (!self || self->m_generation != generation) co_return;
    // A failed read keeps the earlier submitted value but still marks the check as done. For
    // example, a read that throws right after a successful submit leaves hasSubmitted true and
    // sets isChecked.
    self->setState(failed ? self->m_hasSubmitted : exists, true);
}

QCoro::Task<bool> NutriFeedbackController::submit(QStringList areas, QString text)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return false;
    QPointer<NutriFeedbackController> self(this);
    try {
        // Only the language part of the locale name is stored, for example "ar_EG" becomes "ar".
        // With no current locale the field is written as null instead of an empty string.
        const QString language = AppTranslations::currentLocale()
                                     ? AppTranslations::currentLocale()->name().section(QLatin1Char('_'), 0, 0)
                                     : QString();
        QVariantMap doc;
        doc.insert(QStringLiteral("userId"), uid);
        doc.insert(QStringLiteral("text"), text.trimmed());
        doc.insert(QStringLiteral("areas"), QVariant(areas));
        doc.insert(QStringLiteral("locale"), language.isEmpty() ? cloud::nullValue() : QVariant(language));
        doc.insert(QStringLiteral("createdAt"), cloud::FieldValue::serverTimestamp());
        auto write = database()->collection(kFeedback).doc(uid).set(doc);
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcCoach).noquote() << QStringLiteral("❌ nutri_feedback submit error: ") + errorText(e);
        co_return false;
    }
    // Only the submitted flag turns true here; isChecked keeps whatever the last check left.
    if (self) self->setState(true, self->m_isChecked);
    co_return true;
}

/*
 * Backs the nutrition feedback form: the fixed list of areas, the areas the user picks, the
 * suggestion text and a send that runs as a coroutine. _submit goes ahead only when the text is
 * not blank and no send is running. It raises the submitting flag and awaits the controller's
 * write. Then it either asks the form to close with a thanks toast, or clears the flag and shows
 * an error toast so the user can send again.
 */
#include "screens/suggestions/NutriFeedbackScreenState.h"

#include "controllers/NutriFeedbackController.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

namespace {

// Shows a text-only toast from a translation key; a send's two outcomes both use it and differ
// only in background colour.
void feedbackToast(const QString &key, QColor background)
{
    ToastOptions o;
    o.backgroundColor = background;
    o.colorText = Qt::white;
    o.borderRadius = 12;
    o.margin = QMargins(12, 12, 12, 12);
    o.durationMs = 2000;
    AppToast::show(QString(), AppTranslations::tr(key), o);
}

} // namespace

NutriFeedbackScreenState::NutriFeedbackScreenState(QObject *parent) : QObject(parent) {}

QVariantList NutriFeedbackScreenState::areas()
{
    QVariantList out;
    // Each label key is a shared prefix plus the area id, so a new id here needs a matching
    // translation key.
    for (const char *id : {"meals", "recipes", "plans", "restaurants", "tracking"})
        out.append(QVariantMap{{QStringLiteral("id"), QString::fromLatin1(id)},
                               {QStringLiteral("labelKey"), QStringLiteral("nutri_fb.area_") + QLatin1String(id)}});
    return out;
}

void NutriFeedbackScreenState::setText(const QString &text)
{
    if (text == m_text) return;
    m_text = text;
    emit textChanged();
}

void NutriFeedbackScreenState::setSubmitting(bool submitting)
{
    if (submitting == m_submitting) return;
    m_submitting = submitting;
    emit submittingChanged();
}

void NutriFeedbackScreenState::toggleArea(const QString &id)
{
    // removeOne returns false when the id was not picked, so the id is appended; picks keep the
    // order they were made in, and a second toggle drops the id.
    if (!m_selected.removeOne(id)) m_selected.append(id);
    emit selectedAreasChanged();
}

QCoro::Task<void> NutriFeedbackScreenState::_submit()
{
    if (!canSubmit() || m_submitting || !m_controller) co_return;
    // Held across the await so the code that resumes can tell whether the form still exists.
    QPointer<NutriFeedbackScreenState> self(this);
    setSubmitting(true);
    auto write = m_controller->submit(m_selected, m_text);
    const bool ok = co_await write;
    if (!self) co_return; // the form was closed meanwhile
    if (ok) {
        emit self->closeRequested();
        feedbackToast(QStringLiteral("nutri_fb.thanks_toast"), QColor(0x1A, 0x1A, 0x1A));
        co_return;
    }
    // Only a failed write clears the flag; after success the form closes still marked submitting,
    // so a second send cannot start.
    self->setSubmitting(false);
    feedbackToast(QStringLiteral("nutri_fb.error_toast"), QColor(0xEF, 0x44, 0x44));
}

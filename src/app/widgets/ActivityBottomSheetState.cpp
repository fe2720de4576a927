/*
 * Holds an editable copy of one activity shown in a sheet and turns save and delete taps into
 * busy-guarded writes. setActivity loads the model, and _reset copies its fields into the text
 * fields. Setters filter and store edits and emit the single changed signal. save builds a full
 * replacement from those fields and hands it to the fitness controller. Delete asks for
 * confirmation first and then goes through the activity log controller. On success the sheet's
 * route closes and a toast shows, and m_busy turns away a second write while one runs.
 */
#include "widgets/ActivityBottomSheetState.h"

#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/ActivityLogController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "translations/AppTranslations.h"
#include "utils/BusyAction.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "widgets/ConfirmDialog.h"
#include "widgets/kit/Kit.h"

#include <QLocale>

#include <stdexcept>

namespace {
// Not `tr`: inside the class that name is QObject::tr, which hands the key back.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Keeps ASCII digits only, so "1,2a3" becomes "123" and signs or separators never reach the number
// fields.
QString digitsOnly(const QString &text)
{
    QString out;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) out.append(c);
    return out;
}

// Empty text fails to read, as does a number too large for int such as "99999999999", so either
// one makes replacement give nothing.
std::optional<int> wholeNumber(const QString &text)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    return ok ? std::optional<int>(v) : std::nullopt;
}
} // namespace

QStringList ActivityBottomSheetState::intensityWords()
{
    // The order matters: _getIntensityLabel pairs these words by index with its three translation
    // keys, and _reset uses the middle one as its default.
    return {QStringLiteral("خفيف"), QStringLiteral("متوسط"), QStringLiteral("شديد")};
}

QString ActivityBottomSheetState::_getIntensityLabel(const QString &word)
{
    static const char *const keys[] = {"fitness.intensity.light", "fitness.intensity.moderate",
                                       "fitness.intensity.intense"};
    const qsizetype i = intensityWords().indexOf(word);
    // A word not in the list is shown unchanged instead of being used to index the keys.
    return i < 0 ? word : text(keys[i]);
}

QString ActivityBottomSheetState::_formatDate(const QDateTime &when)
{
    // The day the user lives in, not the machine's.
    return QLocale(QLocale::Arabic).toString(when.toTimeZone(Clock::zone()).date(), QStringLiteral("dd MMM yyyy"));
}

void ActivityBottomSheetState::setActivity(const QVariant &value)
{
    m_activity = value.value<ActivityModel>();
    _reset();
}

void ActivityBottomSheetState::_reset()
{
    m_name = m_activity.name;
    m_duration = QString::number(m_activity.duration);
    m_calories = QString::number(m_activity.caloriesBurned);
    m_notes = m_activity.notesText();
    // A missing or empty intensity falls back to the middle word.
    m_intensity = m_activity.intensity && !m_activity.intensity->isEmpty() ? *m_activity.intensity
                                                                            : intensityWords().at(1);
    emit changed();
}

void ActivityBottomSheetState::setDurationText(const QString &v)
{
    m_duration = digitsOnly(v);
    emit changed();
}

void ActivityBottomSheetState::setCaloriesText(const QString &v)
{
    m_calories = digitsOnly(v);
    emit changed();
}

void ActivityBottomSheetState::startEdit()
{
    m_editing = true;
    emit changed();
}

void ActivityBottomSheetState::cancelEdit()
{
    m_editing = false;
    _reset();
}

std::optional<ActivityModel> ActivityBottomSheetState::replacement() const
{
    const std::optional<int> duration = wholeNumber(m_duration);
    const std::optional<int> calories = wholeNumber(m_calories);
    if (!duration || !calories) return std::nullopt;
    ActivityModel a = m_activity; // userId, date, timestamp, type, distance, heart rate, source, healthKitId
    // The replacement gets a fresh id from the current time in ms, while _updateActivity passes
    // the old id alongside it.
    a.id = QString::number(Clock::nowMs());
    a.name = m_name;
    a.duration = *duration;
    a.caloriesBurned = *calories;
    // Empty notes are stored as absent rather than as an empty string.
    a.notes = m_notes.isEmpty() ? std::nullopt : std::optional<QString>(m_notes);
    a.intensity = m_intensity;
    return a;
}

void ActivityBottomSheetState::_close()
{
    // Without a positive route id, no route is closed.
    if (m_routeId > 0) Navigator::instance()->close(m_routeId);
}

void ActivityBottomSheetState::save() { _updateActivity(); }

QCoro::Task<void> ActivityBottomSheetState::_updateActivity()
{
    if (m_busy) co_return;
    const std::optional<ActivityModel> next = replacement();
    if (!next) {
        AppToast::error(text("common.error"), text("widget.errorUpdatingActivity"));
        co_return;
    }
    const QString id = m_activity.id;
    // The work lambda captures the old id, the replacement and a QPointer to the controller rather
    // than this, so a controller that is gone turns into an exception that the failed callback
    // reports.
    auto update = runBusy(this, [this](bool busy) { setBusy(busy); },
        [id, activity = *next, fitness = QPointer<FitnessController>(m_fitness)]() {
            if (!fitness) throw std::runtime_error("FitnessController is not registered");
            return fitness->replaceActivity(id, activity);
        },
        {.logPrefix = QStringLiteral("Error updating activity: "),
         .failed = [](const std::exception &) { AppToast::error(text("common.error"), text("widget.errorUpdatingActivity")); },
         .done = [this] {
             _close();
             AppToast::Options options;
             options.backgroundColor = QColor::fromRgb(AppToast::kSuccessColor);
             options.margin = QMargins(16, 16, 16, 16);
             options.borderRadius = 12;
             options.durationMs = 2000;
             AppToast::show(text("widget.activityUpdated"), text("widget.activityUpdatedSuccess"), options);
         }});
    co_await update;
}

void ActivityBottomSheetState::confirmDelete() { _showDeleteConfirmation(); }

QCoro::Task<void> ActivityBottomSheetState::_showDeleteConfirmation()
{
    if (m_busy) co_return;
    // The sheet may be destroyed while the dialog is open, so the pointer is checked after the
    // await, before deleteActivity is called.
    QPointer<ActivityBottomSheetState> self(this);
    auto dialog = ::confirmDelete(QStringLiteral("widget.deleteActivityTitle"), QStringLiteral("widget.deleteActivityConfirm"),
                                  {ConfirmLook::BinInCircle, /*centred=*/true, /*filledYes=*/true});
    const bool yes = co_await dialog;
    if (!self || !yes) co_return;
    auto removal = self->deleteActivity();
    co_await removal;
}

QCoro::Task<void> ActivityBottomSheetState::deleteActivity()
{
    if (m_busy) co_return;
    auto removal = runBusy(this, [this](bool busy) { setBusy(busy); },
        [id = m_activity.id, activities = QPointer<ActivityLogController>(m_activities)]() {
            if (!activities) throw std::runtime_error("ActivityLogController is not registered");
            return activities->deleteFitnessActivity(id);
        },
        {.failed = [](const std::exception &e) { AppToast::error(text("common.error"), userErrorText(e)); },
         .done = [this] {
             _close();
             AppToast::Options options;
             options.bottom = true;
             options.margin = QMargins(16, 16, 16, 16);
             options.borderRadius = 12;
             AppToast::show(text("widget.activityDeleted"), text("widget.activityDeletedSuccess"), options);
         }});
    co_await removal;
}

void ActivityBottomSheetState::setBusy(bool busy)
{
    // Every property notifies through changed, so this also refreshes editing and the edited
    // fields in QML.
    m_busy = busy;
    emit changed();
}

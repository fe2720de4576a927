/*
 * Backs the home tab's water, burned-calorie, steps and weight figures. Each controller QML sets
 * is followed by wire(), and every followed signal leads to refresh(). refresh() reads the
 * selected day into plain fields and emits the one changed() signal that all figure properties
 * notify on. While the tab is hidden, refresh only marks the figures stale, and setShown rebuilds
 * them when the tab shows again. User actions open sheets or dialogs through Navigator and run as
 * QCoro tasks that hold controllers by QPointer, reporting their outcome with coloured toasts.
 */
#include "StepsWidgetState.h"

#include "VitalFigures.h"
#include "controllers/FitnessController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/ActivityLogController.h"
#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "widgets/ConfirmDialog.h"
#include "services/HealthService.h"
#include "controllers/WeightEntryStore.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "services/AppToast.h"
#include "services/LoadingOverlay.h"
#include "widgets/WeightRecordBottomSheet.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {
// Looks up a translation by a Latin-1 key, handing params on for placeholders such as count, value
// or error.
QString text(const char *key, const QVariantMap &params = {})
{
    return AppTranslations::tr(QString::fromLatin1(key), params);
}
// Fixed notation with one decimal: 72 gives "72.0" and 68.46 gives "68.5".
QString oneDecimal(double v) { return QString::number(v, 'f', 1); }

// Shade 50 behind shade 800 text, the tab's toast colours.
void shadedToast(const QString &title, const QString &message, QRgb background, QRgb textColor,
                 const char *icon, int durationMs)
{
    ToastOptions o;
    o.backgroundColor = QColor(background);
    o.colorText = QColor(textColor);
    // A null icon leaves o.icon as ToastOptions sets it; errorToast uses this for its icon-less
    // form.
    if (icon) o.icon = QString::fromUtf8(icon);
    o.durationMs = durationMs;
    AppToast::show(title, message, o);
}
void successToast(const QString &title, const QString &message, int ms)
{
    shadedToast(title, message, 0xE8F5E9, 0x2E7D32, "✅", ms);
}
void orangeToast(const QString &title, const QString &message, int ms)
{
    shadedToast(title, message, 0xFFF3E0, 0xEF6C00, "ℹ️", ms);
}
void errorToast(const QString &title, const QString &message, bool icon, int ms)
{
    // The icon flag picks between the stop-sign icon and no icon set here, keeping the same error
    // colours either way.
    shadedToast(title, message, 0xFFEBEE, 0xC62828, icon ? "⛔" : nullptr, ms);
}
} // namespace

// Rows outside the model and unknown roles give an invalid QVariant; the three roles hand QML
// strings already formatted by refresh().
QVariant WaterEntriesModel::data(const QModelIndex &index, int role) const
{
    if (!isRow(index)) return {};
    const WaterRow &row = rowAt(index.row());
    switch (role) {
    case EntryIdRole: return row.id;
    case AmountRole: return row.amount;
    case TimeRole: return row.time;
    }
    return {};
}

QHash<int, QByteArray> WaterEntriesModel::roleNames() const
{
    // These names are the properties the water log delegate reads for each row.
    return {{EntryIdRole, "entryId"}, {AmountRole, "amount"}, {TimeRole, "time"}};
}

// Returns true only when the incoming row differs from the held one, and only then moves it in, so
// an unchanged row with the same id is left untouched.
bool WaterEntriesModel::update(WaterRow &held, WaterRow &incoming)
{
    if (held == incoming) return false;
    held = std::move(incoming);
    return true;
}

StepsWidgetState::StepsWidgetState(QObject *parent)
    : QObject(parent), m_waterEntries(new WaterEntriesModel(this))
{
    // No controllers are set yet, so this first pass fills the figures from their fallbacks; they
    // are remade once wire() runs.
    refresh();
}

void StepsWidgetState::wire()
{
    // During QML construction each required setter would rewire and refresh. classBegin sets
    // m_building so these calls wait, and componentComplete calls wire once, after all controllers
    // are set.
    if (m_building) return;
    // Old connections are dropped first, so a replaced controller stops triggering refreshes and
    // no signal ends up connected twice.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    // The health service comes from the fitness controller, so it follows setFitness and is null
    // without one.
    m_health = m_fitness ? m_fitness->healthService() : nullptr;
    // A generic lambda lets signals of every controller type reach refresh. Null senders are
    // skipped, and only connections actually made are kept for the next rewire.
    const auto follow = [this](auto *sender, auto signal) {
        if (sender) m_wires << connect(sender, signal, this, &StepsWidgetState::refresh);
    };
    follow(m_meals.data(), &MealsController::selectedDateChanged);
    follow(m_meals.data(), &MealsController::waterEntriesChanged);
    follow(m_user.data(), &UserController::profileChanged);
    follow(m_weights.data(), &WeightLogController::weightRecordsChanged);
    follow(m_activities.data(), &ActivityLogController::fitnessActivitiesChanged);
    follow(m_fitness.data(), &FitnessController::stepsChanged);
    follow(m_fitness.data(), &FitnessController::healthAccessChanged);
    follow(m_health.data(), &HealthService::permissionChanged);
    follow(m_health.data(), &HealthService::dailyStepsChanged);
    refresh();
}

QString StepsWidgetState::selectedDate() const { return m_meals ? m_meals->selectedDate() : QString(); }

void StepsWidgetState::setShown(bool shown)
{
    // Repeated values are ignored. Becoming visible after skipped refreshes rebuilds once, instead
    // of once per missed signal.
    if (m_shown == shown) return;
    m_shown = shown;
    emit shownChanged();
    if (m_shown && m_stale) refresh();
}

void StepsWidgetState::refresh()
{
    // A hidden tab only records that its figures are out of date; the work waits for
    // setShown(true).
    if (!m_shown) {
        m_stale = true;
        return;
    }
    m_stale = false;
    const QString day = selectedDate();
    // water: the day's entries, read once, and their sum
    QList<WaterRow> water;
    int waterTotal = 0;
    // The day's entries are read once, both to sum their stored integer amounts and to make
    // display rows whose times are shown in Clock's zone.
    if (m_meals) {
        for (const WaterModel &w : m_meals->getWaterEntriesForDate(day)) {
            waterTotal += w.amount;
            water.append({w.id, vital::litresText(w.amount), vital::clockTime(w.timestamp.toTimeZone(Clock::zone()))});
        }
    }
    m_waterText = vital::litresText(waterTotal);
    // The rows are handed over by value; setEntries syncs them against the held rows by id.
    m_waterEntries->setEntries(std::move(water));
    // burned calories
    m_burnedText = QString::number(m_fitness ? std::round(m_fitness->getCaloriesBurnedForDate(day)) : 0, 'f', 0);
    // steps
    m_authorized = m_health && m_health->isAuthorized();
    m_steps = m_authorized && m_fitness ? m_fitness->getStepsForDate(day) : 0;
    // profile points into the user controller's model, or is null without a controller or a loaded
    // profile. In that case the weight figures below become 0 and effectiveGoal gets nullopt.
    const auto *profile = m_user && m_user->userModel() ? &*m_user->userModel() : nullptr;
    m_goal = vital::effectiveGoal(profile ? std::optional<int>(profile->dailyStepsGoal) : std::nullopt);
    // One stepsRing call yields the ring value, colour, achieved flag, remaining steps and problem
    // flag, so they always agree with each other.
    const vital::StepsRing ring = vital::stepsRing(m_steps, m_goal);
    m_ringValue = ring.value;
    m_ringGreen = ring.green;
    m_achieved = ring.achieved;
    m_remaining = ring.remaining;
    m_showProblem = ring.problem;
    // weight
    m_current = profile ? profile->currentWeightValue() : 0;
    // A missing start or target weight falls back to the current weight, so with neither set
    // m_change is 0. For example, current 70.0 and start 72.5 give m_change -2.5, shown as
    // badgeText "2.5" with badgeUp false.
    m_start = profile ? profile->startingWeight.value_or(m_current) : 0;
    m_goalWeight = profile ? profile->targetWeight.value_or(m_current) : 0;
    m_change = m_current - m_start;
    m_badge = vital::showWeightBadge(m_change);
    // The trend tone is a theme role name the view resolves, chosen from start, goal and the
    // change so far.
    m_trendTone = vital::trendTone(vital::weightTrend(m_start, m_goalWeight, m_change));
    QList<double> weights;
    if (m_weights) {
        for (const WeightRecordModel &r : m_weights->weightRecords()) {
            // At most kSparkRecords (7) weights are plotted, taken in the order weightRecords()
            // returns them.
            if (weights.size() == kSparkRecords) break;
            weights.append(r.weight);
        }
    }
    // Whether the app language code is "ar" is passed to sparklinePoints with the 120 by 60 box.
    const bool arabic = m_language && m_language->languageCode() == QLatin1String("ar");
    // The points are kept twice: as a QPolygonF for sparkLine and sparkArea, and as x/y maps for
    // QML that reads sparkPoints.
    m_sparkPoints.clear();
    m_sparkLine = QPolygonF(vital::sparklinePoints(weights, {kSparkWidth, kSparkHeight}, arabic));
    for (const QPointF &p : std::as_const(m_sparkLine))
        m_sparkPoints.append(QVariantMap{{"x", p.x()}, {"y", p.y()}});
    // Emitted on every refresh, even when nothing changed, so every binding on the figure
    // properties re-evaluates.
    emit changed();
}

QVariant StepsWidgetState::sparkArea() const
{
    // Closes the line into a fill shape down to the baseline y = kSparkHeight. For example, the
    // line (0,20)-(120,40) becomes (0,20), (120,40), (120,60), (0,60), (0,20). An empty line stays
    // empty.
    QPolygonF area = m_sparkLine;
    if (!area.isEmpty()) {
        area << QPointF(m_sparkLine.last().x(), kSparkHeight) << QPointF(m_sparkLine.first().x(), kSparkHeight);
        area << m_sparkLine.first();
    }
    return QVariant::fromValue(area);
}

QString StepsWidgetState::stepsText() const { return vital::groupSteps(m_steps); }
QString StepsWidgetState::goalText() const { return vital::groupSteps(m_goal); }
QString StepsWidgetState::remainingText() const { return vital::groupSteps(m_remaining); }
QString StepsWidgetState::currentWeightText() const { return oneDecimal(m_current); }
QString StepsWidgetState::startWeightText() const { return oneDecimal(m_start); }
QString StepsWidgetState::goalWeightText() const { return oneDecimal(m_goalWeight); }
QString StepsWidgetState::badgeText() const { return oneDecimal(std::abs(m_change)); }
QString StepsWidgetState::presetText(int steps) const { return vital::groupSteps(steps); }

// ---------------------------------------------------------------- water

void StepsWidgetState::warnWater(const char *key) const
{
    // The limit warnings reuse the error colours with a warning icon, radius 12 and a margin of 16
    // on each side, keeping the default duration.
    ToastOptions o;
    o.backgroundColor = QColor(0xFFEBEE);
    o.colorText = QColor(0xC62828);
    o.icon = QStringLiteral("⚠️");
    o.borderRadius = 12;
    o.margin = QMargins(16, 16, 16, 16);
    AppToast::show(text("common.warning"), text(key), o);
}

bool StepsWidgetState::waterTextAllowed(const QString &t) const { return vital::waterTextAllowed(t); }

QString StepsWidgetState::waterFieldText(const QString &t) const
{
    const std::optional<double> v = vital::waterTextValue(t);
    // Text that is not a number, or whose value converted to millilitres stays within
    // kMaxWaterEntryMl, is returned unchanged. Only a larger value is replaced and warned about.
    if (!v || vital::litresToMl(*v) <= vital::kMaxWaterEntryMl) return t;
    warnWater("steps.waterMaxPerEntry");
    return QStringLiteral("5.00");
}

bool StepsWidgetState::addWaterLitres(double litres)
{
    const QString day = selectedDate();
    // The day's stored total is read first, so the per-day check counts what is already logged;
    // without a meals controller it counts from 0.
    const int total = m_meals ? m_meals->getTotalDailyWater(day) : 0;
    switch (vital::checkWater(total, litres)) {
    // Each limit shows its own warning and returns false, which keeps the sheet open.
    case vital::WaterCheck::PerEntry: warnWater("steps.waterMaxPerEntry"); return false;
    case vital::WaterCheck::PerDay: warnWater("steps.waterMaxPerDay"); return false;
    case vital::WaterCheck::Ok: break;
    }
    // The store runs on as a coroutine: true is returned before the write finishes, so a failure
    // is reported later by storeWater's own toast.
    storeWater(vital::litresToMl(litres), day);
    return true;
}

bool StepsWidgetState::addWaterText(const QString &t)
{
    const std::optional<double> v = vital::waterTextValue(t);
    // Unparsable text returns false with no warning and leaves the sheet as it is.
    return v && addWaterLitres(*v);
}

QCoro::Task<void> StepsWidgetState::storeWater(int ml, QString dayKey)
{
    // The QPointer lets the coroutine tell whether the controller still exists; dayKey is taken by
    // value, so it survives the suspension.
    QPointer<MealsController> meals = m_meals;
    if (!meals) co_return;
    try {
        // Only exceptions from addWater reach the handler; a successful add shows no toast.
        auto adding = meals->addWater(ml, dayKey);
        co_await adding;
    } catch (const std::exception &) {
        // The sheet has closed: say it here.
        errorToast(text("common.error"), text("steps.waterAddError"), true, 3000);
    }
}

void StepsWidgetState::openWaterSheet()
{
    // The sheet receives this object under the name vital.
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/home/WaterInputSheet.qml"),
                                     {{"vital", QVariant::fromValue<QObject *>(this)}});
}

void StepsWidgetState::openWaterLog()
{
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/home/WaterLogSheet.qml"),
                                     {{"vital", QVariant::fromValue<QObject *>(this)}});
}

void StepsWidgetState::deleteWater(const QString &entryId)
{
    QPointer<MealsController> meals = m_meals;
    // The coroutine lambda takes the controller pointer and id as parameters and captures nothing,
    // so this object is never touched after the await. A controller destroyed while the dialog is
    // open makes meals null, and the delete is skipped.
    [](QPointer<MealsController> meals, QString id) -> QCoro::Task<void> {
        auto asking = confirmDelete(QStringLiteral("steps.deleteRecordTitle"), QStringLiteral("steps.deleteRecordConfirm"),
                                    {ConfirmLook::NoIcon, /*centred=*/true});
        const bool yes = co_await asking;
        if (yes && meals) meals->deleteWaterEntry(id);
    }(meals, entryId);
}

// ---------------------------------------------------------------- steps

bool StepsWidgetState::saveGoal(const QString &t)
{
    // An unparsable goal shows an error and returns false, so the dialog stays open. An accepted
    // goal returns true while storeGoal finishes on its own.
    const std::optional<int> goal = vital::parseGoal(t);
    if (!goal) {
        errorToast(text("common.error"), text("steps.invalidGoalError"), true, 3000);
        return false;
    }
    storeGoal(*goal);
    return true;
}

QCoro::Task<void> StepsWidgetState::storeGoal(int goal)
{
    // Only the user controller is held across the await, as a QPointer, so a destroyed controller
    // is never called after resuming.
    QPointer<UserController> user = m_user;
    // A write that did not happen (no profile, a failed write) is reported, not praised.
    bool written = false;
    if (user) {
        auto writing = user->updateFieldReporting(QStringLiteral("dailyStepsGoal"), QVariant(goal));
        written = co_await writing;
    }
    if (written)
        successToast(text("steps.goalUpdatedSuccess"), text("steps.goalUpdatedTo", {{"count", vital::groupSteps(goal)}}),
                     3000);
    else
        errorToast(text("common.error"), text("steps.updateError"), false, 3000);
}

void StepsWidgetState::openGoalDialog()
{
    // The dialog starts from the current goal, grouped by groupSteps, as its initial text.
    Navigator::instance()->showDialog(QStringLiteral("qrc:/Nalvo/screens/home/StepsGoalDialog.qml"),
                                      {{"vital", QVariant::fromValue<QObject *>(this)},
                                       {"initialText", vital::groupSteps(m_goal)}});
}

void StepsWidgetState::openTroubleshooting()
{
    Navigator::instance()->showSheet(QStringLiteral("qrc:/Nalvo/screens/home/StepsTroubleshootSheet.qml"),
                                     {{"vital", QVariant::fromValue<QObject *>(this)}});
}

void StepsWidgetState::runConnect(bool fromTroubleshooting)
{
    // m_busy stops a second tap from starting another authorization while one runs;
    // performAuthorization clears it at its end.
    if (m_busy) return;
    performAuthorization(fromTroubleshooting);
}

QCoro::Task<void> StepsWidgetState::performAuthorization(bool fromTroubleshooting)
{
    // self and health are QPointers because the awaits can outlast this object and the service.
    QPointer<StepsWidgetState> self(this);
    QPointer<HealthService> health = m_health;
    m_busy = true;
    emit busyChanged();
    auto *nav = Navigator::instance();
    // The overlay's id is kept, so either path closes it only while Navigator still holds it.
    const int spinner = nav->showDialog(QString::fromLatin1(LoadingOverlay::source), {}, false);
    try {
        // A missing service becomes an exception, so it takes the same logged error-toast path as
        // a failed request.
        if (!health) throw std::runtime_error("health data is not available");
        auto asking = health->requestAuthorizationWithContext();
        const QVariantMap result = co_await asking;
        if (nav->contains(spinner)) nav->close(spinner);
        // An answer lacking either key is treated as an error, not read as a refusal.
        if (!result.contains(QStringLiteral("success")) || !result.contains(QStringLiteral("shouldOpenSettings")))
            throw std::runtime_error("unexpected answer");
        // Three outcomes: success refreshes health data and then praises, a settings hint opens
        // the settings dialog, and anything else shows the service's message in orange.
        if (result.value(QStringLiteral("success")).toBool()) {
            if (health) {
                auto updating = health->updateHealthData();
                co_await updating;
            }
            successToast(text("steps.connectedSuccess"), text("steps.connectedSuccessDesc"), 4000);
        } else if (result.value(QStringLiteral("shouldOpenSettings")).toBool()) {
            // self is checked because this object may have been destroyed during the await.
            if (self) self->openSettingsDialog();
        } else {
            orangeToast(text("steps.connectionFailed"), result.value(QStringLiteral("message")).toString(), 4000);
        }
    } catch (const std::exception &e) {
        if (nav->contains(spinner)) nav->close(spinner);
        qInfo().noquote() << QStringLiteral("Error connecting health data: ") + errorText(e);
        // From the troubleshooting sheet the permission wording is shown without an icon; from the
        // tab, the connection wording is shown with one.
        if (fromTroubleshooting)
            errorToast(text("common.error"), text("steps.permissionError", {{"error", errorText(e)}}), false, 4000);
        else
            errorToast(text("common.error"), text("steps.connectionError", {{"error", errorText(e)}}), true, 4000);
    }
    if (self) {
        self->m_busy = false;
        // busyChanged is emitted through self, only if this object survived every await.
        emit self->busyChanged();
    }
}

void StepsWidgetState::openSettingsDialog()
{
    QPointer<HealthService> health = m_health;
    // As in deleteWater, the lambda takes only the service pointer, so a service gone by the time
    // the user answers is not called.
    [](QPointer<HealthService> health) -> QCoro::Task<void> {
        auto asking = confirmAction(QStringLiteral("steps.needsSettings"), QStringLiteral("steps.settingsInstructions"),
                                    false, QStringLiteral("steps.openSettings"));
        const bool open = co_await asking;
        if (open && health) {
            auto opening = health->openHealthSettings();
            co_await opening;
        }
    }(health);
}

void StepsWidgetState::openSettings() { openSettingsDialog(); }

// Pushes a named route onto Navigator with no parameters.
void StepsWidgetState::openStepsHistory() { Navigator::instance()->push(QStringLiteral("steps-history")); }
void StepsWidgetState::openFitnessRecords() { Navigator::instance()->push(QStringLiteral("fitness-records")); }

// ---------------------------------------------------------------- weight

void StepsWidgetState::recordWeight() { showWeightInputSheet(); }
void StepsWidgetState::openWeightRecords() { Navigator::instance()->push(QStringLiteral("weight-records")); }

QCoro::Task<void> StepsWidgetState::showWeightInputSheet()
{
    QPointer<UserController> user = m_user;
    QPointer<WeightLogController> weights = m_weights;
    // The sheet starts at the profile's current weight, or at 0 without a profile.
    const double start = user && user->userModel() ? user->userModel()->currentWeightValue() : 0;
    auto sheet = WeightRecordBottomSheet::show(start);
    const std::optional<WeightEntry> entry = co_await sheet;
    // A dismissed sheet yields no entry and ends here without any toast.
    if (!entry) co_return;
    try {
        // The profile is checked again after the sheet closes, since it may have gone while the
        // sheet was open.
        if (!user || !user->userModel()) throw std::runtime_error("no profile loaded");
        // Throws when the current weight was not written, so no success is claimed.
        auto storing = storeWeightEntry(user, weights, user->userModel()->userId, *entry);
        const bool newest = co_await storing;
        bool targetsRefused = false;
        // Recalculation is offered only when storeWeightEntry reports the entry as the newest.
        // Declining, or a recalculation that stores, leaves targetsRefused false, so the success
        // toast still shows.
        if (newest && user) {
            auto asking = user->showRecalculateCaloriesDialog();
            const bool recalculate = co_await asking;
            if (recalculate && user) {
                auto recalculating = user->recalculateAndUpdateCalories();
                const bool stored = co_await recalculating;
                targetsRefused = !stored;
            }
        }
        // The controller has said why the targets stay: that toast stays up.
        if (targetsRefused) co_return;
        // For an entry of 70 kg, the value placeholder gets "70.0".
        successToast(text("steps.weightRecordedSuccess"),
                     text("steps.weightUpdatedTo", {{"value", oneDecimal(entry->weight)}}), 3000);
    } catch (const std::exception &e) {
        // Every failure, a missing profile included, is logged with its text but shown to the user
        // as the generic weight error.
        qInfo().noquote() << QStringLiteral("Error recording weight: ") + errorText(e);
        errorToast(text("common.error"), text("steps.weightRecordError"), true, 3000);
    }
}

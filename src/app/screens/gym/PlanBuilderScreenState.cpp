/*
 * Keeps a hand-built week as a list of BuilderDay entries, shows it to QML as seven day cards plus
 * one row model per weekday, and turns it into a plan through WorkoutPlansController. Every change
 * to the days except a typed title ends in daysChanged, which rebuilds the row models through
 * syncExerciseRows. Adding, swapping and editing rows run as coroutines that open the picker or
 * the target sheet. After the await they look the day up again, and swap and edit also check that
 * the row is still in place, because the user can change the week in the meantime. create() blocks
 * double saves with m_saving and closes the screen only after the write succeeds.
 */
#include "screens/gym/PlanBuilderScreenState.h"

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "screens/gym/ExercisePickerScreenState.h"
#include "screens/gym/GymText.h"
#include "screens/gym/TargetEditorSheetState.h"
#include "screens/gym/WorkoutDayScreenState.h"
#include "translations/AppTranslations.h"
#include "utils/Repoint.h"
#include "services/AppToast.h"

namespace {
QString text(const QString &key) { return AppTranslations::tr(key); }

// The title is empty and the text white. Errors show on red and other messages on black at 87%
// opacity, for 3 seconds.
void toast(const QString &text, bool isError)
{
    ToastOptions o;
    o.backgroundColor = isError ? QColor(0xEF, 0x44, 0x44) : QColor::fromRgbF(0, 0, 0, 0.87);
    o.colorText = Qt::white;
    o.borderRadius = 12;
    o.margin = QMargins(12, 12, 12, 12);
    o.durationMs = 3000;
    AppToast::show(QString(), text, o);
}

// Defaults for a newly added row: 3 sets of 8-12 reps with 90 s rest. `order` is 1-based, as
// _addExercise passes size()+1.
PlanExercise newPlanExercise(int order, const QString &id)
{
    PlanExercise pe;
    pe.order = order;
    pe.exerciseId = id;
    pe.targetSets = 3;
    pe.targetReps = QStringLiteral("8-12");
    pe.restSeconds = 90;
    return pe;
}

// Focus muscles given to preset days, passed to the picker as relatedMuscles when adding to that
// day; kUpper holds the same nine muscles as kPush and kPull together.
const QStringList kPush{QStringLiteral("chest"), QStringLiteral("front_delts"), QStringLiteral("side_delts"),
                        QStringLiteral("triceps")};
const QStringList kPull{QStringLiteral("lats"), QStringLiteral("upper_back"), QStringLiteral("mid_back"),
                        QStringLiteral("rear_delts"), QStringLiteral("biceps")};
const QStringList kLegs{QStringLiteral("quads"), QStringLiteral("hamstrings"), QStringLiteral("glutes"),
                        QStringLiteral("calves"), QStringLiteral("adductors")};
const QStringList kUpper{QStringLiteral("chest"),      QStringLiteral("front_delts"), QStringLiteral("side_delts"),
                         QStringLiteral("rear_delts"), QStringLiteral("biceps"),      QStringLiteral("triceps"),
                         QStringLiteral("lats"),       QStringLiteral("upper_back"),  QStringLiteral("mid_back")};
} // namespace

// One row model per weekday 1–7 is created up front and owned by this object, so exercisesOf
// returns a model for any of those weekdays. The connection keeps the models matching days() after
// every daysChanged.
PlanBuilderScreenState::PlanBuilderScreenState(QObject *parent) : QObject(parent), m_startDate(Clock::today())
{
    for (int weekday = 1; weekday <= 7; ++weekday) m_exerciseRows.insert(weekday, new KeyedMapModel(this));
    connect(this, &PlanBuilderScreenState::daysChanged, this, &PlanBuilderScreenState::syncExerciseRows);
}

// Rebuilds every weekday's model from days(), so names follow the current language. Off days come
// back with no exercises and get an empty list. Keys count repeats of an id within one day: rows
// bench, bench, squat get bench#0, bench#1, squat#0, so duplicate exercises keep distinct keys.
void PlanBuilderScreenState::syncExerciseRows()
{
    for (const QVariant &v : days()) {
        const QVariantMap day = v.toMap();
        QList<QVariantMap> rows;
        QHash<QString, int> seen;
        for (const QVariant &e : day.value(QStringLiteral("exercises")).toList()) {
            QVariantMap row = e.toMap();
            const QString id = row.value(QStringLiteral("exerciseId")).toString();
            row.insert(QStringLiteral("key"), id + QLatin1Char('#') + QString::number(seen[id]++));
            rows.append(row);
        }
        m_exerciseRows.value(day.value(QStringLiteral("weekday")).toInt())->setRows(std::move(rows));
    }
}

void PlanBuilderScreenState::setLanguage(LanguageController *language)
{
    // A follower is attached only when repoint reports a change. A language change re-emits
    // daysChanged so names and labels are rebuilt.
    if (repoint(m_language, language, this)) gym::followLanguage(this, language, [this] { emit daysChanged(); });
}

void PlanBuilderScreenState::setSettings(SettingsController *settings)
{
    if (repoint(m_settings, settings, this)) gym::followNameSwitch(this, settings, [this] { emit daysChanged(); });
}

// Computed from Clock on each call: yesterday, and 31,536,000 s = 365 × 86,400 s, which is 365
// days ahead.
QDate PlanBuilderScreenState::firstDate() const { return Clock::now().addSecs(-86'400).date(); }
QDate PlanBuilderScreenState::lastDate() const { return Clock::now().addSecs(31'536'000).date(); }

void PlanBuilderScreenState::setStartDate(const QDate &date)
{
    // Invalid or unchanged dates are ignored, so scheduleChanged fires only on a real change. The
    // range is not checked here; _pickStartDate checks it before calling.
    if (!date.isValid() || date == m_startDate) return;
    m_startDate = date;
    emit scheduleChanged();
}

QString PlanBuilderScreenState::startDateText() const
{
    // Uses a fixed English or Arabic locale, picked by the UI language, to show day, short month
    // name and four-digit year.
    return QLocale(gym::englishUi() ? QStringLiteral("en") : QStringLiteral("ar")).toString(m_startDate, QStringLiteral("d MMM yyyy"));
}

PlanBuilderScreenState::BuilderDay *PlanBuilderScreenState::dayOf(int weekday)
{
    // Returns a pointer into m_days. Any append or removal can invalidate it, which is why the
    // coroutines look the day up again after each await.
    for (BuilderDay &d : m_days)
        if (d.weekday == weekday) return &d;
    return nullptr;
}

PlanBuilderScreenState::BuilderDay *PlanBuilderScreenState::rowStillAt(int weekday, int position, const PlanExercise &row)
{
    BuilderDay *d = dayOf(weekday);
    // The size check comes before at(), so a day that got shorter returns null instead of reading
    // out of range.
    if (!d || position < 0 || position >= d->exercises.size() || d->exercises.at(position) != row) return nullptr;
    return d;
}

// Cards come out Sunday first (weekday 7, then 1–6), while labels[] is Monday first and indexed by
// w - 1. A weekday without a BuilderDay is off, with no title and no rows. When m_plans is unset
// or the id is not in the catalogue, the raw id is shown as the name.
QVariantList PlanBuilderScreenState::days() const
{
    static const char *labels[] = {"days.monday", "days.tuesday", "days.wednesday", "days.thursday",
                                   "days.friday", "days.saturday", "days.sunday"};
    const bool english = gym::englishUi();
    QVariantList out;
    for (int w : {7, 1, 2, 3, 4, 5, 6}) {
        const auto it = std::find_if(m_days.cbegin(), m_days.cend(), [w](const BuilderDay &d) { return d.weekday == w; });
        QVariantList rows;
        if (it != m_days.cend()) {
            for (const PlanExercise &e : it->exercises) {
                const std::optional<ExerciseModel> ex = m_plans ? m_plans->getExerciseById(e.exerciseId) : std::nullopt;
                rows.append(QVariantMap{{QStringLiteral("exerciseId"), e.exerciseId},
                                        {QStringLiteral("name"), ex ? ex->name(english, SettingsController::exerciseNamesInEnglish(m_settings)) : e.exerciseId},
                                        {QStringLiteral("summary"), prescriptionSummary(e)}});
            }
        }
        out.append(QVariantMap{{QStringLiteral("weekday"), w},
                               {QStringLiteral("label"), text(QString::fromLatin1(labels[w - 1]))},
                               {QStringLiteral("on"), it != m_days.cend()},
                               {QStringLiteral("title"), it != m_days.cend() ? it->title : QString()},
                               {QStringLiteral("exercises"), rows}});
    }
    return out;
}

QMap<int, QPair<QList<PlanExercise>, QString>> PlanBuilderScreenState::dayMap() const
{
    QMap<int, QPair<QList<PlanExercise>, QString>> out;
    for (const BuilderDay &d : m_days) {
        // Days that are on but have no rows are left out, so _create treats a week with no rows at
        // all as nothing to save. Blank titles get the translated workout-day label.
        if (d.exercises.isEmpty()) continue;
        const QString title = d.title.trimmed();
        out.insert(d.weekday, {d.exercises, title.isEmpty() ? text(QStringLiteral("gym.workout_day")) : title});
    }
    return out;
}

void PlanBuilderScreenState::applyPreset(const QString &key)
{
    // Replaces every day. An unknown key leaves the week empty but is still recorded as the
    // preset. Titles are translated now, so a later language change does not rename them.
    m_preset = key;
    m_days.clear();
    const auto add = [this](int w, const char *titleKey, const QStringList &focus) {
        m_days.append(BuilderDay{w, text(QString::fromLatin1(titleKey)), focus, {}});
    };
    if (key == QLatin1String("ppl")) {
        add(1, "plan.day.push", kPush);
        add(3, "plan.day.pull", kPull);
        add(5, "plan.day.legs", kLegs);
    } else if (key == QLatin1String("upper_lower")) {
        add(1, "plan.day.upper", kUpper);
        add(2, "plan.day.lower", kLegs);
        add(4, "plan.day.upper", kUpper);
        add(5, "plan.day.lower", kLegs);
    } else if (key == QLatin1String("full_body")) {
        for (int w : {1, 3, 5}) add(w, "plan.day.full_body", {});
    }
    emit daysChanged();
}

void PlanBuilderScreenState::toggleDay(int weekday)
{
    // The pointer's distance from m_days.data() is the index to remove. A new day gets the
    // translated default title and no focus muscles.
    if (BuilderDay *d = dayOf(weekday)) m_days.removeAt(d - m_days.data());
    else m_days.append(BuilderDay{weekday, text(QStringLiteral("gym.workout_day")), {}, {}});
    emit daysChanged();
}

void PlanBuilderScreenState::setTitle(int weekday, const QString &title)
{
    if (BuilderDay *d = dayOf(weekday)) d->title = title;
}

void PlanBuilderScreenState::removeExercise(int weekday, int position)
{
    BuilderDay *d = dayOf(weekday);
    if (!d || position < 0 || position >= d->exercises.size()) return;
    d->exercises.removeAt(position);
    emit daysChanged();
}

void PlanBuilderScreenState::stepWeeks(int direction)
{
    // Only the sign of `direction` counts: -3 steps down one week, while 0 or any positive value
    // steps up one. At 24 a further step clamps back to 24 and returns without a signal.
    const int next = std::clamp(m_weeks + (direction < 0 ? -1 : 1), kMinWeeks, kMaxWeeks);
    if (next == m_weeks) return;
    m_weeks = next;
    emit scheduleChanged();
}

// The returned task is discarded; the coroutine carries on by itself after this returns.
void PlanBuilderScreenState::addExercise(int weekday) { _addExercise(weekday); }

QCoro::Task<void> PlanBuilderScreenState::_addExercise(int weekday)
{
    // The QPointer shows whether the screen was destroyed while the picker was open. Nothing on
    // `this` is touched after the await unless self is still set.
    QPointer<PlanBuilderScreenState> self(this);
    BuilderDay *d = dayOf(weekday);
    if (!d) co_return;
    ExercisePickerScreenState::Options options;
    options.titleKey = QStringLiteral("gym.add_exercise");
    options.multiSelect = true;
    // Passes the catalogue id of the matched exercise, which can differ from the stored
    // exerciseId; unknown ids are passed as they are.
    for (const PlanExercise &e : d->exercises) {
        const std::optional<ExerciseModel> ex = m_plans ? m_plans->getExerciseById(e.exerciseId) : std::nullopt;
        options.alreadyAddedIds.append(ex ? ex->id : e.exerciseId);
    }
    options.relatedMuscles = d->focusMuscles;
    // A cleared title would leave the focus filter on without a chip to
    // turn it off.
    const QString title = d->title.trimmed();
    options.relatedLabel = title.isEmpty() ? text(QStringLiteral("gym.workout_day")) : title;
    auto pick = ExercisePickerScreenState::pick(options);
    const QList<ExerciseModel> picked = co_await pick;
    if (!self || picked.isEmpty()) co_return;
    // d may dangle after the await, so the day is looked up again. If the day was turned off
    // meanwhile, the picks are dropped. A day with 2 rows gives two picks the orders 3 and 4.
    d = dayOf(weekday);
    if (!d) co_return;
    for (const ExerciseModel &e : picked) d->exercises.append(newPlanExercise(int(d->exercises.size()) + 1, e.id));
    emit daysChanged();
}

void PlanBuilderScreenState::swapExercise(int weekday, int position) { _swapExercise(weekday, position); }

QCoro::Task<void> PlanBuilderScreenState::_swapExercise(int weekday, int position)
{
    QPointer<PlanBuilderScreenState> self(this);
    BuilderDay *d = dayOf(weekday);
    if (!d || position < 0 || position >= d->exercises.size()) co_return;
    // Copied so it can be compared after the await and used as the base of the new row.
    const PlanExercise old = d->exercises.at(position);
    ExercisePickerScreenState::Options options;
    options.titleKey = QStringLiteral("gym.swap_exercise");
    // Without m_plans, or when the id is not in the catalogue, replacing stays empty and the
    // picker opens without swap mode.
    options.replacing = m_plans ? m_plans->getExerciseById(old.exerciseId) : std::nullopt;
    auto pick = ExercisePickerScreenState::pick(options);
    const QList<ExerciseModel> picked = co_await pick;
    if (!self || picked.isEmpty()) co_return;
    // By position: an identical row elsewhere in the day is another row.
    d = rowStillAt(weekday, position, old);
    if (!d) co_return;
    PlanExerciseChanges c;
    // Only exerciseId is set in the changes; everything else comes from `old` through copyWith.
    c.exerciseId = picked.constFirst().id;
    d->exercises[position] = old.copyWith(c);
    emit daysChanged();
}

void PlanBuilderScreenState::editTargets(int weekday, int position) { _editTargets(weekday, position); }

QCoro::Task<void> PlanBuilderScreenState::_editTargets(int weekday, int position)
{
    QPointer<PlanBuilderScreenState> self(this);
    BuilderDay *d = dayOf(weekday);
    if (!d || position < 0 || position >= d->exercises.size()) co_return;
    const PlanExercise old = d->exercises.at(position);
    // The sheet yields the edited row, or nothing when dismissed; an edited row replaces the whole
    // row.
    auto sheet = TargetEditorSheetState::show(old);
    const std::optional<PlanExercise> edited = co_await sheet;
    if (!self || !edited) co_return;
    d = rowStillAt(weekday, position, old);
    if (!d) co_return;
    d->exercises[position] = *edited;
    emit daysChanged();
}

void PlanBuilderScreenState::pickStartDate() { _pickStartDate(); }

QCoro::Task<void> PlanBuilderScreenState::_pickStartDate()
{
    QPointer<PlanBuilderScreenState> self(this);
    auto sheet = Navigator::instance()->openForResult(
        Navigator::Sheet, QStringLiteral("qrc:/Nalvo/screens/gym/StartDateSheet.qml"),
        {{QStringLiteral("selected"), m_startDate}, {QStringLiteral("first"), firstDate()}, {QStringLiteral("last"), lastDate()}});
    const QVariant chosen = co_await sheet;
    // The sheet's answer is checked again here: a non-date, invalid or out-of-range value is
    // ignored.
    if (!self || !chosen.canConvert<QDate>()) co_return;
    const QDate date = chosen.toDate();
    if (date.isValid() && date >= firstDate() && date <= lastDate()) setStartDate(date);
}

void PlanBuilderScreenState::create()
{
    // A second tap while a save is running is ignored. m_saving is set in _create before its first
    // await, so this check already applies.
    if (m_saving) return;
    _create();
}

QCoro::Task<void> PlanBuilderScreenState::_create()
{
    QPointer<PlanBuilderScreenState> self(this);
    const auto days = dayMap();
    // Nothing is written when no day has exercises; an error toast explains why and m_saving stays
    // false.
    if (days.isEmpty()) {
        qCInfo(lcFitness).noquote() << QStringLiteral("[plan_builder] _create aborted — no days with exercises");
        toast(text(QStringLiteral("plan.error_no_days")), true);
        co_return;
    }
    const QString trimmed = m_name.trimmed();
    const QString name = trimmed.isEmpty() ? text(QStringLiteral("plan.default_name")) : trimmed;
    m_saving = true;
    emit savingChanged();
    try {
        // A missing controller reaches the same catch as any exception from the write, which shows
        // the creation error toast.
        if (!m_plans) throw std::runtime_error("No plan store");
        // The start date is stored as the start of that day in Clock's zone.
        auto write = m_plans->createManualPlan(name, m_startDate.startOfDay(Clock::zone()), days, m_weeks);
        co_await write;
        if (self) {
            // A positive route id closes that exact route; with 0 the top screen is popped.
            if (self->m_routeId > 0) Navigator::instance()->close(self->m_routeId);
            else Navigator::instance()->pop();
        }
        // This toast does not use `this`, so it shows even if the screen was destroyed during the
        // write.
        toast(text(QStringLiteral("plan.created")), false);
    } catch (const std::exception &) {
        toast(text(QStringLiteral("plan.error_create")), true);
    }
    // The flag is reset after both success and failure, and only through self, since the object
    // may be gone.
    if (self) {
        self->m_saving = false;
        emit self->savingChanged();
    }
}

#include "screens/fitness/ExerciseSessionDetailScreenState.h"

#include "controllers/ExerciseSessionController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "screens/gym/GymText.h"
#include "translations/AppTranslations.h"
#include "utils/BusyAction.h"
#include "utils/Console.h"
#include "utils/ErrorText.h"
#include "widgets/AppToast.h"
#include "widgets/kit/Kit.h"

#include <QLocale>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {
// Not `tr`: inside the class that name is QObject::tr, which hands the key back.
QString text(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

bool englishNames()
{
    const auto *settings = Registry::find<SettingsController>();
    return settings && settings->showExerciseEnglishNames();
}

void greenToast(const char *title, const char *message)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0x10B981);
    options.margin = QMargins(16, 16, 16, 16);
    options.borderRadius = 12;
    options.durationMs = 2000;
    AppToast::show(text(title), text(message), options);
}

void redToast(const QString &message)
{
    AppToast::Options options;
    options.backgroundColor = QColor(0xEF4444);
    options.margin = QMargins(16, 16, 16, 16);
    options.borderRadius = 12;
    AppToast::show(text("common.error"), message, options);
}
} // namespace

QString ExerciseSessionDetailScreenState::_formatDuration(int seconds)
{
    return QString::number(seconds / 60) + QLatin1Char(':') + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString ExerciseSessionDetailScreenState::_formatSlug(const QString &slug)
{
    if (slug.isEmpty()) return slug;
    QString spaced = slug;
    spaced.replace(QLatin1Char('_'), QLatin1Char(' ')).replace(QLatin1Char('-'), QLatin1Char(' '));
    QStringList words = spaced.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &w : words) w = w.left(1).toUpper() + w.mid(1).toLower();
    return words.join(QLatin1Char(' '));
}

ExerciseSessionDetailScreenState::ExerciseSessionDetailScreenState(QObject *parent) : QObject(parent)
{
    if (auto *settings = Registry::find<SettingsController>())
        connect(settings, &SettingsController::showExerciseEnglishNamesChanged, this,
                &ExerciseSessionDetailScreenState::changed);
}

void ExerciseSessionDetailScreenState::setSession(const QVariant &value)
{
    open(value.value<ExerciseSession>(), m_openedCalories);
}

void ExerciseSessionDetailScreenState::setCalories(int calories)
{
    m_openedCalories = calories;
    if (!m_editing) m_currentCalories = calories;
    emit changed();
}

void ExerciseSessionDetailScreenState::open(const ExerciseSession &session, int calories)
{
    m_session = session;
    m_openedCalories = calories;
    m_currentCalories = calories;
    const auto *plans = Registry::find<WorkoutPlansController>();
    m_exercise = plans ? plans->getExerciseBySlug(session.exerciseSlug) : std::nullopt;
    m_sets.clear();
    for (const WorkoutSet &s : session.sets) m_sets.append({s.reps, s.weight});
    emit changed();
}

QString ExerciseSessionDetailScreenState::title() const
{
    if (!m_exercise) return m_session.exerciseName;
    if (englishNames() && !m_exercise->nameEn.isEmpty()) return m_exercise->nameEn;
    return m_exercise->name(gym::englishUi(), false);
}

QString ExerciseSessionDetailScreenState::dateText() const
{
    const QDateTime when = m_session.completedAt.value_or(m_session.createdAt);
    const QLocale locale(gym::englishUi() ? QLocale::English : QLocale::Arabic);
    return locale.toString(when.toLocalTime().date(), QStringLiteral("dd MMM yyyy"));
}

QString ExerciseSessionDetailScreenState::primaryMuscle() const
{
    if (!m_exercise) return {};
    if (englishNames() && !m_exercise->primaryMuscleEn.isEmpty()) return _formatSlug(m_exercise->primaryMuscleEn);
    return m_exercise->primaryMuscle(gym::englishUi());
}

QString ExerciseSessionDetailScreenState::equipment() const
{
    if (!m_exercise || m_exercise->equipment.isEmpty()) return {};
    return m_exercise->equipmentSummary(gym::englishUi(), [](const QString &key) { return AppTranslations::tr(key); });
}

QStringList ExerciseSessionDetailScreenState::muscleLabels() const
{
    return m_exercise ? m_exercise->muscleLabels(gym::englishUi()) : QStringList();
}

QVariantList ExerciseSessionDetailScreenState::setsValue() const
{
    QVariantList out;
    for (const SetData &s : m_sets)
        out.append(QVariantMap{{QStringLiteral("reps"), s.reps},
                               {QStringLiteral("weight"), s.weight},
                               {QStringLiteral("time"), _formatDuration(s.reps)},
                               {QStringLiteral("weightText"), QString::number(s.weight, 'f', 1)}});
    return out;
}

int ExerciseSessionDetailScreenState::totalVolume() const
{
    double v = 0;
    for (const SetData &s : m_sets) v += s.reps * s.weight;
    return int(std::lround(v));
}

void ExerciseSessionDetailScreenState::_recalculateMetrics()
{
    ExerciseSession copy = m_session;
    copy.sets.clear();
    for (const SetData &s : m_sets) {
        WorkoutSet w;
        w.reps = s.reps;
        w.weight = s.weight;
        copy.sets.append(w);
    }
    const auto *fitness = Registry::find<FitnessController>();
    m_currentCalories = fitness ? fitness->calculateSessionCalories(copy) : 0;
    emit changed();
}

void ExerciseSessionDetailScreenState::startEdit()
{
    m_editing = true;
    emit changed();
}

void ExerciseSessionDetailScreenState::cancelEdit()
{
    m_editing = false;
    open(m_session, m_openedCalories);
}

void ExerciseSessionDetailScreenState::stepReps(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    m_sets[index].reps = std::clamp(m_sets[index].reps + (direction > 0 ? 1 : -1), 0, kMaxReps);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::stepTime(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    m_sets[index].reps = std::clamp(m_sets[index].reps + (direction > 0 ? 5 : -5), 0, kMaxSeconds);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::stepWeight(int index, int direction)
{
    if (index < 0 || index >= m_sets.size()) return;
    m_sets[index].weight = std::clamp(m_sets[index].weight + (direction > 0 ? 2.5 : -2.5), 0.0, kMaxWeight);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::addSet()
{
    m_sets.append(m_sets.isEmpty() ? SetData{isTimeBased() ? 30 : 10, 0} : m_sets.last());
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::removeSet(int index)
{
    if (m_sets.size() <= 1) {
        gym::warningToast(QStringLiteral("fitness.errorMinOneSet"));
        emit changed(); // the swiped card comes back
        return;
    }
    if (index < 0 || index >= m_sets.size()) return;
    m_sets.removeAt(index);
    _recalculateMetrics();
}

void ExerciseSessionDetailScreenState::_close()
{
    if (m_routeId > 0) Navigator::instance()->close(m_routeId);
}

void ExerciseSessionDetailScreenState::save() { _saveChanges(); }

QCoro::Task<void> ExerciseSessionDetailScreenState::_saveChanges()
{
    if (m_saving) co_return;
    QList<WorkoutSet> sets;
    for (const SetData &s : m_sets) {
        WorkoutSet w;
        w.reps = s.reps;
        w.weight = s.weight;
        sets.append(w);
    }
    auto saving = runBusy(this, [this](bool busy) {
            m_saving = busy;
            emit changed();
        },
        [id = m_session.id, sets]() {
            auto *store = Registry::find<ExerciseSessionController>();
            if (!store) throw std::runtime_error("ExerciseSessionController is not registered");
            return store->updateExerciseSession(id, sets);
        },
        {.logPrefix = QStringLiteral("Error saving session: "),
         .failed = [](const std::exception &) { redToast(text("fitness.errorSavingChanges")); },
         .done = [this] {
             _close();
             greenToast("fitness.saved", "fitness.exerciseUpdatedSuccess");
         }});
    co_await saving;
}

void ExerciseSessionDetailScreenState::confirmDelete() { _showDeleteConfirmation(); }

QCoro::Task<void> ExerciseSessionDetailScreenState::_showDeleteConfirmation()
{
    QPointer<ExerciseSessionDetailScreenState> self(this);
    auto sheet = showNalvoSheet(QStringLiteral("qrc:/Nalvo/screens/home/DeleteMealSheet.qml"),
                                {{QStringLiteral("titleKey"), QStringLiteral("fitness.deleteExerciseTitle")},
                                 {QStringLiteral("confirmKey"), QStringLiteral("fitness.deleteExerciseConfirm")}});
    const QVariant answer = co_await sheet;
    if (!self || answer.toBool() != true) co_return;
    auto removal = self->deleteSession();
    co_await removal;
}

QCoro::Task<void> ExerciseSessionDetailScreenState::deleteSession()
{
    if (m_deleting) co_return;
    auto removal = runBusy(this, [this](bool busy) { m_deleting = busy; },
        [id = m_session.id]() {
            auto *store = Registry::find<ExerciseSessionController>();
            if (!store) throw std::runtime_error("ExerciseSessionController is not registered");
            return store->deleteExerciseSession(id);
        },
        {.logPrefix = QStringLiteral("Error deleting session: "),
         .failed = [](const std::exception &e) { redToast(userErrorText(e)); },
         .done = [this] {
             _close();
             greenToast("fitness.deleted", "fitness.exerciseDeletedSuccess");
         }});
    co_await removal;
}

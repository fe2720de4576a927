#pragma once

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/ExerciseSessionController.h"
#include "models/ExerciseModel.h"
#include "models/ExerciseSessionModels.h"
#include "utils/KeyedListModel.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/QQmlParserStatus>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One set as the detail screen edits it: reps (seconds for a timed
// exercise) and weight.
struct SetData {
    int reps = 0;
    double weight = 0;
    bool operator==(const SetData &) const = default;
};

struct SessionSetRow {
    QString key; // given as the set is opened or added, kept while it stays
    SetData set;
};

// The sets of the detail screen, keyed so that stepping or removing one set
// leaves the cards of the others as they are.
class SessionSetsModel : public KeyedListModel<SessionSetRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by ExerciseSessionDetailScreenState")
public:
    enum Roles { KeyRole = Qt::UserRole + 1, RepsRole, WeightRole, TimeRole, WeightTextRole };
    explicit SessionSetsModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setSets(const QList<SetData> &sets, const QList<int> &keys);

protected:
    QString keyOf(const SessionSetRow &row) const override { return row.key; }
    bool update(SessionSetRow &held, SessionSetRow &incoming) override;
};

// A logged lift: its sets, calories and volume; edited (steppers, add,
// remove, Cancel), saved or deleted by its document id.
class ExerciseSessionDetailScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(FitnessController *fitness MEMBER m_fitness REQUIRED)
    Q_PROPERTY(ExerciseSessionController *sessions MEMBER m_sessions REQUIRED)
    Q_PROPERTY(QVariant session READ sessionValue WRITE setSession NOTIFY changed)
    Q_PROPERTY(int calories READ currentCalories WRITE setCalories NOTIFY changed)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(QVariant exercise READ exerciseValue NOTIFY changed)
    Q_PROPERTY(bool hasExercise READ hasExercise NOTIFY changed)
    Q_PROPERTY(bool isTimeBased READ isTimeBased NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString workoutTitle READ workoutTitle NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
    Q_PROPERTY(QString primaryMuscle READ primaryMuscle NOTIFY changed)
    Q_PROPERTY(QString equipment READ equipment NOTIFY changed)
    Q_PROPERTY(QStringList muscleLabels READ muscleLabels NOTIFY changed)
    Q_PROPERTY(SessionSetsModel *sets READ setsModel CONSTANT)
    Q_PROPERTY(int setCount READ setCount NOTIFY changed)
    Q_PROPERTY(int totalVolume READ totalVolume NOTIFY changed)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    static constexpr int kMaxReps = 999;
    // A timed set holds up to an hour: its count is seconds, not reps.
    static constexpr int kMaxSeconds = 3600;
    static constexpr double kMaxWeight = 1000;

    // Seconds as m:ss.
    static QString _formatDuration(int seconds);
    // "barbell_back-squat" -> "Barbell Back Squat".
    static QString _formatSlug(const QString &slug);

    explicit ExerciseSessionDetailScreenState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *c) { m_settings = c; wire(); }
    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *c) { m_plans = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    QVariant sessionValue() const { return QVariant::fromValue(m_session); }
    void setSession(const QVariant &value);
    void open(const ExerciseSession &session, int calories);
    int currentCalories() const { return m_currentCalories; }
    void setCalories(int calories);
    QVariant exerciseValue() const { return m_exercise ? QVariant::fromValue(*m_exercise) : QVariant(); }
    bool hasExercise() const { return m_exercise.has_value(); }
    bool isTimeBased() const { return m_exercise && m_exercise->isTimeBased(); }
    QString title() const;
    QString workoutTitle() const { return m_session.workoutTitle; }
    QString dateText() const;
    QString primaryMuscle() const;
    QString equipment() const;
    QStringList muscleLabels() const;
    SessionSetsModel *setsModel() const { return m_setRows; }
    const QList<SetData> &sets() const { return m_sets; }
    int setCount() const { return int(m_sets.size()); }
    int totalVolume() const;
    bool editing() const { return m_editing; }
    bool saving() const { return m_saving; }

    Q_INVOKABLE void startEdit();
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void stepReps(int index, int direction);
    Q_INVOKABLE void stepTime(int index, int direction);
    Q_INVOKABLE void stepWeight(int index, int direction);
    Q_INVOKABLE void addSet();
    // Keeps the last set (with a warning).
    Q_INVOKABLE void removeSet(int index);
    Q_INVOKABLE void save();
    Q_INVOKABLE void confirmDelete();
    QCoro::Task<void> _saveChanges();
    QCoro::Task<void> deleteSession();

signals:
    void changed();

private:
    bool englishNames() const;
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    QPointer<SettingsController> m_settings;
    QPointer<WorkoutPlansController> m_plans;
    QPointer<FitnessController> m_fitness;
    QPointer<ExerciseSessionController> m_sessions;
    void _recalculateMetrics();
    void _publishSets();
    void _close();
    QCoro::Task<void> _showDeleteConfirmation();

    ExerciseSession m_session;
    int m_openedCalories = 0;
    std::optional<ExerciseModel> m_exercise;
    QList<SetData> m_sets;
    QList<int> m_setKeys; // one per set, in order
    int m_nextSetKey = 1;
    SessionSetsModel *m_setRows;
    int m_currentCalories = 0;
    bool m_editing = false;
    bool m_saving = false;
    bool m_deleting = false;
    int m_routeId = 0;
};

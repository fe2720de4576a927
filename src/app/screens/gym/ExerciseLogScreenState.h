#pragma once

#include "controllers/ExerciseSessionController.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/ExerciseModel.h"
#include "models/ExerciseSessionModels.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One set as the log screen edits it.
struct EditableSet {
    int id = 0; // stable while the set lives, so its card keeps its input
    int reps = 0;
    double weightKg = 0;
    bool operator==(const EditableSet &o) const { return reps == o.reps && weightKg == o.weightKg; }
};

// Logging one planned exercise on one date: the sets (pre-filled from the
// stored session or the plan), a note and a difficulty, saved as the dated
// session of that exercise.
class ExerciseLogScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(ExerciseSessionController *sessions READ sessions WRITE setSessions REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(QVariant planId READ planIdValue WRITE setPlanId NOTIFY argumentsChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant planExercise READ planExerciseValue WRITE setPlanExercise NOTIFY argumentsChanged)
    Q_PROPERTY(QVariant exercise READ exerciseValue WRITE setExercise NOTIFY argumentsChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)
    Q_PROPERTY(QString title READ title NOTIFY namesChanged)
    Q_PROPERTY(QStringList cues READ cues NOTIFY namesChanged)
    Q_PROPERTY(QString targetText READ targetText NOTIFY argumentsChanged)
    Q_PROPERTY(QString weightTargetText READ weightTargetText NOTIFY argumentsChanged)
    Q_PROPERTY(QString restText READ restText NOTIFY argumentsChanged)
    Q_PROPERTY(bool bodyweight READ bodyweight NOTIFY argumentsChanged)
    Q_PROPERTY(KeyedMapModel *sets READ setsModel CONSTANT)
    Q_PROPERTY(int setCount READ setCount NOTIFY setsChanged)
    Q_PROPERTY(QString note READ note WRITE setNote NOTIFY noteChanged)
    Q_PROPERTY(QString difficulty READ difficulty NOTIFY difficultyChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    // A day still to come: shown, but not logged until it comes.
    Q_PROPERTY(bool futureDay READ futureDay NOTIFY argumentsChanged)
public:
    static constexpr int kMaxReps = 999;
    static constexpr double kMaxWeight = 300;

    // The first run of digits as a number; 0 without one ("8-12": 8).
    static int leadingInt(const QString &text);
    // The stored sets, or else the plan's targets (3 sets when it has none).
    static QList<EditableSet> prefill(const std::optional<ExerciseSessionV2> &session, const PlanExercise &planExercise);
    // The sets a save stores: those with reps, stamped `timestamp`.
    static QList<SetEntryV2> setsToSave(const QList<EditableSet> &sets, bool bodyweight,
                                        std::optional<int> restSeconds, qint64 timestamp);

    explicit ExerciseLogScreenState(QObject *parent = nullptr);

    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *plans);
    ExerciseSessionController *sessions() const { return m_sessions; }
    void setSessions(ExerciseSessionController *sessions);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *settings);

    void classBegin() override {}
    void componentComplete() override;

    // Opens the screen's state for C++ callers and tests.
    void open(std::optional<QString> planId, const QString &date, const PlanExercise &planExercise,
              const ExerciseModel &exercise);

    QVariant planIdValue() const { return m_planId ? QVariant(*m_planId) : QVariant(); }
    void setPlanId(const QVariant &id);
    QString date() const { return m_date; }
    void setDate(const QString &date);
    QVariant planExerciseValue() const { return QVariant::fromValue(m_planExercise); }
    void setPlanExercise(const QVariant &value);
    QVariant exerciseValue() const { return m_exercise ? QVariant::fromValue(*m_exercise) : QVariant(); }
    // An ExerciseModel, or a catalogue id looked up once the catalogue has it.
    void setExercise(const QVariant &value);

    bool ready() const { return m_ready; }
    QString title() const;
    QStringList cues() const;
    QString targetText() const;
    QString weightTargetText() const;
    QString restText() const;
    bool bodyweight() const { return m_exercise && m_exercise->isBodyweightOnly; }
    KeyedMapModel *setsModel() const { return m_setsModel; }
    const QList<EditableSet> &sets() const { return m_sets; }
    int setCount() const { return int(m_sets.size()); }
    QString note() const { return m_note; }
    void setNote(const QString &note);
    QString difficulty() const { return m_difficulty.value_or(QString()); }
    bool saving() const { return m_saving; }
    bool futureDay() const;

    // Set cards, by the set's key.
    Q_INVOKABLE void stepReps(const QString &key, int direction);
    Q_INVOKABLE void stepWeight(const QString &key, int direction);
    // Typed text, committed when the field loses focus; unreadable text changes nothing.
    Q_INVOKABLE void typeReps(const QString &key, const QString &text);
    Q_INVOKABLE void typeWeight(const QString &key, const QString &text);
    // The text of the field being typed in (field "reps" or "weight"), not yet committed.
    Q_INVOKABLE void draft(const QString &key, const QString &field, const QString &text);
    Q_INVOKABLE void duplicate(const QString &key);
    Q_INVOKABLE void remove(const QString &key);
    Q_INVOKABLE void addSet();
    // Tapping the chosen difficulty again clears it.
    Q_INVOKABLE void chooseDifficulty(const QString &value);
    // Ignored while a save runs.
    Q_INVOKABLE void save();
    // True when the session was stored (and the screen closed).
    QCoro::Task<bool> saveNow();

signals:
    void argumentsChanged();
    void readyChanged();
    void namesChanged();
    void setsChanged();
    void noteChanged();
    void difficultyChanged();
    void savingChanged();

private:
    void tryPrefill();
    void resolveExercise();
    int indexOf(const QString &key) const;
    EditableSet newSet(int reps, double weight);
    void setsEdited();
    void commitDraft();
    void setSaving(bool saving);

    QPointer<WorkoutPlansController> m_plans;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    QPointer<ExerciseSessionController> m_sessions;
    std::optional<QString> m_planId;
    QString m_date;
    PlanExercise m_planExercise;
    std::optional<ExerciseModel> m_exercise;
    QString m_exerciseId; // waiting for the catalogue
    bool m_complete = false;
    bool m_ready = false;
    int m_routeId = 0;
    QList<EditableSet> m_sets;
    int m_nextSetId = 1;
    KeyedMapModel *m_setsModel;
    QString m_note;
    std::optional<QString> m_difficulty;
    bool m_saving = false;
    struct Draft {
        QString key;
        QString field;
        QString text;
    };
    std::optional<Draft> m_draft;
};

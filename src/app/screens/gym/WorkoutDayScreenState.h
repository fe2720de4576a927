#pragma once

#include "controllers/ExerciseSessionController.h"
#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/ExerciseModel.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedMapModel.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

// A weight in kg as text: whole numbers without a point (40), otherwise one
// decimal (42.5). An exact half of a tenth rounds up: 42.25 gives 42.3.
QString fmtKg(double kg);
// "3 × 8-12 @ 40 kg"; "—" for empty reps; the weight part only with a weight.
QString prescriptionSummary(const PlanExercise &exercise);

// One day of the active plan: its title, how many of its exercises are
// logged as completed, and a row per exercise that opens its log screen.
// Everything follows the live plan days, catalogue and sessions.
class WorkoutDayScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(ExerciseSessionController *sessions READ sessions WRITE setSessions REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(QString planId READ planId WRITE setPlanId NOTIFY argumentsChanged)
    Q_PROPERTY(QString date READ date WRITE setDate NOTIFY argumentsChanged)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY changed)
    Q_PROPERTY(int completed READ completed NOTIFY changed)
    Q_PROPERTY(int total READ total NOTIFY changed)
    Q_PROPERTY(double fraction READ fraction NOTIFY changed)
    Q_PROPERTY(int percent READ percent NOTIFY changed)
    Q_PROPERTY(KeyedMapModel *rows READ rows CONSTANT)
public:
    // completed ÷ total, 0 below one exercise.
    static double progressFraction(int completed, int total);
    // The fraction in whole percent, halves away from zero (1 of 8: 13).
    static int progressPercent(int completed, int total);

    explicit WorkoutDayScreenState(QObject *parent = nullptr);

    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *plans);
    ExerciseSessionController *sessions() const { return m_sessions; }
    void setSessions(ExerciseSessionController *sessions);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *settings);

    QString planId() const { return m_planId; }
    void setPlanId(const QString &id);
    QString date() const { return m_date; }
    void setDate(const QString &date);
    QString title() const { return m_title; }
    bool isEmpty() const { return m_total == 0; }
    int completed() const { return m_completed; }
    int total() const { return m_total; }
    double fraction() const { return progressFraction(m_completed, m_total); }
    int percent() const { return progressPercent(m_completed, m_total); }
    KeyedMapModel *rows() const { return m_rows; }

    // Opens the exercise log of a row whose exercise is in the catalogue.
    Q_INVOKABLE void openRow(const QString &key);

signals:
    void argumentsChanged();
    void changed();

private:
    void rebuild();
    std::optional<ExerciseModel> catalogueExercise(const QString &id) const;

    QPointer<WorkoutPlansController> m_plans;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    QPointer<ExerciseSessionController> m_sessions;
    QString m_planId;
    QString m_date;
    QString m_title;
    int m_completed = 0;
    int m_total = 0;
    QList<PlanExercise> m_exercises;
    KeyedMapModel *m_rows;
};

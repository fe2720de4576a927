#pragma once

#include "controllers/LanguageController.h"
#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A week template put together by hand (presets, seven days, exercises and
// their targets, 1–24 weeks, a start date) and turned into a dated plan.
class PlanBuilderScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans MEMBER m_plans REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(QString name MEMBER m_name NOTIFY nameChanged)
    Q_PROPERTY(QString preset READ preset NOTIFY daysChanged)
    // Seven cards, Sunday first: {weekday, label, on, title, exercises: [{name, summary}]}.
    Q_PROPERTY(QVariantList days READ days NOTIFY daysChanged)
    Q_PROPERTY(int weeks READ weeks NOTIFY scheduleChanged)
    Q_PROPERTY(QDate startDate READ startDate WRITE setStartDate NOTIFY scheduleChanged)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY scheduleChanged)
    Q_PROPERTY(QDate firstDate READ firstDate CONSTANT)
    Q_PROPERTY(QDate lastDate READ lastDate CONSTANT)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(int routeId MEMBER m_routeId)
public:
    struct BuilderDay {
        int weekday = 1;
        QString title;
        QStringList focusMuscles;
        QList<PlanExercise> exercises;
    };
    static constexpr int kMinWeeks = 1, kMaxWeeks = 24;

    explicit PlanBuilderScreenState(QObject *parent = nullptr);

    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *settings);

    QString preset() const { return m_preset; }
    QVariantList days() const;
    // The exercise rows of a weekday's card ({key, name, summary}), kept in
    // step with days(); a row's key is its exercise id and its occurrence
    // among alike rows.
    Q_INVOKABLE KeyedMapModel *exercisesOf(int weekday) const { return m_exerciseRows.value(weekday); }
    int weeks() const { return m_weeks; }
    QDate startDate() const { return m_startDate; }
    void setStartDate(const QDate &date);
    QString startDateText() const;
    QDate firstDate() const;
    QDate lastDate() const;
    bool saving() const { return m_saving; }
    const QList<BuilderDay> &builderDays() const { return m_days; }

    // The days with exercises, by weekday: (exercises, trimmed title or "Workout").
    QMap<int, QPair<QList<PlanExercise>, QString>> dayMap() const;

    Q_INVOKABLE void applyPreset(const QString &key);
    Q_INVOKABLE void toggleDay(int weekday);
    // The typed title; no change signal, so the field keeps its caret.
    Q_INVOKABLE void setTitle(int weekday, const QString &title);
    Q_INVOKABLE void addExercise(int weekday);
    Q_INVOKABLE void swapExercise(int weekday, int position);
    Q_INVOKABLE void editTargets(int weekday, int position);
    Q_INVOKABLE void removeExercise(int weekday, int position);
    Q_INVOKABLE void stepWeeks(int direction);
    Q_INVOKABLE void pickStartDate();
    Q_INVOKABLE void create();

signals:
    void nameChanged();
    void daysChanged();
    void scheduleChanged();
    void savingChanged();

private:
    void syncExerciseRows();
    BuilderDay *dayOf(int weekday);
    // The day, when the row the picker or the sheet was opened for is still in its place.
    BuilderDay *rowStillAt(int weekday, int position, const PlanExercise &row);
    QCoro::Task<void> _addExercise(int weekday);
    QCoro::Task<void> _swapExercise(int weekday, int position);
    QCoro::Task<void> _editTargets(int weekday, int position);
    QCoro::Task<void> _pickStartDate();
    QCoro::Task<void> _create();

    QPointer<WorkoutPlansController> m_plans;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    QString m_name;
    QList<BuilderDay> m_days; // insertion order
    QHash<int, KeyedMapModel *> m_exerciseRows; // by weekday
    int m_weeks = 4;
    QDate m_startDate;
    QString m_preset;
    bool m_saving = false;
    int m_routeId = 0;
};

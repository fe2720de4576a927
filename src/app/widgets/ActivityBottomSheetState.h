#pragma once

#include "controllers/ActivityLogController.h"
#include "controllers/FitnessController.h"
#include "models/HealthRecords.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// One activity of the training log in a sheet: viewed, edited (one atomic
// replacement) or deleted. Taps while a write runs are ignored.
class ActivityBottomSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Edits go through the fitness controller, deletions through the activity log.
    Q_PROPERTY(FitnessController *fitness MEMBER m_fitness REQUIRED)
    Q_PROPERTY(ActivityLogController *activities MEMBER m_activities REQUIRED)
    Q_PROPERTY(QVariant activity READ activityValue WRITE setActivity NOTIFY changed)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(bool editing READ editing NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText WRITE setDurationText NOTIFY changed)
    Q_PROPERTY(QString caloriesText READ caloriesText WRITE setCaloriesText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(QString selectedIntensity READ selectedIntensity WRITE setSelectedIntensity NOTIFY changed)
    Q_PROPERTY(QString intensityLabel READ intensityLabel NOTIFY changed)
    Q_PROPERTY(QString emoji READ emoji NOTIFY changed)
    Q_PROPERTY(QString dateText READ dateText NOTIFY changed)
public:
    // The three stored words, light to intense.
    static QStringList intensityWords();
    // The translation of a stored word; any other word unchanged.
    static QString _getIntensityLabel(const QString &word);
    // "dd MMM yyyy" in Arabic whatever the interface language.
    static QString _formatDate(const QDateTime &when);

    explicit ActivityBottomSheetState(QObject *parent = nullptr) : QObject(parent) {}
    ActivityBottomSheetState(FitnessController *fitness, ActivityLogController *activities, QObject *parent = nullptr)
        : QObject(parent), m_fitness(fitness), m_activities(activities)
    {
    }

    QVariant activityValue() const { return QVariant::fromValue(m_activity); }
    void setActivity(const QVariant &value);
    bool editing() const { return m_editing; }
    bool busy() const { return m_busy; }
    QString name() const { return m_name; }
    void setName(const QString &v) { m_name = v; emit changed(); }
    QString durationText() const { return m_duration; }
    void setDurationText(const QString &v);
    QString caloriesText() const { return m_calories; }
    void setCaloriesText(const QString &v);
    QString notes() const { return m_notes; }
    void setNotes(const QString &v) { m_notes = v; emit changed(); }
    QString selectedIntensity() const { return m_intensity; }
    void setSelectedIntensity(const QString &v) { m_intensity = v; emit changed(); }
    QString intensityLabel() const { return _getIntensityLabel(m_intensity); }
    QString emoji() const { return UnifiedWorkoutItem::_getActivityEmoji(m_name); }
    QString dateText() const { return _formatDate(m_activity.timestamp); }

    Q_INVOKABLE QString labelOf(const QString &word) const { return _getIntensityLabel(word); }
    Q_INVOKABLE void startEdit();
    Q_INVOKABLE void cancelEdit();
    Q_INVOKABLE void save();
    Q_INVOKABLE void confirmDelete();
    // The replacement a save writes, or nothing when a number does not read.
    std::optional<ActivityModel> replacement() const;
    QCoro::Task<void> _updateActivity();
    QCoro::Task<void> deleteActivity();

signals:
    void changed();

private:
    void _reset();
    QCoro::Task<void> _showDeleteConfirmation();
    void _close();
    void setBusy(bool busy);

    FitnessController *m_fitness = nullptr;
    ActivityLogController *m_activities = nullptr;
    ActivityModel m_activity;
    int m_routeId = 0;
    bool m_editing = false;
    bool m_busy = false;
    QString m_name;
    QString m_duration;
    QString m_calories;
    QString m_notes;
    QString m_intensity;
};

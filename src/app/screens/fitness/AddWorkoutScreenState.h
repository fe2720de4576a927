#pragma once

#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/UserController.h"
#include "models/HealthRecords.h"
#include "utils/KeyedListModel.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// One card of the type grid: names and intensity labels in the language of
// the moment the screen opened.
struct WorkoutTypeEntry {
    QString name;
    QString activityType;
    QString icon;
    QStringList intensities; // light, moderate, intense
    QList<double> mets;      // one per intensity
    bool manual = false;
};

struct WorkoutDayChip {
    QString dayKey;
    QString weekday; // short Arabic name
    QString day;     // day of month, Arabic digits
    bool selected = false;
    bool operator==(const WorkoutDayChip &) const = default;
};

// The day selector's seven chips, keyed by day.
class WorkoutDaysModel : public KeyedListModel<WorkoutDayChip> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by AddWorkoutScreenState")
public:
    enum Roles { DayKeyRole = Qt::UserRole + 1, WeekdayRole, DayRole, SelectedRole };
    explicit WorkoutDaysModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    // The last seven days up to today, the one of `selected` marked.
    void setDays(const QDate &today, const QDate &selected);

protected:
    QString keyOf(const WorkoutDayChip &row) const override { return row.dayKey; }
    bool update(WorkoutDayChip &held, WorkoutDayChip &incoming) override;
};

// Recording one activity by hand: a type (or a manual entry), an intensity,
// the minutes, the calories (estimated from MET x weight x time for the
// table types) and notes, for the given day or one of the last seven.
class AddWorkoutScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(FitnessController *fitness MEMBER m_fitness REQUIRED)
    Q_PROPERTY(UserController *user MEMBER m_user REQUIRED)
    Q_PROPERTY(QString dayKey READ dayKey WRITE setDayKey NOTIFY changed)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(bool showDaySelector READ showDaySelector NOTIFY changed)
    Q_PROPERTY(WorkoutDaysModel *days READ days CONSTANT)
    Q_PROPERTY(QVariantList types READ types CONSTANT)
    Q_PROPERTY(int selectedType READ selectedType NOTIFY changed)
    Q_PROPERTY(bool isManual READ isManual NOTIFY changed)
    Q_PROPERTY(QStringList intensities READ intensities NOTIFY changed)
    Q_PROPERTY(QString selectedIntensity READ selectedIntensity NOTIFY changed)
    Q_PROPERTY(QString durationText READ durationText WRITE setDurationText NOTIFY changed)
    Q_PROPERTY(QString caloriesText READ caloriesText WRITE setCaloriesText NOTIFY changed)
    Q_PROPERTY(QString notes READ notes WRITE setNotes NOTIFY changed)
    Q_PROPERTY(bool saving READ saving NOTIFY changed)
public:
    // Today and the six calendar days before it, newest first.
    static QList<QDate> last7Days(const QDate &today);
    // MET x kg x minutes / 60, halves away from zero.
    static int estimateCalories(double met, double kg, int minutes);
    // The whole number a text holds, if it is one.
    static std::optional<int> wholeNumber(const QString &text);

    explicit AddWorkoutScreenState(QObject *parent = nullptr);
    void classBegin() override {}
    void componentComplete() override {}

    // --- controllers, set where the state is created

    QString dayKey() const { return m_dayKey; }
    void setDayKey(const QString &key);
    bool showDaySelector() const { return m_dayKey.isEmpty(); }
    WorkoutDaysModel *days() const { return m_days; }
    QVariantList types() const;
    int selectedType() const { return m_selected; }
    bool isManual() const { return m_selected >= 0 && m_types.at(m_selected).manual; }
    QStringList intensities() const { return m_selected >= 0 ? m_types.at(m_selected).intensities : QStringList(); }
    QString selectedIntensity() const { return m_intensity; }
    QString durationText() const { return m_duration; }
    void setDurationText(const QString &text);
    QString caloriesText() const { return m_calories; }
    void setCaloriesText(const QString &text);
    QString notes() const { return m_notes; }
    void setNotes(const QString &text);
    bool saving() const { return m_saving; }
    QDateTime selectedDate() const { return m_selectedDate; }

    Q_INVOKABLE void selectDay(int index);
    Q_INVOKABLE void selectType(int index);
    Q_INVOKABLE void selectIntensity(const QString &label);
    // Checks, stores and closes; taps while a save runs are ignored.
    Q_INVOKABLE void save();
    QCoro::Task<void> saveWorkout();
    // The record a save hands on (throws without a profile).
    ActivityModel buildActivity() const;

signals:
    void changed();

private:
    void _updateCalories();
    void _refreshDays();

    QPointer<FitnessController> m_fitness;
    QPointer<UserController> m_user;
    QList<WorkoutTypeEntry> m_types;
    WorkoutDaysModel *m_days;
    QString m_dayKey;
    QDateTime m_selectedDate;
    int m_selected = -1;
    QString m_intensity;
    QString m_duration;
    QString m_calories;
    QString m_notes;
    bool m_saving = false;
    int m_routeId = 0;
};

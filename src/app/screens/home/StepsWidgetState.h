#pragma once

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QPolygonF>
#include <QVariantMap>

class FitnessController;
class MealsController;
class UserController;
class WeightLogController;
class ActivityLogController;
class HealthService;

// The home vital-data tab: water, burned calories, steps and weight of the
// day selected on the dashboard, with the sheets and dialogs they open.
// Colours are theme role names ("tone"), resolved by the view.
class StepsWidgetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // water
    Q_PROPERTY(QString waterText READ waterText NOTIFY changed)
    Q_PROPERTY(QVariantList waterEntries READ waterEntries NOTIFY changed)
    // burned calories
    Q_PROPERTY(QString burnedText READ burnedText NOTIFY changed)
    // steps
    Q_PROPERTY(bool authorized READ authorized NOTIFY changed)
    Q_PROPERTY(QString stepsText READ stepsText NOTIFY changed)
    Q_PROPERTY(int goal READ goal NOTIFY changed)
    Q_PROPERTY(QString goalText READ goalText NOTIFY changed)
    Q_PROPERTY(double ringValue READ ringValue NOTIFY changed)
    Q_PROPERTY(bool ringGreen READ ringGreen NOTIFY changed)
    Q_PROPERTY(bool achieved READ achieved NOTIFY changed)
    Q_PROPERTY(QString remainingText READ remainingText NOTIFY changed)
    Q_PROPERTY(bool showProblem READ showProblem NOTIFY changed)
    // weight
    Q_PROPERTY(QString currentWeightText READ currentWeightText NOTIFY changed)
    Q_PROPERTY(QString startWeightText READ startWeightText NOTIFY changed)
    Q_PROPERTY(QString goalWeightText READ goalWeightText NOTIFY changed)
    Q_PROPERTY(bool badgeVisible READ badgeVisible NOTIFY changed)
    Q_PROPERTY(bool badgeUp READ badgeUp NOTIFY changed)
    Q_PROPERTY(QString badgeText READ badgeText NOTIFY changed)
    Q_PROPERTY(QString trendTone READ trendTone NOTIFY changed)
    Q_PROPERTY(QVariantList sparkPoints READ sparkPoints NOTIFY changed)
    // The same points as a polyline, and closed down to the baseline for the fill.
    Q_PROPERTY(QVariant sparkLine READ sparkLine NOTIFY changed)
    Q_PROPERTY(QVariant sparkArea READ sparkArea NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static constexpr double kSparkWidth = 120;
    static constexpr double kSparkHeight = 60;
    static constexpr int kSparkRecords = 7;

    explicit StepsWidgetState(QObject *parent = nullptr);

    QString waterText() const { return m_waterText; }
    QVariantList waterEntries() const { return m_waterEntries; }
    QString burnedText() const { return m_burnedText; }
    bool authorized() const { return m_authorized; }
    QString stepsText() const;
    int steps() const { return m_steps; }
    int goal() const { return m_goal; }
    QString goalText() const;
    double ringValue() const { return m_ringValue; }
    bool ringGreen() const { return m_ringGreen; }
    bool achieved() const { return m_achieved; }
    QString remainingText() const;
    bool showProblem() const { return m_showProblem; }
    QString currentWeightText() const;
    QString startWeightText() const;
    QString goalWeightText() const;
    bool badgeVisible() const { return m_badge; }
    bool badgeUp() const { return m_change > 0; }
    QString badgeText() const;
    QString trendTone() const { return m_trendTone; }
    QVariantList sparkPoints() const { return m_sparkPoints; }
    QVariant sparkLine() const { return QVariant::fromValue(m_sparkLine); }
    QVariant sparkArea() const;
    bool busy() const { return m_busy; }

    // --- water
    Q_INVOKABLE bool waterTextAllowed(const QString &text) const;
    // The field after an edit: "5.00" (and the warning) above 5 litres, else the text.
    Q_INVOKABLE QString waterFieldText(const QString &text) const;
    // Adds when the limits allow (true: the sheet closes); warns otherwise.
    Q_INVOKABLE bool addWaterLitres(double litres);
    // The add button: a text that is not a number does nothing.
    Q_INVOKABLE bool addWaterText(const QString &text);
    Q_INVOKABLE void openWaterSheet();
    Q_INVOKABLE void openWaterLog();
    Q_INVOKABLE void deleteWater(const QString &entryId);

    // --- steps
    // The dialog's Save: true when the goal was accepted and the dialog closes.
    Q_INVOKABLE bool saveGoal(const QString &text);
    Q_INVOKABLE QString presetText(int steps) const;
    Q_INVOKABLE void openGoalDialog();
    Q_INVOKABLE void connectHealth() { runConnect(false); }
    Q_INVOKABLE void openTroubleshooting();
    Q_INVOKABLE void reRequestPermission() { runConnect(true); }
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void openStepsHistory();
    Q_INVOKABLE void openFitnessRecords();

    // --- weight
    Q_INVOKABLE void recordWeight();
    Q_INVOKABLE void openWeightRecords();

    QCoro::Task<void> performAuthorization(bool fromTroubleshooting);
    QCoro::Task<void> storeGoal(int goal);
    QCoro::Task<void> storeWater(int ml, QString dayKey);
    QCoro::Task<void> showWeightInputSheet();

signals:
    void changed();
    void busyChanged();

private:
    void refresh();
    void runConnect(bool fromTroubleshooting);
    void openSettingsDialog();
    QString selectedDate() const;
    void warnWater(const char *key) const;

    QPointer<MealsController> m_meals;
    QPointer<UserController> m_user;
    QPointer<WeightLogController> m_weights;
    QPointer<FitnessController> m_fitness;
    QPointer<HealthService> m_health;

    QString m_waterText;
    QVariantList m_waterEntries;
    QString m_burnedText;
    bool m_authorized = false;
    int m_steps = 0;
    int m_goal = 10000;
    double m_ringValue = 0;
    bool m_ringGreen = false;
    bool m_achieved = false;
    int m_remaining = 0;
    bool m_showProblem = false;
    double m_current = 0, m_start = 0, m_goalWeight = 0, m_change = 0;
    bool m_badge = false;
    QString m_trendTone;
    QVariantList m_sparkPoints;
    QPolygonF m_sparkLine;
    bool m_busy = false;
};

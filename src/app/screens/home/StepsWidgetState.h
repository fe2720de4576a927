#pragma once

#include "utils/KeyedListModel.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/WeightLogController.h"
#include "controllers/FitnessController.h"
#include "services/HealthService.h" // FitnessController.h needs it complete
#include "controllers/ActivityLogController.h"
#include "controllers/LanguageController.h"
#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QPolygonF>
#include <QVariantMap>

class HealthService;

struct WaterRow {
    QString id;
    QString amount; // litres, as shown
    QString time;
    bool operator==(const WaterRow &) const = default;
};

// The water log sheet's rows, keyed by entry id: a deletion takes its own
// row and leaves the others (and a row slid open) as they are.
class WaterEntriesModel : public KeyedListModel<WaterRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by StepsWidgetState")
public:
    enum Roles { EntryIdRole = Qt::UserRole + 1, AmountRole, TimeRole };
    explicit WaterEntriesModel(QObject *parent = nullptr) : KeyedListModel(parent) {}
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    void setEntries(QList<WaterRow> rows) { sync(std::move(rows)); }

protected:
    QString keyOf(const WaterRow &row) const override { return row.id; }
    bool update(WaterRow &held, WaterRow &incoming) override;
};

// The home vital-data tab: water, burned calories, steps and weight of the
// day selected on the dashboard, with the sheets and dialogs they open.
// Colours are theme role names ("tone"), resolved by the view.
class StepsWidgetState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(WeightLogController *weights READ weights WRITE setWeights REQUIRED)
    Q_PROPERTY(FitnessController *fitness READ fitness WRITE setFitness REQUIRED)
    Q_PROPERTY(ActivityLogController *activities READ activities WRITE setActivities REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    // water
    Q_PROPERTY(QString waterText READ waterText NOTIFY changed)
    Q_PROPERTY(WaterEntriesModel *waterEntries READ waterEntries CONSTANT)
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
    // While the tab is not shown its figures wait: they are made when it shows.
    Q_PROPERTY(bool shown READ shown WRITE setShown NOTIFY shownChanged)
public:
    static constexpr double kSparkWidth = 120;
    static constexpr double kSparkHeight = 60;
    static constexpr int kSparkRecords = 7;

    explicit StepsWidgetState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *c) { m_meals = c; wire(); }
    UserController *user() const { return m_user; }
    void setUser(UserController *c) { m_user = c; wire(); }
    WeightLogController *weights() const { return m_weights; }
    void setWeights(WeightLogController *c) { m_weights = c; wire(); }
    FitnessController *fitness() const { return m_fitness; }
    void setFitness(FitnessController *c) { m_fitness = c; wire(); }
    ActivityLogController *activities() const { return m_activities; }
    void setActivities(ActivityLogController *c) { m_activities = c; wire(); }
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *c) { m_language = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }
    bool shown() const { return m_shown; }
    void setShown(bool shown);

    QString waterText() const { return m_waterText; }
    WaterEntriesModel *waterEntries() const { return m_waterEntries; }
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
    void shownChanged();

private:
    bool m_shown = true;
    bool m_stale = false; // something changed while the tab was not shown
    // Follows the controllers set so far and refreshes (once, after QML set them all).
    void wire();
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    QPointer<ActivityLogController> m_activities;
    QPointer<LanguageController> m_language;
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
    WaterEntriesModel *m_waterEntries;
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

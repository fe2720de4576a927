#pragma once

#include "controllers/FitnessController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "screens/analytics/AnalyticsFigures.h"
#include "screens/analytics/PeriodCache.h"

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QPointer>
#include <QVariantList>

class HealthService;

// The analytics tab: the period (7 days on every visit, since the tab builds
// a new screen each time it is shown), the hero figures and the steps
// section. The hero figures and the steps follow new meals, the profile and
// the health data while the tab is shown.
class AnalyticsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(FitnessController *fitness READ fitness WRITE setFitness REQUIRED)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    Q_PROPERTY(QVariantList periodOptions READ periodOptions CONSTANT)
    Q_PROPERTY(QString currentLabel READ currentLabel NOTIFY periodChanged)
    Q_PROPERTY(QString averageCaloriesText READ averageCaloriesText NOTIFY heroChanged)
    Q_PROPERTY(QString weightText READ weightText NOTIFY heroChanged)
    Q_PROPERTY(QString streakText READ streakText NOTIFY heroChanged)
    // The period of the steps chart, which the view may let lag behind
    // `period` while the chart is out of view.
    Q_PROPERTY(int stepsPeriod READ stepsPeriod WRITE setStepsPeriod NOTIFY stepsPeriodChanged)
    Q_PROPERTY(bool stepsVisible READ stepsVisible NOTIFY stepsVisibleChanged)
    Q_PROPERTY(QVariantList stepsSeries READ stepsSeries NOTIFY stepsChanged)
    Q_PROPERTY(double stepsTop READ stepsTop NOTIFY stepsChanged)
    Q_PROPERTY(double stepsMaxX READ stepsMaxX NOTIFY stepsChanged)
    Q_PROPERTY(QVariantList stepsLabels READ stepsLabels NOTIFY stepsChanged)
public:
    static constexpr int kDefaultPeriod = 7;
    static constexpr const char *weightRecordsRoute = "weight-records";
    static constexpr const char *stepsHistoryRoute = "steps-history";

    explicit AnalyticsScreenState(QObject *parent = nullptr);

    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *meals);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    FitnessController *fitness() const { return m_fitness; }
    void setFitness(FitnessController *fitness);

    int period() const { return m_period; }
    void setPeriod(int days);
    QVariantList periodOptions() const;
    int stepsPeriod() const { return m_stepsPeriod; }
    void setStepsPeriod(int days);
    // The translated label of the period's option.
    QString currentLabel() const { return labelOf(m_period); }
    // The translated label of the option of `days`.
    Q_INVOKABLE QString labelOf(int days) const;
    QString averageCaloriesText() const { return m_averageCalories; }
    QString weightText() const { return m_weight; }
    QString streakText() const { return m_streak; }
    bool stepsVisible() const { return m_stepsVisible; }
    QVariantList stepsSeries() const { return m_stepsSeries; }
    double stepsTop() const { return m_steps.top; }
    double stepsMaxX() const { return std::max(0, int(m_steps.steps.size()) - 1); }
    QVariantList stepsLabels() const { return m_stepsLabels; }

    Q_INVOKABLE void openWeightRecords();
    Q_INVOKABLE void openStepsHistory();

signals:
    void periodChanged();
    void heroChanged();
    void stepsChanged();
    // Apart from the chart's rows: the view binds the period to the visibility,
    // and one signal for both made that binding re-evaluate itself.
    void stepsPeriodChanged();
    void stepsVisibleChanged();

private:
    QString _averageText() const;
    void _rebuildHero();
    void _rebuildSteps();

    QPointer<MealsController> m_meals;
    QPointer<UserController> m_user;
    QPointer<FitnessController> m_fitness;
    int m_period = kDefaultPeriod;
    int m_stepsPeriod = kDefaultPeriod;
    // The average of each period shown, until the meals change.
    mutable PeriodCache<QString> m_averages;
    QString m_averageCalories, m_weight, m_streak;
    bool m_stepsVisible = false;
    analytics::StepsChart m_steps;
    QVariantList m_stepsSeries, m_stepsLabels;
};

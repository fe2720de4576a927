#pragma once

#include "cloud/Database.h"
#include "models/WorkoutPlanModels.h"

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "utils/KeyedMapModel.h"

#include <optional>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QVariantMap>


// A workout plan a reply points at (no day key) or one day of it. Follows
// the plan, its first seven days or the one day live while on screen; only
// the signed-in user's own plan shows.
class PlanCardState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(SettingsController *settings MEMBER m_settings REQUIRED)
    Q_PROPERTY(QString planId MEMBER m_planId NOTIFY changed)
    Q_PROPERTY(QString date MEMBER m_date NOTIFY changed)
    // "loading", "unavailable", "plan" or "day".
    Q_PROPERTY(QString status READ status NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString meta READ meta NOTIFY changed)
    // Rows keyed by day id: {label, thumbs, more}.
    Q_PROPERTY(KeyedMapModel *dayRows READ dayRows CONSTANT)
    Q_PROPERTY(QString moreDays READ moreDays NOTIFY changed)
    Q_PROPERTY(QVariantMap day READ day NOTIFY changed)
public:
    explicit PlanCardState(QObject *parent = nullptr);
    WorkoutPlansController *plans() const { return m_plans; }
    void setPlans(WorkoutPlansController *plans);
    ~PlanCardState() override;
    void classBegin() override {}
    void componentComplete() override { subscribe(); }

    // Starts the subscriptions with the inputs as set (also for tests).
    void subscribe();

    QString status() const;
    QString title() const;
    QString meta() const;
    KeyedMapModel *dayRows() const { return m_dayRows; }
    // The rows the card shows now.
    QList<QVariantMap> dayRowList() const;
    QString moreDays() const;
    QVariantMap day() const;

    Q_INVOKABLE void openDay();

signals:
    void changed();

private:
    std::optional<PlanDay> resolvedDay() const;
    QVariantMap exerciseInfo(const QString &exerciseId) const;
    void onPlan(const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &error);
    void probe();
    void cancel();

    QString m_planId;
    QString m_date;
    QString m_uid;
    std::optional<WorkoutPlanV2> m_plan;
    QList<PlanDay> m_days;
    std::optional<PlanDay> m_ownDay;
    bool m_dayAnswered = false;
    bool m_loading = true;
    bool m_unavailable = false;
    QPointer<WorkoutPlansController> m_plans;
    SettingsController *m_settings = nullptr; // the exercise names' language
    KeyedMapModel *m_dayRows = new KeyedMapModel(this);
    std::optional<cloud::ListenerRegistration> m_planSub;
    std::optional<cloud::ListenerRegistration> m_daysSub;
    std::optional<cloud::ListenerRegistration> m_daySub;
};

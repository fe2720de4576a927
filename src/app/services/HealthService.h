#pragma once

#include "facility/Registry.h"

#include <QDate>
#include <QObject>

#include <QCoroTask>

// Steps and workouts from the device's health data. Reading the health
// source is not built yet: until it is, access is never granted, nothing is
// refreshed and every day has no steps.
class HealthService : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool hasStepsPermission READ hasStepsPermission NOTIFY permissionChanged)
public:
    explicit HealthService(QObject *parent = nullptr) : QObject(parent) {}
    bool hasStepsPermission() const { return m_stepsPermission; }
    bool isConfigured() const { return m_configured; }
    // Started after registration and not waited for.
    QCoro::Task<void> init();
    // Refreshes today's steps and imports workouts when access is granted.
    virtual QCoro::Task<void> updateHealthData();
    // The step count of a local calendar day.
    virtual QCoro::Task<int> getStepsForDate(const QDate &date);
signals:
    void permissionChanged();
protected:
    bool m_configured = false;
    bool m_stepsPermission = false;
};

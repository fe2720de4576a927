#pragma once

#include "facility/Registry.h"

#include <QObject>

#include <QCoroTask>

// Steps and workouts from the device's health data.
class HealthService : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool hasStepsPermission READ hasStepsPermission NOTIFY permissionChanged)
public:
    explicit HealthService(QObject *parent = nullptr) : QObject(parent) {}
    bool hasStepsPermission() const { return m_stepsPermission; }
    bool isConfigured() const { return m_configured; }
    // Started after registration and not waited for.
    QCoro::Task<void> init();
signals:
    void permissionChanged();
protected:
    bool m_configured = false;
    bool m_stepsPermission = false;
};

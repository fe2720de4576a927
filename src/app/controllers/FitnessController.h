#pragma once

#include "facility/Registry.h"

#include <QObject>

class HealthService;
class UserController;

class FitnessController : public QObject, public Registrable {
    Q_OBJECT
public:
    // Needs UserController and HealthService registered first.
    explicit FitnessController(QObject *parent = nullptr);
    HealthService *healthService() const { return m_health; }
    // Calories burned on a day ("yyyy-MM-dd"): the day's fitness activities.
    // Never fails.
    Q_INVOKABLE double getCaloriesBurnedForDate(const QString &dayKey) const;
    // Whether health data can be read. Until the health service reads the
    // source, this is its steps permission, which it never grants yet.
    Q_INVOKABLE bool isHealthDataAvailable() const;
    // The steps of a day key ("yyyy-MM-dd"): 0 until steps are read.
    Q_INVOKABLE int getStepsForDate(const QString &dayKey);
private:
    UserController *m_user = nullptr;
    HealthService *m_health = nullptr;
};

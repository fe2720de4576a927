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
private:
    UserController *m_user = nullptr;
    HealthService *m_health = nullptr;
};

#pragma once

#include "facility/Registry.h"

#include <QObject>

class DietPlanController : public QObject, public Registrable {
    Q_OBJECT
public:
    explicit DietPlanController(QObject *parent = nullptr) : QObject(parent) {}
};

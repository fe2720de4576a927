#pragma once

#include "controllers/SignInAwareController.h"

class WorkoutPlansController : public SignInAwareController {
    Q_OBJECT
public:
    explicit WorkoutPlansController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

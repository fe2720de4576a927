#pragma once

#include "controllers/SignInAwareController.h"

class ExerciseSessionController : public SignInAwareController {
    Q_OBJECT
public:
    explicit ExerciseSessionController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

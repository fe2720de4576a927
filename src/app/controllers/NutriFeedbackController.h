#pragma once

#include "controllers/SignInAwareController.h"

class NutriFeedbackController : public SignInAwareController {
    Q_OBJECT
public:
    explicit NutriFeedbackController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

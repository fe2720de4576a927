#pragma once

#include "controllers/SignInAwareController.h"

class MealPlansController : public SignInAwareController {
    Q_OBJECT
public:
    explicit MealPlansController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

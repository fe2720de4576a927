#pragma once

#include "controllers/SignInAwareController.h"

class SavedMealsController : public SignInAwareController {
    Q_OBJECT
public:
    explicit SavedMealsController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

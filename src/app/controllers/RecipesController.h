#pragma once

#include "controllers/SignInAwareController.h"

class RecipesController : public SignInAwareController {
    Q_OBJECT
public:
    explicit RecipesController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

#pragma once

#include "controllers/SignInAwareController.h"

class AssistantController : public SignInAwareController {
    Q_OBJECT
public:
    explicit AssistantController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

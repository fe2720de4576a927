#pragma once

#include "controllers/SignInAwareController.h"

class ChatController : public SignInAwareController {
    Q_OBJECT
public:
    explicit ChatController(QObject *parent = nullptr) : SignInAwareController(parent) {}
};

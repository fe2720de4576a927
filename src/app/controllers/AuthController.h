#pragma once

#include "controllers/SignInAwareController.h"

class AuthController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
public:
    explicit AuthController(QObject *parent = nullptr) : SignInAwareController(parent) {}
    bool isLoading() const { return m_isLoading; }
    Q_INVOKABLE void signOut();
signals:
    void isLoadingChanged();
private:
    bool m_isLoading = false;
};

#pragma once

#include "facility/Registry.h"

#include <QObject>
#include <QString>

// Base of the long-lived controllers that follow the sign-in state: on
// registration they subscribe for the life of the process; each new state
// (the current one first) calls onSignedIn or onSignedOut.
class SignInAwareController : public QObject, public Registrable {
    Q_OBJECT
public:
    explicit SignInAwareController(QObject *parent = nullptr) : QObject(parent) {}
    void onInit() override;
    QString uid() const { return m_uid; }

protected:
    virtual void onSignedIn(const QString &uid) { Q_UNUSED(uid); }
    virtual void onSignedOut() {}

private:
    void handleState(const QString &uid);
    QString m_uid;
    bool m_known = false;
};

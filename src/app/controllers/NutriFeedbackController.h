#pragma once

#include "controllers/SignInAwareController.h"

#include <QCoroTask>
#include <QStringList>

// Whether the signed-in user has sent feedback on the nutrition area
// (`nutri_feedback/<uid>`), and the write of that feedback.
class NutriFeedbackController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(bool hasSubmitted READ hasSubmitted NOTIFY stateChanged)
    Q_PROPERTY(bool isChecked READ isChecked NOTIFY stateChanged)
public:
    explicit NutriFeedbackController(QObject *parent = nullptr) : SignInAwareController(parent) {}

    bool hasSubmitted() const { return m_hasSubmitted; }
    bool isChecked() const { return m_isChecked; }

    // True when the document was written; false (nothing written) when
    // nobody is signed in or the write failed.
    QCoro::Task<bool> submit(QStringList areas, QString text);

signals:
    void stateChanged();

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    QCoro::Task<void> _check(QString uid);
    void setState(bool hasSubmitted, bool isChecked);

    bool m_hasSubmitted = false;
    bool m_isChecked = false;
    quint64 m_generation = 0;
};

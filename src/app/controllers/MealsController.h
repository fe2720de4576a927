#pragma once

#include "controllers/SignInAwareController.h"

// The one store of the food log.
class MealsController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY selectedDateChanged)
public:
    explicit MealsController(QObject *parent = nullptr);
    QString selectedDate() const { return m_selectedDate; }
    Q_INVOKABLE void updateSelectedDate(const QString &dayKey);
signals:
    void selectedDateChanged();
private:
    QString m_selectedDate;
};

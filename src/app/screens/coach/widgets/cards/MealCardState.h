#pragma once

#include <QCoroTask>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// A logged meal a reply points at, read once. Only the signed-in user's own
// meals show; anything else, and an id that is no plain document id, is
// "unavailable".
class MealCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString mealId READ mealId WRITE setMealId NOTIFY mealIdChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
    Q_PROPERTY(bool unavailable READ unavailable NOTIFY stateChanged)
    Q_PROPERTY(QVariantMap meal READ meal NOTIFY stateChanged)
public:
    using QObject::QObject;
    QString mealId() const { return m_mealId; }
    void setMealId(const QString &id);
    bool loading() const { return m_loading; }
    bool unavailable() const { return m_unavailable; }
    QVariantMap meal() const { return m_meal; }

signals:
    void mealIdChanged();
    void stateChanged();

private:
    QCoro::Task<void> load();
    void finish(QVariantMap meal);
    QString m_mealId;
    bool m_loading = true;
    bool m_unavailable = false;
    QVariantMap m_meal;
};

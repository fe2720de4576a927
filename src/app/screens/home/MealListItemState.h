#pragma once

#include "models/MealModel.h"
#include "models/MealTotals.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

#include <QCoroTask>
#include <QtQml/qqmlregistration.h>

class MealsController;

// The screen state of one row of a meal-type section: the meal's look (by
// its status), the whole figures it shows, whether the row is slid aside,
// whether its delete confirmation is open, and the deletion under way. The
// section's model owns it for as long as the meal is in the section, so a
// change of another meal leaves it as it is.
class MealListItemState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant meal READ mealValue WRITE setMeal NOTIFY mealChanged FINAL)
    Q_PROPERTY(QString mealId READ mealId NOTIFY mealChanged FINAL)
    Q_PROPERTY(QString look READ look NOTIFY mealChanged FINAL)          // "processing", "failed", "normal"
    Q_PROPERTY(QString name READ name NOTIFY mealChanged FINAL)
    Q_PROPERTY(QString emoji READ emoji NOTIFY mealChanged FINAL)        // "🍽️" when the meal has none
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY mealChanged FINAL)
    Q_PROPERTY(int calories READ calories NOTIFY mealChanged FINAL)
    Q_PROPERTY(int protein READ protein NOTIFY mealChanged FINAL)
    Q_PROPERTY(int carbs READ carbs NOTIFY mealChanged FINAL)
    Q_PROPERTY(int fat READ fat NOTIFY mealChanged FINAL)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY mealChanged FINAL)
    Q_PROPERTY(bool swiped READ swiped WRITE setSwiped NOTIFY swipedChanged FINAL)
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY confirmingDeleteChanged FINAL)
    Q_PROPERTY(bool deleting READ deleting NOTIFY deletingChanged FINAL)
public:
    explicit MealListItemState(QObject *parent = nullptr) : QObject(parent) {}

    // The meal log the deletion writes to.
    void setStore(MealsController *store);

    static QString lookOf(const QString &status);
    // value x quantity to the nearest whole number, halves away from zero.
    static qint64 shown(double value, double quantity);

    QVariant mealValue() const { return QVariant::fromValue(m_meal); }
    void setMeal(const QVariant &meal);
    const MealModel &meal() const { return m_meal; }
    QString mealId() const { return m_meal.id; }
    QString look() const { return lookOf(m_meal.status); }
    QString name() const { return m_meal.name; }
    QString emoji() const;
    QString imageUrl() const { return m_meal.imageUrlText(); }
    qint64 calories() const { return shown(exactCalories(m_meal), m_meal.quantityValue()); }
    qint64 protein() const { return shown(exactProtein(m_meal), m_meal.quantityValue()); }
    qint64 carbs() const { return shown(exactCarbs(m_meal), m_meal.quantityValue()); }
    qint64 fat() const { return shown(exactFat(m_meal), m_meal.quantityValue()); }
    QString errorMessage() const { return m_meal.errorMessageText(); }
    // "@count calories" in the current language. The view passes the row's
    // calories and the language it shows (I18n.lang), so that its text
    // follows a change of either.
    Q_INVOKABLE QString caloriesText(int calories, const QString &language = {}) const;
    bool swiped() const { return m_swiped; }
    void setSwiped(bool swiped);
    bool confirmingDelete() const { return m_confirmingDelete; }
    bool deleting() const { return m_deleting; }

    // The Delete action: the view opens the confirmation sheet.
    Q_INVOKABLE void askDelete();
    // The sheet's answer: yes deletes the meal, anything else slides the row back.
    Q_INVOKABLE void answerDelete(bool yes);
    // The confirmed deletion: waits for the write; a failure shows the error
    // toast and the row stays (deleteFinished(false)). The row slides back.
    Q_INVOKABLE void deleteMeal();
    // The Retry button of a failed row.
    Q_INVOKABLE void retry();
    // The logged-meal details of this meal, on the root navigator.
    Q_INVOKABLE void openDetails();

signals:
    void mealChanged();
    void swipedChanged();
    void confirmingDeleteChanged();
    void deletingChanged();
    void deleteFinished(bool ok);

private:
    QCoro::Task<void> runDelete();
    void setConfirmingDelete(bool confirming);
    QPointer<MealsController> m_store;
    MealModel m_meal;
    bool m_swiped = false;
    bool m_confirmingDelete = false;
    bool m_deleting = false;
};

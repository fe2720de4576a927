#pragma once

#include "facility/Registry.h"

#include <QCoroTask>
#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class UserController;

// The daily targets computed from the questionnaire's answers at its end,
// stored in the profile and kept for the reveal.
class DietPlanController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString error READ error NOTIFY changed)
    Q_PROPERTY(int calories READ calories NOTIFY changed)
    Q_PROPERTY(int protein READ protein NOTIFY changed)
    Q_PROPERTY(int carbs READ carbs NOTIFY changed)
    Q_PROPERTY(int fat READ fat NOTIFY changed)
    Q_PROPERTY(QDateTime targetDate READ targetDateValue NOTIFY changed)
    Q_PROPERTY(double totalWeightChange READ totalWeightChange NOTIFY changed)
public:
    // The four targets, as the reveal's metrics name them.
    enum Target { Calories, Protein, Carbs, Fat };
    Q_ENUM(Target)

    explicit DietPlanController(UserController *user, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    QString error() const { return m_error; }
    int calories() const { return m_calories; }
    int protein() const { return m_protein; }
    int carbs() const { return m_carbs; }
    int fat() const { return m_fat; }
    std::optional<QDateTime> targetDate() const { return m_targetDate; }
    QDateTime targetDateValue() const { return m_targetDate.value_or(QDateTime()); }
    double totalWeightChange() const { return m_totalWeightChange; }

    // Never throws: a missing or implausible answer, or a target that could
    // not be stored, ends in `error` (the answer or field named in it).
    QCoro::Task<void> calculateAndUpdateNutrition();
    Q_INVOKABLE void start() { calculateAndUpdateNutrition(); }

    Q_INVOKABLE bool isLosing() const;

    // "@weight kg by @date" filled in: the change with one decimal, the date
    // as "dd MMMM, yyyy" in `language` ("ar" when empty).
    static QString weightGoalText(double totalWeightChange, const std::optional<QDateTime> &targetDate,
                                  const QString &language);
    Q_INVOKABLE QString weightGoalText() const;

    // A value confirmed on the keypad replaces that target and is stored;
    // false (the shown target unchanged, an error toast) when the digits are
    // no number or the write fails.
    QCoro::Task<bool> setTarget(Target target, QString digits);
    Q_INVOKABLE void confirmTarget(int target, const QString &digits) { setTarget(Target(target), digits); }

signals:
    void changed();

private:
    UserController *user() const;
    void fail(const QString &message);

    QPointer<UserController> m_user;
    bool m_isLoading = true;
    QString m_error;
    int m_calories = 0;
    int m_protein = 0;
    int m_carbs = 0;
    int m_fat = 0;
    std::optional<QDateTime> m_targetDate;
    double m_totalWeightChange = 0;
};

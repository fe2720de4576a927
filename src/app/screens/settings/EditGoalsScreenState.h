/*
 * Declares the goals editor as seen from QML. The edited values are string properties notified by
 * fieldsChanged, the busy and pending flags are notified by flagsChanged, and the activity and
 * diet choices by profileChanged, forwarded from UserController. The static validators feed both
 * the per-field error properties and _saveChanges. recalculate and save start coroutines without
 * awaiting them, so their outcome reaches the view only through the flags, toasts and the saved
 * signal.
 */
#pragma once

#include "controllers/UserController.h"

#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <optional>

// The goals editor: target weight and weekly change, activity and diet
// (written at once), calories and macros kept consistent at 4/4/9 kcal per
// gram, a recalculation from the profile, and the save of six fields.
class EditGoalsScreenState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(QString targetWeight READ targetWeight WRITE setTargetWeight NOTIFY fieldsChanged)
    Q_PROPERTY(QString weeklyChange READ weeklyChange NOTIFY fieldsChanged)
    Q_PROPERTY(QString calories READ calories WRITE setCalories NOTIFY fieldsChanged)
    Q_PROPERTY(QString protein READ protein WRITE setProtein NOTIFY fieldsChanged)
    Q_PROPERTY(QString carbs READ carbs WRITE setCarbs NOTIFY fieldsChanged)
    Q_PROPERTY(QString fat READ fat WRITE setFat NOTIFY fieldsChanged)
    Q_PROPERTY(bool losing READ losing NOTIFY fieldsChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY fieldsChanged)
    Q_PROPERTY(double sliderMaximum READ sliderMaximum NOTIFY fieldsChanged)
    Q_PROPERTY(int sliderDivisions READ sliderDivisions NOTIFY fieldsChanged)
    Q_PROPERTY(QString targetWeightError READ targetWeightError NOTIFY fieldsChanged)
    Q_PROPERTY(QString proteinError READ proteinError NOTIFY fieldsChanged)
    Q_PROPERTY(QString carbsError READ carbsError NOTIFY fieldsChanged)
    Q_PROPERTY(QString fatError READ fatError NOTIFY fieldsChanged)
    Q_PROPERTY(bool macrosValid READ macrosValid NOTIFY fieldsChanged)
    Q_PROPERTY(bool caloriesMode READ caloriesMode NOTIFY fieldsChanged)
    Q_PROPERTY(bool planPending READ planPending NOTIFY flagsChanged)
    Q_PROPERTY(bool recalculating READ recalculating NOTIFY flagsChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY flagsChanged)
    Q_PROPERTY(QString activityLevel READ activityLevel NOTIFY profileChanged)
    Q_PROPERTY(QString dietPreference READ dietPreference NOTIFY profileChanged)
public:
    // Selects the maximum in validateMacro: 400 g protein, 800 g carbs, 200 g fat.
    enum class Macro { Protein, Carbs, Fat };
    // Under the target weight field: empty, or the minimum/maximum message.
    static QString validateTargetWeight(const QString &text);
    // Under a macro field: empty, negative, or over its maximum.
    static QString validateMacro(Macro macro, const QString &text);
    // 4p + 4c + 9f below 10,000.
    static bool validateMacros(int protein, int carbs, int fat);

    explicit EditGoalsScreenState(QObject *parent = nullptr);
    // Goes through setUser, so the fields start from this controller's profile.
    explicit EditGoalsScreenState(UserController *user, QObject *parent = nullptr);

    UserController *user() const { return m_user; }
    // The fields start from this profile.
    void setUser(UserController *user);

    QString targetWeight() const { return m_targetWeight; }
    QString weeklyChange() const { return m_weeklyChange; }
    QString calories() const { return m_calories; }
    QString protein() const { return m_protein; }
    QString carbs() const { return m_carbs; }
    QString fat() const { return m_fat; }
    bool losing() const { return m_losing; }
    double sliderValue() const;
    // Matches the upper bound of the clamp in _updateWeightDirection. If the slider starts at 0.1,
    // the clamp's minimum, then 14 or 7 divisions give steps of 0.1 in both directions.
    double sliderMaximum() const { return m_losing ? 1.5 : 0.8; }
    int sliderDivisions() const { return m_losing ? 14 : 7; }
    // Recomputed from the current text on every read, so errors follow each keystroke.
    QString targetWeightError() const { return validateTargetWeight(m_targetWeight); }
    QString proteinError() const { return validateMacro(Macro::Protein, m_protein); }
    QString carbsError() const { return validateMacro(Macro::Carbs, m_carbs); }
    QString fatError() const { return validateMacro(Macro::Fat, m_fat); }
    bool macrosValid() const;
    bool caloriesMode() const { return m_caloriesMode; }
    bool planPending() const { return m_planPending; }
    bool recalculating() const { return m_recalculating; }
    bool saving() const { return m_saving; }
    QString activityLevel() const;
    QString dietPreference() const;
    // Shares of the calories: protein, carbohydrates, fat.
    double proteinShare() const { return m_shares[0]; }
    double carbsShare() const { return m_shares[1]; }
    double fatShare() const { return m_shares[2]; }

    void setTargetWeight(const QString &text);
    void setCalories(const QString &text);
    // Each macro setter goes through setMacro, which also recomputes calories and shares.
    void setProtein(const QString &text) { setMacro(m_protein, text); }
    void setCarbs(const QString &text) { setMacro(m_carbs, text); }
    void setFat(const QString &text) { setMacro(m_fat, text); }

    // The cursor entered the target weight field.
    Q_INVOKABLE void touchTargetWeight();
    Q_INVOKABLE void setWeeklyFromSlider(double value);
    Q_INVOKABLE void toggleMode();
    // Written to the profile immediately, not at save time.
    Q_INVOKABLE void chooseActivity(const QString &level);
    Q_INVOKABLE void chooseDiet(const QString &diet);
    // Started without being awaited; progress shows through recalculating.
    Q_INVOKABLE void recalculate() { _recalculatePlan(); }
    Q_INVOKABLE void save() { _saveChanges(); }

    QCoro::Task<void> _recalculatePlan();
    // True when the six fields were written.
    QCoro::Task<bool> _saveChanges();

signals:
    // Emitted for any change of any field or derived value, even when only one of them changed.
    void fieldsChanged();
    void flagsChanged();
    void profileChanged();
    // After a successful save: the view closes.
    void saved();

private:
    void _initializeFields();
    void _updateWeightDirection();
    void _markPlanForUpdate();
    void _updateMacrosFromCalories();
    void _updateCaloriesFromMacros();
    void setMacro(QString &field, const QString &text);
    void setFlag(bool &flag, bool value);
    QCoro::Task<void> writeChoice(QString field, QString value);

    // Guarded, so a destroyed controller reads as null everywhere it is checked.
    QPointer<UserController> m_user;
    // Kept exactly as typed and parsed on demand. Unparseable text is tolerated until
    // recalculation or save.
    QString m_targetWeight, m_weeklyChange, m_calories, m_protein, m_carbs, m_fat;
    bool m_losing = false;
    // Set by target, weekly-change, activity and diet edits. Cleared only by a successful
    // recalculation.
    bool m_planPending = false;
    bool m_recalculating = false;
    // Set while calorie and macro fields are being assigned in code.
    bool m_guard = false;
    // When false, editing calories leaves the macros alone; macro edits always update calories.
    bool m_caloriesMode = false;
    bool m_saving = false;
    // Protein, carbs and fat as fractions of the calories, adding up to 1. They are replaced from
    // the profile, from edited macros or from a recalculated plan.
    double m_shares[3] = {0.25, 0.5, 0.25};
};

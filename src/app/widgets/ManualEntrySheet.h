#pragma once

#include "models/MealModel.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>

class MealsController;
class UserController;

// The manual road: an emoji, a name, the calories and optional protein,
// carbohydrates and fat, logged complete (no analysis) into the selected day.
//
// Number fields take only the digits 0-9 and "."; anything else typed or
// pasted is dropped. Save checks the calories (required, a plain number)
// and that no number is beyond the sane maximum of its field, waits for the
// write, and closes the sheet only when it succeeded; a failed write keeps
// the sheet open with an error toast.
class ManualEntrySheet : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString mealType READ mealType CONSTANT)
    Q_PROPERTY(QStringList foodEmojis READ foodEmojiList CONSTANT)
    Q_PROPERTY(QString selectedEmoji READ selectedEmoji NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QString calories READ calories NOTIFY changed)
    Q_PROPERTY(QString protein READ protein NOTIFY changed)
    Q_PROPERTY(QString carbs READ carbs NOTIFY changed)
    Q_PROPERTY(QString fat READ fat NOTIFY changed)
    // Translation keys of the fields' errors, empty when none.
    Q_PROPERTY(QString caloriesError READ caloriesError NOTIFY changed)
    Q_PROPERTY(QString proteinError READ proteinError NOTIFY changed)
    Q_PROPERTY(QString carbsError READ carbsError NOTIFY changed)
    Q_PROPERTY(QString fatError READ fatError NOTIFY changed)
    Q_PROPERTY(bool busy READ busy NOTIFY changed)
public:
    static constexpr const char *source = "qrc:/Nalvo/widgets/ManualEntrySheet.qml";
    static constexpr double kMaxCalories = 10000; // kcal of one meal
    static constexpr double kMaxMacroGrams = 1000;

    // The sheet's fixed emoji list (40 entries; two repeat).
    static const QStringList &foodEmojis();
    // The plate shown when no emoji was chosen.
    static QString plateEmoji() { return QStringLiteral("🍽️"); }

    struct Fields {
        QString name, calories, protein, carbs, fat;
        QString emoji; // empty: none chosen
    };
    struct Errors {
        QString calories, protein, carbs, fat; // translation keys
        bool any() const { return !calories.isEmpty() || !protein.isEmpty() || !carbs.isEmpty() || !fat.isEmpty(); }
    };

    // What the number filter lets through.
    static QString filterNumberInput(const QString &text);
    // The checks Save runs.
    static Errors validate(const Fields &fields);
    // A number field's value: a whole number without a point, else a real;
    // nothing when it is empty, not a number or beyond `max`.
    static std::optional<records::Num> parseNumber(const QString &text, double max);
    // The meal Save writes (fields already valid).
    static MealModel buildMeal(const Fields &fields, const QString &mealType, const QString &userId,
                               const QString &dayKey, const QDateTime &now, const QString &defaultName);

    // Opens the sheet for a meal type; the sheet saves by itself into
    // `meals`' selected day for `user`. The returned object lives until the
    // sheet closes.
    static ManualEntrySheet *show(const QString &mealType, UserController *user, MealsController *meals);

    ManualEntrySheet(QString mealType, UserController *user, MealsController *meals, QObject *parent = nullptr);

    QString mealType() const { return m_mealType; }
    QStringList foodEmojiList() const { return foodEmojis(); }
    QString selectedEmoji() const { return m_fields.emoji; }
    QString name() const { return m_fields.name; }
    QString calories() const { return m_fields.calories; }
    QString protein() const { return m_fields.protein; }
    QString carbs() const { return m_fields.carbs; }
    QString fat() const { return m_fields.fat; }
    QString caloriesError() const { return m_errors.calories; }
    QString proteinError() const { return m_errors.protein; }
    QString carbsError() const { return m_errors.carbs; }
    QString fatError() const { return m_errors.fat; }
    bool busy() const { return m_busy; }
    int routeId() const { return m_routeId; }
    void setRouteId(int id) { m_routeId = id; }

    // field: "name", "calories", "protein", "carbs" or "fat".
    Q_INVOKABLE void setField(const QString &field, const QString &text);
    Q_INVOKABLE void selectEmoji(const QString &emoji);
    Q_INVOKABLE void save();
    // Save itself; true when the meal was written and the sheet closed.
    QCoro::Task<bool> saveMeal();

signals:
    void changed();

private:
    QString m_mealType;
    Fields m_fields;
    Errors m_errors;
    bool m_busy = false;
    int m_routeId = 0;
    QPointer<UserController> m_user;
    QPointer<MealsController> m_meals;
};

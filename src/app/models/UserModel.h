/*
 * Declares the activity kinds of a profile with their helpers, and UserModel, the in-memory form
 * of a user document. Optional fields use std::optional so an absent value differs from an empty
 * one. Qt properties reach them through accessors that give empty text, an invalid date or 0
 * instead. The reading and writing code in UserModel.cpp must stay in step with the fields and
 * defaults declared here.
 */
#pragma once

#include "models/MealModel.h"
#include "models/RecordReader.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

// Kinds of activity time stamps of the profile; the order is the index.
enum class ActivityType { meal, water, workout, weight, coachChat, plan };

// "ActivityType.meal" ...
QString toString(ActivityType type);
// The profile field that holds the stamp of a kind: "last_meal_logged" ...
QString stampField(ActivityType type);
// All six kinds, in declaration order.
QList<ActivityType> allActivityTypes();

// The profile of one account: the `users` document whose id is the user id.
class UserModel {
    // Q_GADGET exposes the properties to the meta-object system while the model stays a plain
    // copyable value; savedMeals, friends, lastActive and savedMealsMigratedV2 have no property.
    Q_GADGET
    Q_PROPERTY(QString userId MEMBER userId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString authProvider MEMBER authProvider)
    Q_PROPERTY(QDateTime createdAt MEMBER createdAt)
    Q_PROPERTY(QString username READ usernameText)
    Q_PROPERTY(QString personalEmoji READ personalEmojiText)
    Q_PROPERTY(QString gender READ genderText)
    Q_PROPERTY(QDateTime birthDate READ birthDateValue)
    Q_PROPERTY(double height READ heightValue)
    Q_PROPERTY(double startingWeight READ startingWeightValue)
    Q_PROPERTY(double currentWeight READ currentWeightValue)
    Q_PROPERTY(double targetWeight READ targetWeightValue)
    Q_PROPERTY(double weightChangePerWeek READ weightChangePerWeekValue)
    Q_PROPERTY(QString activityLevel READ activityLevelText)
    Q_PROPERTY(QString goal READ goalText)
    Q_PROPERTY(QString dietPreference READ dietPreferenceText)
    Q_PROPERTY(bool isOnboarded MEMBER isOnboarded)
    Q_PROPERTY(int dailyCalories MEMBER dailyCalories)
    Q_PROPERTY(int dailyProtein MEMBER dailyProtein)
    Q_PROPERTY(int dailyCarbs MEMBER dailyCarbs)
    Q_PROPERTY(int dailyFat MEMBER dailyFat)
    Q_PROPERTY(int dailyStepsGoal MEMBER dailyStepsGoal)
    Q_PROPERTY(int dailyWaterGoal MEMBER dailyWaterGoal)
    Q_PROPERTY(QStringList savedRecipes MEMBER savedRecipes)
    Q_PROPERTY(bool notifyMeMeals MEMBER notifyMeMeals)
    Q_PROPERTY(QString currentPlanId MEMBER currentPlanId)
    Q_PROPERTY(int coachId READ coachIdValue)
    Q_PROPERTY(bool hasCoach READ hasCoach)
    Q_PROPERTY(QString preferredLanguage READ preferredLanguageText)
public:
    // The document id; toFirestoreOrdered does not write it.
    QString userId;
    QString name;
    // The same default the reader passes when authProvider is absent.
    QString authProvider = QStringLiteral("email");
    // Required on read, and also the fallback for last_active when writing.
    QDateTime createdAt;
    // nullopt when the field is absent; written through records::optionalText.
    std::optional<QString> username;
    std::optional<QString> personalEmoji;
    std::optional<QString> gender;
    std::optional<QDateTime> birthDate;
    // Written as null at creation; a reader gives 0 for null or missing.
    std::optional<double> height;
    std::optional<double> startingWeight;
    std::optional<double> currentWeight;
    std::optional<double> targetWeight;
    std::optional<QString> activityLevel;
    std::optional<QString> goal;
    bool isOnboarded = false;
    std::optional<double> weightChangePerWeek;
    std::optional<QString> dietPreference;
    // The six daily targets start at the same values fromFirestore uses for missing fields, so
    // change both together.
    int dailyCalories = 2000;
    int dailyProtein = 150;
    int dailyCarbs = 200;
    int dailyFat = 65;
    int dailyStepsGoal = 10000;
    int dailyWaterGoal = 2500;
    // Parsed from the legacy saved-meal layout, and emptied when any element fails.
    QList<MealModel> savedMeals;
    // Set only when records::isTrue accepts the stored value.
    bool savedMealsMigratedV2 = false;
    QStringList savedRecipes;
    // Maps a friend id to a flag; false entries are kept and written back.
    QMap<QString, bool> friends;
    bool notifyMeMeals = false;
    QString currentPlanId;
    // A whole number from truncatedInt; nullopt when absent, and written as null then.
    std::optional<int> coachId;
    std::optional<QString> preferredLanguage;
    // When unset, toFirestoreOrdered writes createdAt in its place.
    std::optional<QDateTime> lastActive;

    // Strict: refuses the document (RecordError) on a missing or mistyped
    // required field; only savedMeals, friends and saved_recipes recover.
    static UserModel fromFirestore(const QString &id, const QVariantMap &data);
    // Leaves out userId and the six activity stamps.
    records::OrderedFields toFirestoreOrdered() const;     // the 32 creation fields
    // The same fields, collected into a key-sorted map.
    QVariantMap toFirestore() const;

    // Friends whose flag is true.
    QStringList friendIds() const;

    // Property readers: an unset optional reads as an empty string or an invalid QDateTime.
    QString usernameText() const { return username.value_or(QString()); }
    QString personalEmojiText() const { return personalEmoji.value_or(QString()); }
    QString genderText() const { return gender.value_or(QString()); }
    QDateTime birthDateValue() const { return birthDate.value_or(QDateTime()); }
    // Unset measurements read as 0, the same as a stored 0.
    double heightValue() const { return height.value_or(0); }
    double startingWeightValue() const { return startingWeight.value_or(0); }
    double currentWeightValue() const { return currentWeight.value_or(0); }
    double targetWeightValue() const { return targetWeight.value_or(0); }
    double weightChangePerWeekValue() const { return weightChangePerWeek.value_or(0); }
    QString activityLevelText() const { return activityLevel.value_or(QString()); }
    QString goalText() const { return goal.value_or(QString()); }
    QString dietPreferenceText() const { return dietPreference.value_or(QString()); }
    // Gives 0 when there is no coach; hasCoach tells that apart from a real coach id of 0.
    int coachIdValue() const { return coachId.value_or(0); }
    bool hasCoach() const { return coachId.has_value(); }
    QString preferredLanguageText() const { return preferredLanguage.value_or(QString()); }

    // Compares every member, including userId, savedMeals and friends.
    bool operator==(const UserModel &) const = default;
};

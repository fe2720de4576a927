#pragma once

#include "cloud/Database.h"
#include "facility/Registry.h"
#include "models/UserModel.h"
#include "utils/NutritionCalculator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QVariantMap>

#include <optional>

class WeightLogController;

// Owner of the signed-in user's profile document, followed live: the writes
// to it, the saved recipes it lists and the daily targets it holds.
//
// The gate reads profileLoaded / profileLoadError / hasProfile / isOnboarded
// (profileChanged). isLoading and errorMessage belong to the operations on
// the profile and never take over the gate.
class UserController : public QObject, public Registrable {
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY stateChanged)
    Q_PROPERTY(bool profileLoaded READ profileLoaded NOTIFY profileChanged)
    Q_PROPERTY(QString profileLoadError READ profileLoadError NOTIFY profileChanged)
    Q_PROPERTY(bool hasProfile READ hasProfile NOTIFY profileChanged)
    Q_PROPERTY(bool isOnboarded READ isOnboarded NOTIFY profileChanged)
    Q_PROPERTY(QVariantMap profile READ profile NOTIFY profileChanged)
    Q_PROPERTY(QVariant userModel READ userModelValue NOTIFY profileChanged)
public:
    static constexpr qint64 kActivityThrottleMs = 15 * 60 * 1000;

    // `weights` takes the first weighing when onboarding ends.
    explicit UserController(WeightLogController *weights, QObject *parent = nullptr);
    ~UserController() override;

    void onInit() override;
    void onClose() override;

    // --- observables
    bool isLoading() const { return m_isLoading; }
    QString errorMessage() const { return m_errorMessage; }
    bool profileLoaded() const { return m_profileLoaded; }
    QString profileLoadError() const { return m_profileLoadError; }
    bool hasProfile() const { return m_userModel.has_value(); }
    bool isOnboarded() const { return m_userModel && m_userModel->isOnboarded; }
    QVariantMap profile() const { return m_rawProfile; }
    const std::optional<UserModel> &userModel() const { return m_userModel; }
    QString uid() const { return m_uid; }
    QString gender() const { return m_userModel ? m_userModel->genderText() : QString(); }

    // --- lifecycle
    // Forgets the profile and says userCleared.
    Q_INVOKABLE void clearUserData();
    // Opens the profile query again (the gate's way out of a load error).
    Q_INVOKABLE void retryProfileLoad();
    // The signed-in account is being deleted: stop following its documents,
    // so that a profile going away is not made again; retryProfileLoad()
    // follows it again.
    void releaseAccount();

    // --- profile
    // Failures are recorded here (errorMessage) and printed, never reported.
    QCoro::Task<void> updateField(QString field, QVariant value);
    // The same, telling the caller whether the field was written (false
    // also when no profile is loaded).
    QCoro::Task<bool> updateFieldReporting(QString field, QVariant value);
    // True when isOnboarded and the first weight record were written.
    QCoro::Task<bool> updateOnboardingStatus();
    void touchActivity(ActivityType kind);
    QCoro::Task<void> setCoach(int coachId);
    int getAge() const;

    // --- saved recipes
    Q_INVOKABLE bool isRecipeSaved(const QString &recipeId) const;
    // True when the bookmark was added or removed; a failure is printed.
    QCoro::Task<bool> toggleRecipeSaved(QString recipeId);
    // False when the id could not be added (no profile document, failed write).
    QCoro::Task<bool> saveRecipe(QString recipeId);
    // False when the id could not be removed.
    QCoro::Task<bool> unsaveRecipe(QString recipeId);

    // --- daily targets
    // Throws nutrition::MissingFields.
    nutrition::Targets calculateNutrition(const std::optional<QString> &activityLevel,
                                          const std::optional<QDateTime> &birthDate,
                                          const std::optional<QString> &gender, double currentWeight,
                                          double height, double targetWeight, double weeklyChange) const;
    // The same for views: a null or undefined text or date counts as missing.
    Q_INVOKABLE QJSValue calculateNutrition(const QVariant &activityLevel, const QVariant &birthDate,
                                            const QVariant &gender, double currentWeight, double height,
                                            double targetWeight, double weeklyChange) const;
    // True when the five target fields were stored; false (nothing written,
    // an error toast) when the profile lacks the data or holds implausible values.
    QCoro::Task<bool> recalculateAndUpdateCalories();
    // The yes/no sheet; true only on yes.
    QCoro::Task<bool> showRecalculateCaloriesDialog();

    // Throttle memory of touchActivity (tests).
    std::optional<QDateTime> lastActivityTouch(ActivityType kind) const;

signals:
    void stateChanged();
    void profileChanged();
    // A readable profile of `uid` arrived: what follows the user's other
    // records starts (again).
    void profileRead(const QString &uid);
    // Signed out, another account, or the user's data dropped: nothing of
    // the previous user stays.
    void userCleared();

private:
    void _onAuthStateChanged(const QString &uid);
    void _watchProfile(const QString &uid);
    void _onProfileSnapshot(const QString &uid, const cloud::DocumentSnapshot &snap);
    QCoro::Task<void> _createMissingProfile(QString uid, quint64 generation);
    void _applyProfile(const UserModel &model, const QVariantMap &raw);
    void setLoading(bool loading);
    void setError(const QString &message);
    QCoro::Task<void> _touchWrite(QString uid, ActivityType kind);

    QVariant userModelValue() const;

    WeightLogController *m_weights;
    QString m_uid;
    quint64 m_generation = 0; // bumped by every sign-in change; stale async results are dropped
    bool m_isLoading = true;
    QString m_errorMessage;
    bool m_profileLoaded = false;
    QString m_profileLoadError;
    std::optional<UserModel> m_userModel;
    QVariantMap m_rawProfile;
    QHash<int, QDateTime> m_lastActivityTouch;

    cloud::ListenerRegistration m_profileListener;
};

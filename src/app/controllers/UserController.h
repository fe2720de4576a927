#pragma once

#include "cloud/Database.h"
#include "facility/Registry.h"
#include "models/FriendRequest.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "models/UserModel.h"
#include "utils/NutritionCalculator.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// Owner of the signed-in user's profile document, followed live, with the
// user's weights, fitness activities, pending friend requests and friends.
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
    Q_PROPERTY(QVariantList weightRecords READ weightRecordsValue NOTIFY weightRecordsChanged)
    Q_PROPERTY(QVariantList fitnessActivities READ fitnessActivitiesValue NOTIFY fitnessActivitiesChanged)
    Q_PROPERTY(QVariantMap friendsData READ friendsDataValue NOTIFY friendsDataChanged)
    Q_PROPERTY(QVariantList incomingRequests READ incomingRequestsValue NOTIFY friendRequestsChanged)
    Q_PROPERTY(QVariantList outgoingRequests READ outgoingRequestsValue NOTIFY friendRequestsChanged)
    Q_PROPERTY(int pendingIncomingRequestsCount READ pendingIncomingRequestsCount NOTIFY friendRequestsChanged)
    Q_PROPERTY(int pendingOutgoingRequestsCount READ pendingOutgoingRequestsCount NOTIFY friendRequestsChanged)
    Q_PROPERTY(QStringList processingRequestIds READ processingRequestIdsValue NOTIFY processingRequestIdsChanged)
    Q_PROPERTY(bool includeBurnedCalories READ includeBurnedCalories NOTIFY includeBurnedCaloriesChanged)
public:
    static constexpr qint64 kActivityThrottleMs = 15 * 60 * 1000;

    explicit UserController(QObject *parent = nullptr);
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
    const QList<WeightRecordModel> &weightRecords() const { return m_weightRecords; }
    const QList<ActivityModel> &fitnessActivities() const { return m_fitnessActivities; }
    const QMap<QString, UserModel> &friendsData() const { return m_friendsData; }
    const QList<FriendRequest> &incomingRequests() const { return m_incomingRequests; }
    const QList<FriendRequest> &outgoingRequests() const { return m_outgoingRequests; }
    int pendingIncomingRequestsCount() const { return int(m_incomingRequests.size()); }
    int pendingOutgoingRequestsCount() const { return int(m_outgoingRequests.size()); }
    Q_INVOKABLE bool isProcessingRequest(const QString &requestId) const { return m_processingRequestIds.contains(requestId); }
    bool includeBurnedCalories() const { return m_includeBurnedCalories; }

    // --- lifecycle
    // Stops the weight and activity queries and forgets the profile and lists.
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

    // --- weights
    QCoro::Task<void> addWeightRecord(WeightRecordModel record);
    QCoro::Task<void> deleteWeightRecord(QString recordId);
    std::optional<WeightRecordModel> getLatestWeightRecord() const;
    WeightRecordModel getWeightForDate(const QString &dayKey) const;

    // --- fitness activities
    QCoro::Task<void> addFitnessActivity(ActivityModel activity);
    QCoro::Task<void> deleteFitnessActivity(QString activityId);
    QList<ActivityModel> getActivitiesForDate(const QString &dayKey) const;
    QList<ActivityModel> sortedFitnessActivities() const;
    Q_INVOKABLE int getTotalCaloriesBurnedForDate(const QString &dayKey) const;

    // --- burned-calorie preference
    QCoro::Task<void> toggleBurnedCalories(bool value);
    Q_INVOKABLE void setIncludeBurnedCalories(bool value) { toggleBurnedCalories(value); }

    // --- saved meals (the saved meals store keeps them)
    // A failure is printed and shown as the error toast.
    QCoro::Task<void> addMealToSaved(MealModel meal);
    QCoro::Task<void> removeMeal(QString savedMealId);
    // The shown saved meal at this index; an index out of range does nothing.
    QCoro::Task<void> removeMealAtIndex(int index);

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
    nutrition::Macros getRemainingMacrosForDate(const QString &dayKey) const;
    Q_INVOKABLE QVariantMap remainingMacrosForDate(const QString &dayKey) const;

    // --- friends (the profile's friends map and the pending requests)
    QCoro::Task<void> fetchFriendsData();
    void listenToFriendsChanges();

    // --- friend requests, through the backend's friend services
    // The signed-in user's ID token, not forced; throws "User not authenticated".
    QCoro::Task<QString> _getIdToken();
    // Sends a request to `username` (every "@" removed). On success closes
    // the sheet `callerRoute` when it is still open and toasts; a failure is
    // toasted and rethrown (CloudFunctions::Failure).
    QCoro::Task<void> sendFriendRequest(QString username, int callerRoute = 0);
    // `action`: "accepted", "rejected" or "revoke". The id is in
    // processingRequestIds while the call runs; failures are toasted and rethrown.
    QCoro::Task<void> handleFriendRequest(FriendRequest request, QString action);
    QCoro::Task<void> cancelFriendRequest(FriendRequest request);
    // The body of a send, keys in the service's order.
    static QByteArray friendRequestBody(const QString &uid, const QString &token, const QString &fromUsername,
                                        const QString &toUsername);

    // Throttle memory of touchActivity (tests).
    std::optional<QDateTime> lastActivityTouch(ActivityType kind) const;

signals:
    void stateChanged();
    void profileChanged();
    void weightRecordsChanged();
    void fitnessActivitiesChanged();
    void friendsDataChanged();
    void friendRequestsChanged();
    void processingRequestIdsChanged();
    void includeBurnedCaloriesChanged();
    // The profile's friends were read: id -> whether their photo meals are followed.
    void friendsChanged(const QMap<QString, bool> &friends);

private:
    static void failOperation(QPointer<UserController> self, const QString &prefix, const std::exception &e);
    void _onAuthStateChanged(const QString &uid);
    void _watchProfile(const QString &uid);
    void _onProfileSnapshot(const QString &uid, const cloud::DocumentSnapshot &snap);
    QCoro::Task<void> _createMissingProfile(QString uid, quint64 generation);
    void _applyProfile(const UserModel &model, const QVariantMap &raw);
    void _restartSubQueries(const QString &uid);
    void _initializeFriendRequestsStreams(const QString &uid);
    void _profileWorker();
    void _loadBurnedCaloriesPreference();
    void _stopAllListeners();
    void _clearLists();
    void setLoading(bool loading);
    void setError(const QString &message);
    QCoro::Task<void> _touchWrite(QString uid, ActivityType kind);
    void _setProcessing(const QString &requestId, bool processing);

    QVariant userModelValue() const;
    QVariantList weightRecordsValue() const;
    QVariantList fitnessActivitiesValue() const;
    QVariantMap friendsDataValue() const;
    QVariantList incomingRequestsValue() const;
    QVariantList outgoingRequestsValue() const;
    QStringList processingRequestIdsValue() const { return QStringList(m_processingRequestIds.cbegin(), m_processingRequestIds.cend()); }

    QString m_uid;
    quint64 m_generation = 0; // bumped by every sign-in change; stale async results are dropped
    bool m_isLoading = true;
    QString m_errorMessage;
    bool m_profileLoaded = false;
    QString m_profileLoadError;
    std::optional<UserModel> m_userModel;
    QVariantMap m_rawProfile;
    QList<WeightRecordModel> m_weightRecords;
    QList<ActivityModel> m_fitnessActivities;
    QMap<QString, UserModel> m_friendsData;
    QList<FriendRequest> m_incomingRequests;
    QList<FriendRequest> m_outgoingRequests;
    QSet<QString> m_processingRequestIds;
    bool m_includeBurnedCalories = false;
    QHash<int, QDateTime> m_lastActivityTouch;

    cloud::ListenerRegistration m_profileListener;
    cloud::ListenerRegistration m_weightListener;
    cloud::ListenerRegistration m_activityListener;
    cloud::ListenerRegistration m_incomingListener;
    cloud::ListenerRegistration m_outgoingListener;
    cloud::ListenerRegistration m_friendsWatcher;
    QString m_friendsWatcherUid;
};

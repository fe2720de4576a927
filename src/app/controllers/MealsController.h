#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "controllers/meals/MealIndex.h"
#include "models/HealthRecords.h"
#include "models/MealModel.h"
#include "models/UserModel.h"
#include "utils/VariantList.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <memory>
#include <optional>

// The one store of the food log: the signed-in user's meals and water entries
// followed live, split by meal type, the day the log shows, and the photo
// meals of the followed friends.
//
// The meals are held in a MealIndex; sign-out stops every per-user query and
// empties every per-user list.
class MealsController : public SignInAwareController {
    Q_OBJECT
    Q_PROPERTY(QString selectedDate READ selectedDate NOTIFY selectedDateChanged)
    Q_PROPERTY(int currentPage READ currentPage WRITE updateCurrentPage NOTIFY currentPageChanged)
    Q_PROPERTY(QVariantList allMeals READ allMealsValue NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList breakfastMeals READ breakfastMealsValue NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList lunchMeals READ lunchMealsValue NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList dinnerMeals READ dinnerMealsValue NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList snackMeals READ snackMealsValue NOTIFY mealsChanged)
    Q_PROPERTY(QVariantList waterEntries READ waterEntriesValue NOTIFY waterEntriesChanged)
    Q_PROPERTY(QVariantMap friendsMeals READ friendsMealsValue NOTIFY friendsMealsChanged)
    // Bumped on every change of meals or water: a view binding that reads it
    // is evaluated again when the log changes.
    Q_PROPERTY(int revision READ revision NOTIFY revisionChanged)
public:
    enum MealType { Breakfast, Lunch, Dinner, Snack };
    static const std::array<QString, 4> &mealTypes(); // "breakfast", "lunch", "dinner", "snack"

    explicit MealsController(QObject *parent = nullptr);
    ~MealsController() override;
    void onClose() override;

    // --- observables
    QString selectedDate() const { return m_selectedDate; }
    int currentPage() const { return m_currentPage; }
    const QList<MealModel> &allMeals() const;
    // How many meals are held, without building the list.
    int heldMealCount() const { return int(m_store.all().size()); }
    // The held meals in allMeals' order (newest first, the id settling equal
    // times), without building the value list.
    const QList<MealIndex::Entry> &heldMeals() const { return m_store.all(); }
    const QList<MealModel> &breakfastMeals() const { return typedMeals(Breakfast); }
    const QList<MealModel> &lunchMeals() const { return typedMeals(Lunch); }
    const QList<MealModel> &dinnerMeals() const { return typedMeals(Dinner); }
    const QList<MealModel> &snackMeals() const { return typedMeals(Snack); }
    const QList<MealModel> &typedMeals(MealType type) const;
    const QList<WaterModel> &waterEntries() const { return m_waterEntries; }
    const QMap<QString, QList<MealModel>> &friendsMeals() const { return m_friendsMeals; }
    int revision() const { return m_revision; }

    // --- writes (failures are printed and thrown to the caller)
    QCoro::Task<QString> addMeal(MealModel meal);
    QCoro::Task<void> addMeals(QList<MealModel> meals);
    QCoro::Task<void> addWater(int amount, QString dayKey);
    // Water that arrives from outside the app (the widget's queue) under an id
    // of its own: written only when no document has that id yet, so an entry
    // handed over twice is logged once. Throws when nobody is signed in, so the
    // caller keeps the entry.
    QCoro::Task<void> addWaterOnce(int amount, QString dayKey, QString documentId);
    QCoro::Task<void> updateMealFields(QString mealId, QVariantMap fields);
    QCoro::Task<void> deleteMeal(QString mealId);
    // Returns at once; the entry leaves waterEntries when the deletion is done.
    Q_INVOKABLE void deleteWaterEntry(const QString &entryId);

    // --- day questions (computed from the lists on every call)
    QList<MealModel> getMealsByDate(const QString &date) const;
    QList<MealModel> getMealsByDateAndType(const QString &date, const QString &mealType) const;
    Q_INVOKABLE double getTotalDailyCalories(const QString &date) const;
    Q_INVOKABLE double getTotalDailyProtein(const QString &date) const;
    Q_INVOKABLE double getTotalDailyCarbs(const QString &date) const;
    Q_INVOKABLE double getTotalDailyFat(const QString &date) const;
    Q_INVOKABLE QVariantMap getTotalDailyMacros(const QString &date) const;
    Q_INVOKABLE double getTotalCalories(const QString &mealType, const QString &date) const;
    Q_INVOKABLE double getTotalProtein(const QString &mealType, const QString &date) const;
    Q_INVOKABLE double getTotalCarbs(const QString &mealType, const QString &date) const;
    Q_INVOKABLE double getTotalFat(const QString &mealType, const QString &date) const;
    Q_INVOKABLE int getTotalDailyWater(const QString &date) const;
    QList<WaterModel> getWaterEntriesForDate(const QString &date) const;
    // Days in a row with a meal, up to today. While only the recent days are
    // held and the run reaches the first of them, it is not known yet:
    // kStreakUnknown, never a shorter count.
    Q_INVOKABLE int streakCalc() const;
    static constexpr int kStreakUnknown = -1;
    Q_INVOKABLE int getAverageCalories(int days) const;
    Q_INVOKABLE QVariantMap getMacroDistribution(int days) const;

    // --- views
    Q_INVOKABLE QVariantList mealsByDateAndType(const QString &date, const QString &mealType) const;
    Q_INVOKABLE QVariantList waterEntriesForDate(const QString &date) const;

    // --- other operations
    Q_INVOKABLE void updateSelectedDate(const QString &dayKey);
    Q_INVOKABLE void updateCurrentPage(int page);
    void initializeFriendsMealsStreams(const QMap<QString, bool> &friends);
    QList<MealModel> getAllFriendsMealsSorted() const;
    Q_INVOKABLE void ensureStreamInitialized();
    QCoro::Task<void> ensureDataLoaded();

    // The app's start: the first snapshots hold only the recent days (what
    // the home screen shows first), so a long history does not hold back the
    // first frame; the rest is read when loadHistory() is called. Until then
    // the whole-history answers (streak, averages, all meals) count only the
    // recent days and the widgets are not fed.
    void deferHistory();
    // Reads the whole history when it was deferred. False while the recent
    // days have not arrived yet: the caller asks again after its next frame.
    Q_INVOKABLE bool loadHistory();
    bool historyDeferred() const { return m_deferHistory; }
    // Until the whole history is held: while it is deferred and while its
    // read runs (no longer once that read fails or another query replaces it).
    bool historyPending() const { return m_deferHistory || m_readingMeals || m_readingWater; }
    static constexpr int kRecentDays = 30; // back from today, as the home screen's strip

    // Live queries held now (tests: one meals and one water query per user).
    bool hasMealsSubscription() const { return m_mealsSub.has_value(); }
    bool hasWaterSubscription() const { return m_waterSub.has_value(); }
    int friendSubscriptionCount() const { return int(m_friendSubs.size()); }

signals:
    void selectedDateChanged();
    void currentPageChanged();
    void mealsChanged();
    void waterEntriesChanged();
    void friendsMealsChanged();
    void revisionChanged();
    // A meal or water entry was written for the signed-in user.
    void activityLogged(ActivityType kind);

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _initMealsStream();
    void _openMealsQuery(const QString &uid);
    void _openWaterQuery(const QString &uid);
    // The first day the queries read: empty for the whole history.
    QString _firstDay() const;
    void _onMealsSnapshot(const cloud::QuerySnapshot &snapshot);
    void _onWaterSnapshot(const cloud::QuerySnapshot &snapshot);
    // The whole history read aside while the recent days stay on screen.
    void _readHistory(const QString &uid);
    void _onMealChanges(const QList<cloud::DocumentChange> &changes);
    void _onWaterChanges(const QList<cloud::DocumentChange> &changes);
    void _mealsChanged();
    void _waterChanged();
    void _cancelUserQueries();
    void _cancelFriendQueries();
    void _clearUserLists();
    // A water entry of the user, logged now.
    static WaterModel newWaterEntry(const QString &uid, int amount, const QString &dayKey);
    template <class F> double sumForDate(const QString &date, F value) const;
    template <class F> double sumForType(const QString &mealType, const QString &date, F value) const;

    QVariantList allMealsValue() const { return toVariantList(allMeals()); }
    QVariantList breakfastMealsValue() const { return toVariantList(breakfastMeals()); }
    QVariantList lunchMealsValue() const { return toVariantList(lunchMeals()); }
    QVariantList dinnerMealsValue() const { return toVariantList(dinnerMeals()); }
    QVariantList snackMealsValue() const { return toVariantList(snackMeals()); }
    QVariantList waterEntriesValue() const;
    QVariantMap friendsMealsValue() const;

    QString m_selectedDate;
    int m_currentPage = 0;
    int m_revision = 0;
    MealIndex m_store;
    // Value lists made from the store on first use after a snapshot.
    mutable std::optional<QList<MealModel>> m_allCache;
    mutable std::array<std::optional<QList<MealModel>>, 4> m_typedCache;
    // The streak walks back day by day through the whole log: kept until the
    // log, the day or the user changes, not worked out again per selected day.
    struct StreakMemo {
        int revision = -1;
        QDate today;
        QString uid;
        int value = 0;
    };
    mutable StreakMemo m_streakMemo;
    QList<WaterModel> m_waterEntries;
    QMap<QString, QList<MealModel>> m_friendsMeals;

    std::optional<cloud::ListenerRegistration> m_mealsSub;
    std::optional<cloud::ListenerRegistration> m_waterSub;
    QMap<QString, cloud::ListenerRegistration> m_friendSubs;
    quint64 m_mealsQueryId = 0; // snapshots of a replaced query are dropped
    quint64 m_waterQueryId = 0;
    // While the history is read aside: the changes heard since the read's
    // point, applied again over what it gives.
    std::optional<QList<cloud::DocumentChange>> m_mealChangesSinceRead, m_waterChangesSinceRead;
    bool m_freshQuery = true;   // the next snapshot is a new query's first
    bool m_deferHistory = false;
    bool m_readingMeals = false, m_readingWater = false; // the whole history, read aside
    QDate m_heldFrom; // the first day the held meals cover; none for the whole history
    bool m_recentMealsIn = false, m_recentWaterIn = false; // the deferred start's first snapshots
    bool m_mealsFailed = false; // the meals query (or its read aside) heard an error and stopped
};

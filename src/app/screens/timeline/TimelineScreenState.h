#pragma once

#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "controllers/FriendsController.h"
#include "controllers/SettingsController.h"
#include "models/MealModel.h"
#include "screens/timeline/TimelineSectionsModel.h"
#include "utils/KeyedMapModel.h"
#include "utils/NextTurn.h"

#include <QtQml/QQmlParserStatus>
#include <QtQml/qqmlregistration.h>
#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>

class UserModel;

// The timeline tab: the user's own photo meals by day ("My Meals", view 0)
// and the friends' photo meals by day with reactions ("Friends", view 1).
// Both views follow the controllers' live data; the screen owns no query.
class TimelineScreenState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(MealsController *meals READ meals WRITE setMeals REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(FriendsController *friends READ friends WRITE setFriends REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    Q_PROPERTY(int selectedView READ selectedView WRITE setSelectedView NOTIFY selectedViewChanged)
    Q_PROPERTY(TimelineSectionsModel *mySections READ mySections CONSTANT)
    Q_PROPERTY(TimelineSectionsModel *friendSections READ friendSections CONSTANT)
    // "invite" (no friend), "empty" (friends, no photo meal) or "list".
    Q_PROPERTY(QString friendsMode READ friendsMode NOTIFY friendsModeChanged)
    // False while the view of my days has not yet made its first row: the
    // later runs of days wait for it. A list given rows before it has made
    // any lays out from the first row of the latest run, months down.
    Q_PROPERTY(bool myFirstRowMade READ myFirstRowMade WRITE setMyFirstRowMade NOTIFY myFirstRowMadeChanged)
public:
    static constexpr const char *pickerSheet = "qrc:/Nalvo/screens/timeline/ReactionPickerSheet.qml";
    static constexpr const char *detailsSheet = "qrc:/Nalvo/screens/timeline/ReactionDetailsSheet.qml";

    // Meals grouped by `date` in their order; days newest first as text.
    static QList<QPair<QString, QList<MealModel>>> groupByDay(const QList<MealModel> &sortedMeals);
    // Σ calories × quantity, rounded once.
    static qint64 dayCalories(const QList<MealModel> &meals);
    // Today/Yesterday key of a day key, else empty.
    static QString dayLabelKey(const QString &dayKey, const QDate &today);
    // The day in the Arabic locale ("yMMMd"); the key itself when it is no date.
    static QString dateText(const QString &dayKey);
    // Hour and minute in the Arabic locale ("jm").
    static QString timeText(const QDateTime &at);
    static QString mealTypeLabelKey(const QString &mealType, bool ramadan);
    static QString mealTypeEmoji(const QString &mealType, bool ramadan);
    // The health pill's colour role of a score out of 10: "success" from 7,
    // "warning" from 4, else "danger".
    static QString healthTone(double score);
    // The card of one meal; `friendProfile` only for a friend's card.
    static QVariantMap cardOf(const MealModel &meal, bool ramadan, const UserModel *friendProfile, bool friendCard);
    // [{key, avatar, name, known, emoji}] of a reactions map, in map order,
    // keyed by who reacted.
    static QList<QVariantMap> reactionDetailRows(const QMap<QString, QString> &reactions,
                                           const QMap<QString, UserModel> &friendsData);

    explicit TimelineScreenState(QObject *parent = nullptr);

    // --- controllers, set where the state is created
    MealsController *meals() const { return m_meals; }
    void setMeals(MealsController *c) { m_meals = c; wire(); }
    UserController *user() const { return m_user; }
    void setUser(UserController *c) { m_user = c; wire(); }
    FriendsController *friends() const { return m_friends; }
    void setFriends(FriendsController *c) { m_friends = c; wire(); }
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *c) { m_settings = c; wire(); }
    void classBegin() override { m_building = true; }
    void componentComplete() override { m_building = false; wire(); }

    int selectedView() const { return m_selectedView; }
    void setSelectedView(int view);
    TimelineSectionsModel *mySections() { return &m_mySections; }
    TimelineSectionsModel *friendSections() { return &m_friendSections; }
    QString friendsMode() const { return m_friendsMode; }

    // When first shown: the meal stream, and the data load not awaited.
    Q_INVOKABLE void start();
    Q_INVOKABLE void openMeal(const QString &mealId);
    Q_INVOKABLE void shareInvite();
    Q_INVOKABLE void showReactionPicker(const QString &mealId, const QString &ownerId) { _showReactionPicker(mealId, ownerId); }
    Q_INVOKABLE void showReactionDetails(const QString &mealId);

    QCoro::Task<void> _react(QString mealId, QString ownerId, QString emoji);

    bool myFirstRowMade() const { return m_myFirstRowMade; }
    void setMyFirstRowMade(bool made);

signals:
    void myFirstRowMadeChanged();
    void selectedViewChanged();
    void friendsModeChanged();

private:
    // Follows the controllers set so far and refreshes at once (once, after
    // QML set them all). A change heard later refreshes on the next turn,
    // once however many arrive in one turn.
    void wire();
    QList<QMetaObject::Connection> m_wires;
    bool m_building = false;
    bool m_myFirstRowMade = true;
    QPointer<SettingsController> m_settings;
    QCoro::Task<void> _showReactionPicker(QString mealId, QString ownerId);
    void _rebuildMine();
    void _makeMoreMine();
    void _rebuildFriends();
    bool _isRamadanMeal(const QString &dayKey) const;
    std::optional<MealModel> _findMeal(const QString &mealId) const;
    TimelineSection _section(const QString &day, const QList<MealModel> &meals, bool friends, const QDate &today) const;
    QList<TimelineSection> _sections(const QList<MealModel> &sortedMeals, bool friends) const;

    QPointer<MealsController> m_meals;
    QPointer<UserController> m_user;
    QPointer<FriendsController> m_friends;
    int m_selectedView = 0;
    TimelineSectionsModel m_mySections;
    TimelineSectionsModel m_friendSections;
    // The reactions sheet's rows; they follow the meal while it is open.
    KeyedMapModel m_reactionDetails{this};
    QString m_reactionDetailsMeal;
    void _syncReactionDetails();
    QString m_friendsMode = QStringLiteral("invite");
    // My days still to be made into sections, and those made so far.
    QList<QPair<QString, QList<MealIndex::MealPtr>>> m_myDays;
    QList<TimelineSection> m_myMade;
    NextTurn m_mineTurn{this, [this] { _rebuildMine(); }};
    NextTurn m_mineMore{this, [this] { _makeMoreMine(); }};
    NextTurn m_friendsTurn{this, [this] { _rebuildFriends(); }};
};

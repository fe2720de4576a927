/*
 * Turns the meal log into day sections for two views: the user's own camera meals and friends'
 * meals, each grouped by day newest first, with per-day calorie totals and card maps. wire
 * connects the meal, profile, friends and settings signals to turn requests once QML has built the
 * page, then rebuilds both views at once; the own view is made in runs of days so a long history
 * does not block a frame. It also opens meal pages, shares the invite and drives the reaction
 * picker and the reaction-details sheet, whose rows follow later rebuilds while it is open.
 */
#include "screens/timeline/TimelineScreenState.h"

#include "controllers/MealsController.h"
#include "controllers/SettingsController.h"
#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "device/ShareSheet.h"
#include "facility/Clock.h"
#include "facility/Config.h"
#include "facility/Navigator.h"
#include "models/MealTotals.h"
#include "services/ReactionService.h"
#include "translations/AppTranslations.h"
#include "utils/Avatar.h"
#include "services/AppToast.h"
#include "widgets/kit/Kit.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace {

// Zero-padded year, month, day, so comparing keys as text orders them by date, which the grouping
// and the run logic below rely on.
const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

// A key not in that form gives an invalid date, which callers check.
QDate dayOf(const QString &dayKey) { return QDate::fromString(dayKey, kDayFormat); }

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// Days and times are shown in the Arabic locale whatever the interface language.
const QLocale &arabic()
{
    // Built once and shared by every call.
    static const QLocale locale(QLocale::Arabic);
    return locale;
}

ToastOptions bottomToast(const QColor &background)
{
    ToastOptions o;
    o.backgroundColor = background;
    o.colorText = Qt::white;
    o.bottom = true;
    return o;
}

} // namespace

namespace {
// Meals (or pointers to them) in day groups, days newest first, each day's
// meals in the order given.
template <class Meal, class DateOf>
QList<QPair<QString, QList<Meal>>> groupedByDay(const QList<Meal> &sortedMeals, DateOf dateOf)
{
    // at maps a day key to its group's index, so meals of one day need not be adjacent: days A, B,
    // A give A with the first and third meal and B with the second, each in input order.
    QList<QPair<QString, QList<Meal>>> groups;
    QHash<QString, qsizetype> at;
    for (const Meal &meal : sortedMeals) {
        const QString &date = dateOf(meal);
        const auto it = at.constFind(date);
        if (it == at.cend()) {
            at.insert(date, groups.size());
            groups.append({date, {meal}});
        } else {
            groups[*it].second.append(meal);
        }
    }
    // Day keys order as text, newest first.
    std::stable_sort(groups.begin(), groups.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
    return groups;
}
} // namespace

QList<QPair<QString, QList<MealModel>>> TimelineScreenState::groupByDay(const QList<MealModel> &sortedMeals)
{
    // Returns a reference, so reading each meal's key copies no string.
    return groupedByDay(sortedMeals, [](const MealModel &meal) -> const QString & { return meal.date; });
}

qint64 TimelineScreenState::dayCalories(const QList<MealModel> &meals)
{
    double sum = 0;
    // Each meal's exact calories times its quantity are summed and made whole only once, at the
    // end, so no per-meal rounding adds up across the day.
    for (const MealModel &meal : meals) sum += exactCalories(meal) * meal.quantityValue();
    return mealfigures::whole(sum);
}

QString TimelineScreenState::dayLabelKey(const QString &dayKey, const QDate &today)
{
    const QDate day = dayOf(dayKey);
    // Malformed keys and any day other than today or yesterday get an empty key.
    if (!day.isValid()) return {};
    if (day == today) return QStringLiteral("timeline.today");
    if (day == today.addDays(-1)) return QStringLiteral("timeline.yesterday");
    return {};
}

QString TimelineScreenState::dateText(const QString &dayKey)
{
    const QDate day = dayOf(dayKey);
    // An unparseable key is shown as it is.
    return day.isValid() ? arabic().toString(day, QStringLiteral("d MMM yyyy")) : dayKey;
}

QString TimelineScreenState::timeText(const QDateTime &at)
{
    // A time held in the system's local time reads the same in the clock's
    // zone when that is the system's (records::compactLocal): read as it is,
    // it costs no look-up of the system's zone (a file check per conversion).
    const bool local = at.timeSpec() == Qt::LocalTime && Clock::zoneIsSystem();
    // Twelve-hour clock with the AM/PM marker, in the Arabic locale.
    return arabic().toString(local ? at.time() : at.toTimeZone(Clock::zone()).time(), QStringLiteral("h:mm AP"));
}

QString TimelineScreenState::mealTypeLabelKey(const QString &mealType, bool ramadan)
{
    if (mealType == QLatin1String("breakfast")) return QStringLiteral("meals.breakfast");
    // During Ramadan the lunch slot is labelled suhoor; any type not listed, including an empty
    // one, is labelled snack.
    if (mealType == QLatin1String("lunch")) return ramadan ? QStringLiteral("timeline.suhoor") : QStringLiteral("meals.lunch");
    if (mealType == QLatin1String("dinner")) return QStringLiteral("meals.dinner");
    return QStringLiteral("meals.snack");
}

QString TimelineScreenState::mealTypeEmoji(const QString &mealType, bool ramadan)
{
    // Unlike the label, an unknown type gets the plate emoji rather than the snack one; lunch gets
    // the plate too.
    if (mealType == QLatin1String("breakfast")) return ramadan ? QStringLiteral("🌙") : QStringLiteral("☀️");
    if (mealType == QLatin1String("dinner")) return QStringLiteral("🍱");
    if (mealType == QLatin1String("snack")) return QStringLiteral("🍪");
    return QStringLiteral("🍽️");
}

QString TimelineScreenState::healthTone(double score)
{
    // Each threshold includes its lower bound: 7 is success, 6.9 warning, 3.9 danger.
    if (score >= 7) return QStringLiteral("success");
    if (score >= 4) return QStringLiteral("warning");
    return QStringLiteral("danger");
}

QVariantMap TimelineScreenState::cardOf(const MealModel &meal, bool ramadan, const UserModel *friendProfile, bool friendCard)
{
    // Each macro goes to shownTimes with the logged quantity; a health score of zero or less shows
    // as 0 with an empty tone.
    const double q = meal.quantityValue();
    QVariantMap card{
        {QStringLiteral("id"), meal.id},
        {QStringLiteral("userId"), meal.userId},
        {QStringLiteral("imageUrl"), meal.imageUrlText()},
        {QStringLiteral("name"), meal.name},
        {QStringLiteral("calories"), shownTimes(exactCalories(meal), q)},
        {QStringLiteral("protein"), shownTimes(exactProtein(meal), q)},
        {QStringLiteral("carbs"), shownTimes(exactCarbs(meal), q)},
        {QStringLiteral("fat"), shownTimes(exactFat(meal), q)},
        {QStringLiteral("typeLabelKey"), mealTypeLabelKey(meal.mealType, ramadan)},
        {QStringLiteral("typeEmoji"), mealTypeEmoji(meal.mealType, ramadan)},
        {QStringLiteral("time"), timeText(meal.timestamp)},
        {QStringLiteral("healthScore"), meal.healthScoreValue() > 0 ? shownTimes(meal.healthScoreValue(), 1) : 0},
        {QStringLiteral("healthTone"), meal.healthScoreValue() > 0 ? healthTone(meal.healthScoreValue()) : QString()},
        {QStringLiteral("reactions"), ReactionService::countReactions(meal.reactions)},
    };
    // Only friend cards carry the owner's fields; friendLoaded is false while the owner is not yet
    // in friendsData, and name and username are then blank.
    if (friendCard) {
        card.insert(QStringLiteral("avatar"), avatarText(friendProfile));
        card.insert(QStringLiteral("friendLoaded"), friendProfile != nullptr);
        card.insert(QStringLiteral("friendName"), friendProfile ? friendProfile->name : QString());
        card.insert(QStringLiteral("friendUsername"), friendProfile ? friendProfile->usernameText() : QString());
    }
    return card;
}

QList<QVariantMap> TimelineScreenState::reactionDetailRows(const QMap<QString, QString> &reactions,
                                                           const QMap<QString, UserModel> &friendsData)
{
    QList<QVariantMap> rows;
    // A QMap walks in key order, so rows follow reactor ids; a reactor missing from friendsData
    // gives a row with known false and a blank name.
    for (auto it = reactions.cbegin(); it != reactions.cend(); ++it) {
        const auto found = friendsData.constFind(it.key());
        const UserModel *reactor = found == friendsData.cend() ? nullptr : &found.value();
        rows.append(QVariantMap{{QStringLiteral("key"), it.key()},
                                {QStringLiteral("avatar"), avatarText(reactor)},
                                {QStringLiteral("known"), reactor != nullptr},
                                {QStringLiteral("name"), reactor ? reactor->name : QString()},
                                {QStringLiteral("emoji"), it.value()}});
    }
    return rows;
}

TimelineScreenState::TimelineScreenState(QObject *parent)
    : QObject(parent)
{
}

void TimelineScreenState::wire()
{
    // While QML builds the page, its figures are made once it is complete,
    // before any view shows them: what arrives after the view would animate in.
    if (m_building) return;
    // Earlier connections are dropped first, so a repeated call does not connect anything twice.
    for (const QMetaObject::Connection &c : std::as_const(m_wires)) disconnect(c);
    m_wires.clear();
    // The signals only ask for a turn; none of them runs a rebuild itself.
    const auto mine = [this] { m_mineTurn.ask(); };
    const auto friends = [this] { m_friendsTurn.ask(); };
    if (m_meals) {
        m_wires << connect(m_meals, &MealsController::mealsChanged, this, mine)
                << connect(m_meals, &MealsController::friendsMealsChanged, this, friends);
    }
    if (m_user) m_wires << connect(m_user, &UserController::profileChanged, this, friends);
    if (m_friends) m_wires << connect(m_friends, &FriendsController::friendsDataChanged, this, friends);
    // The Ramadan window comes with the remote flags.
    if (m_settings)
        m_wires << connect(m_settings, &SettingsController::settingsChanged, this, mine)
                << connect(m_settings, &SettingsController::settingsChanged, this, friends);
    // Pending turns are dropped because both views are rebuilt right below.
    m_mineTurn.drop();
    m_friendsTurn.drop();
    _rebuildMine();
    _rebuildFriends();
}

void TimelineScreenState::setSelectedView(int view)
{
    // Only 0 and 1 are accepted; a repeat emits nothing.
    if (view == m_selectedView || (view != 0 && view != 1)) return;
    m_selectedView = view;
    emit selectedViewChanged();
}

void TimelineScreenState::start()
{
    // Without the meals controller nothing is started.
    if (!m_meals) return;
    m_meals->ensureStreamInitialized();
    m_meals->ensureDataLoaded();
}

bool TimelineScreenState::_isRamadanMeal(const QString &dayKey) const
{
    const QDate day = dayOf(dayKey);
    // False for a malformed key or before settings are handed in; the day's start is taken in the
    // clock's zone.
    return day.isValid() && m_settings && m_settings->isRamadanDate(day.startOfDay(Clock::zone()));
}

TimelineSection TimelineScreenState::_section(const QString &day, const QList<MealModel> &meals, bool friends,
                                              const QDate &today) const
{
    TimelineSection s;
    s.day = day;
    s.labelKey = dayLabelKey(day, today);
    s.dateText = dateText(day);
    s.count = int(meals.size());
    s.calories = dayCalories(meals);
    // Decided once per day, so all its cards share the same labels and emoji.
    const bool ramadan = _isRamadanMeal(day);
    for (const MealModel &meal : meals) {
        const UserModel *profile = nullptr;
        // The owner's profile is looked up only for friend cards; an owner not found leaves it
        // null.
        if (friends && m_friends) {
            const auto it = m_friends->friendsData().constFind(meal.userId);
            if (it != m_friends->friendsData().cend()) profile = &it.value();
        }
        s.cards.append(cardOf(meal, ramadan, profile, friends));
    }
    return s;
}

QList<TimelineSection> TimelineScreenState::_sections(const QList<MealModel> &sortedMeals, bool friends) const
{
    // Read once, so every section of one build labels against the same day even across midnight.
    const QDate today = Clock::today();
    QList<TimelineSection> sections;
    for (const auto &[day, meals] : groupByDay(sortedMeals)) sections.append(_section(day, meals, friends, today));
    return sections;
}

void TimelineScreenState::_rebuildMine()
{
    // The held meals are already newest first by time stamp, as allMeals
    // lists them: the photo meals among them are in the order the view
    // shows, without a copy of the whole log or a sort.
    // Shared, not copied: a meal is copied when its day is made.
    QList<MealIndex::MealPtr> photos;
    // Only camera-sourced meals go into the own view; other meals in the log are left out.
    if (m_meals)
        for (const MealIndex::Entry &held : m_meals->heldMeals())
            if (held.meal->sourceText() == QLatin1String("camera")) photos.append(held.meal);
    m_myDays = groupedByDay(photos, [](const MealIndex::MealPtr &meal) -> const QString & { return meal->date; });
    // A rebuild starts over: every day is made again, beginning with the newest run.
    m_myMade.clear();
    m_myMade.reserve(m_myDays.size());
    _makeMoreMine();
}

void TimelineScreenState::_makeMoreMine()
{
    // Newest first, a run of days per turn: the first run fills the screen
    // at once and the rest follow in steps a frame can hold (three years of
    // photos made in one step held the UI thread for 20 to 40 ms).
    constexpr qsizetype kDaysPerTurn = 90;
    const QDate today = Clock::today();
    // E.g. with 200 days the first turn makes days 0..89, the next 90..179 and the last 180..199.
    const qsizetype end = std::min(m_myDays.size(), m_myMade.size() + kDaysPerTurn);
    for (qsizetype i = m_myMade.size(); i < end; ++i) {
        QList<MealModel> meals;
        for (const MealIndex::MealPtr &meal : m_myDays.at(i).second) meals.append(*meal);
        m_myMade.append(_section(m_myDays.at(i).first, meals, false, today));
    }
    QList<TimelineSection> shown = m_myMade;
    if (m_myMade.size() < m_myDays.size() && !m_myMade.isEmpty()) {
        // Made again (a meal changed, the history came in): the older days
        // not yet made again stay as shown until their run comes, so the
        // list keeps its rows, and its place, meanwhile. Days gone from the
        // log go with the last run.
        const QString lastMade = m_myMade.constLast().day;
        // Only rows older than the last made day are kept, so days already made again are not
        // shown twice.
        for (const TimelineSection &row : m_mySections.rows())
            if (row.day < lastMade) shown.append(row);
    }
    m_mySections.setSections(std::move(shown));
    if (m_myMade.size() < m_myDays.size()) {
        // The next run is asked for only once the view reports its first row made; until then
        // setMyFirstRowMade asks for it.
        if (m_myFirstRowMade) m_mineMore.ask();
    } else {
        // Emptied once every day is made, which releases the shared meal pointers and tells
        // setMyFirstRowMade there is nothing left to make.
        m_myDays.clear();
        m_myMade.clear();
    }
}

void TimelineScreenState::setMyFirstRowMade(bool made)
{
    if (made == m_myFirstRowMade) return;
    m_myFirstRowMade = made;
    emit myFirstRowMadeChanged();
    if (made && !m_myDays.isEmpty()) m_mineMore.ask();
}

void TimelineScreenState::_rebuildFriends()
{
    // No user, no profile or no friend ids shows the invite; friends without meals show the empty
    // state; otherwise the list.
    const bool hasFriend = m_user && m_user->userModel() && !m_user->userModel()->friendIds().isEmpty();
    const QList<MealModel> meals = hasFriend && m_meals ? m_meals->getAllFriendsMealsSorted() : QList<MealModel>();
    const QString mode = !hasFriend ? QStringLiteral("invite") : meals.isEmpty() ? QStringLiteral("empty") : QStringLiteral("list");
    m_friendSections.setSections(_sections(meals, true));
    // The rebuilt meals may carry new reactions, so an open details sheet is refreshed from them.
    _syncReactionDetails();
    // friendsModeChanged is emitted only when the mode really changes.
    if (mode != m_friendsMode) {
        m_friendsMode = mode;
        emit friendsModeChanged();
    }
}

std::optional<MealModel> TimelineScreenState::_findMeal(const QString &mealId) const
{
    if (!m_meals) return std::nullopt;
    // Own meals are searched before friends' meals; the meal found is returned as a copy.
    for (const MealIndex::Entry &held : m_meals->heldMeals())
        if (held.meal->id == mealId) return *held.meal;
    for (const auto &list : m_meals->friendsMeals())
        for (const MealModel &meal : list)
            if (meal.id == mealId) return meal;
    return std::nullopt;
}

void TimelineScreenState::openMeal(const QString &mealId)
{
    const std::optional<MealModel> meal = _findMeal(mealId);
    if (!meal) return;
    Navigator::instance()->push(QStringLiteral("meal-details"), {{QStringLiteral("meal"), QVariant::fromValue(*meal)}});
}

void TimelineScreenState::shareInvite()
{
    // Falls back to the default given here when the config has no value.
    const QString link = Config::value(QStringLiteral("download_url"), QStringLiteral("https://nalvo.app/download"));
    ShareSheet::shareText(AppTranslations::tr(QStringLiteral("timeline.inviteMessage"), {{QStringLiteral("link"), link}}),
                          trKey("timeline.inviteSubject"));
}

QCoro::Task<void> TimelineScreenState::_showReactionPicker(QString mealId, QString ownerId)
{
    QPointer<TimelineScreenState> self(this);
    auto picking = showNalvoSheet(QString::fromLatin1(pickerSheet),
                                  {{QStringLiteral("emojis"), ReactionService::emojis()}});
    const QVariant picked = co_await picking;
    // Only a string counts as a pick; a dismissed sheet or a destroyed page ends here.
    if (!self || picked.typeId() != QMetaType::QString) co_return;
    auto reacting = self->_react(mealId, ownerId, picked.toString());
    co_await reacting;
}

QCoro::Task<void> TimelineScreenState::_react(QString mealId, QString ownerId, QString emoji)
{
    auto adding = ReactionService::addReaction(emoji, mealId, ownerId);
    const bool recorded = co_await adding;
    // The toast says whether the reaction service recorded the reaction.
    if (recorded)
        AppToast::show(trKey("common.done"),
                       AppTranslations::tr(QStringLiteral("timeline.reactionRecorded"), {{QStringLiteral("emoji"), emoji}}),
                       bottomToast(QColor(0, 0, 0, 222)));
    else
        AppToast::show(trKey("common.error"), trKey("timeline.reactionError"), bottomToast(QColor(AppToast::kErrorColor)));
}

void TimelineScreenState::showReactionDetails(const QString &mealId)
{
    const std::optional<MealModel> meal = _findMeal(mealId);
    // Does nothing for an unknown meal, a meal without reactions, or before the friends controller
    // is set.
    if (!meal || meal->reactions.isEmpty() || !m_friends) return;
    // Set before opening, so the rows are filled now and kept current by later friend rebuilds
    // while the sheet is open.
    m_reactionDetailsMeal = mealId;
    _syncReactionDetails();
    QPointer<TimelineScreenState> self(this);
    // The guard and the task are parameters, not captures: the lambda object is a temporary, and a
    // coroutine keeps its parameters but not the captures of the lambda that made it. Clearing the
    // id when the sheet closes stops later rebuilds from syncing its rows.
    [](QPointer<TimelineScreenState> self, QCoro::Task<QVariant> open) -> QCoro::Task<void> {
        co_await open;
        if (self) self->m_reactionDetailsMeal.clear();
    }(self, showNalvoSheet(QString::fromLatin1(detailsSheet),
                           {{QStringLiteral("rows"), QVariant::fromValue<QObject *>(&m_reactionDetails)}}));
}

void TimelineScreenState::_syncReactionDetails()
{
    // Nothing to do while no details sheet is open; a meal that has gone gives empty rows.
    if (m_reactionDetailsMeal.isEmpty()) return;
    const std::optional<MealModel> meal = _findMeal(m_reactionDetailsMeal);
    m_reactionDetails.setRows(meal && m_friends ? reactionDetailRows(meal->reactions, m_friends->friendsData())
                                                : QList<QVariantMap>());
}

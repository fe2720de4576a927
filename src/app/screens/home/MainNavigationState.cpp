/*
 * Drives the main bottom navigation: a fixed table maps each tab to its emoji, label key and QML
 * screen, and `items()` and `currentScreen()` read that table through the navigation, user and
 * assistant controllers. Each setter drops every connection from the old controller, follows the
 * new one's change signal and emits so the view reads again, even when the new controller is null.
 * `ProfileAvatarState` works the same way for the profile emoji and the pending friend request
 * count. Static helpers resolve screenshot shell routes, and two view queries report whether pages
 * are still being built between frames.
 */
#include "screens/home/MainNavigationState.h"

#include "controllers/AssistantController.h"
#include "controllers/ChromeController.h"
#include "controllers/NavigationController.h"
#include "controllers/FriendsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "coordinators/MealInputHandler.h"
#include "widgets/AssetImages.h"

#include <QMetaProperty>
#include <QQmlEngine>
#include <QQmlIncubationController>
#include <QTimer>

namespace {
// One entry of the bar: the emoji, the translation key of its label and the QML file shown for it.
struct Tab {
    const char *emoji;
    const char *labelKey;
    const char *screen;
};
// Bar order.
constexpr Tab kTabs[] = {
    {"🏠", "nav.home", "qrc:/Nalvo/screens/home/HomeScreen.qml"},
    {"🌟", "nav.moments", "qrc:/Nalvo/screens/timeline/TimelineScreen.qml"},
    {"🗂️", "nav.plans", "qrc:/Nalvo/screens/suggestions/MealSuggestionScreen.qml"},
    {"✨", "nav.nalvoAI", "qrc:/Nalvo/screens/coach/CoachHomeScreen.qml"},
    {"📊", "nav.analytics", "qrc:/Nalvo/screens/analytics/AnalyticsScreen.qml"},
};
// Index of the coach entry in `kTabs`; only that item carries the coach avatar.
constexpr int kCoachTab = 3;
// Keeps the table and the navigation's tab count in step: a tab added to one but not the other
// fails to compile.
static_assert(std::size(kTabs) == NavigationController::tabCount);
} // namespace

MainNavigationState::MainNavigationState(QObject *parent) : QObject(parent)
{
    // Both constructors pass through here, so each state has a chrome controller made and handed
    // to the registry before any controller is set.
    m_chrome = Registry::put(new ChromeController);
}

MainNavigationState::MainNavigationState(NavigationController *navigation, UserController *user,
                                         AssistantController *assistants, MealInputHandler *input, QObject *parent)
    : MainNavigationState(parent)
{
    // Goes through the setters rather than the fields so the connections are made and the change
    // signals sent; `m_input` has no setter or signal and is assigned directly.
    setNavigation(navigation);
    setUser(user);
    setAssistants(assistants);
    m_input = input;
}

void MainNavigationState::setNavigation(NavigationController *navigation)
{
    // The same pointer set again returns early, so a repeated set neither reconnects nor emits.
    if (m_navigation == navigation) return;
    // Without this, an old navigation's index changes would still move this state's current
    // screen.
    if (m_navigation) disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (navigation)
        connect(navigation, &NavigationController::currentIndexChanged, this, &MainNavigationState::currentScreenChanged);
    emit navigationChanged();
    // The screen depends on the navigation; with none it falls back to index 0, the home screen.
    emit currentScreenChanged();
}

void MainNavigationState::setUser(UserController *user)
{
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (user) connect(user, &UserController::profileChanged, this, &MainNavigationState::itemsChanged);
    emit itemsChanged();
}

void MainNavigationState::setAssistants(AssistantController *assistants)
{
    if (m_assistants == assistants) return;
    if (m_assistants) disconnect(m_assistants, nullptr, this, nullptr);
    m_assistants = assistants;
    if (assistants) connect(assistants, &AssistantController::assistantsChanged, this, &MainNavigationState::itemsChanged);
    emit itemsChanged();
}

QVariantList MainNavigationState::items() const
{
    QVariantList list;
    // Read once for the whole bar; the other entries get an empty avatar so every map has the same
    // three keys.
    const QString avatar = coachAvatar(m_assistants);
    for (int i = 0; i < int(std::size(kTabs)); ++i) {
        list.append(QVariantMap{{QStringLiteral("emoji"), QString::fromUtf8(kTabs[i].emoji)},
                                {QStringLiteral("labelKey"), QString::fromLatin1(kTabs[i].labelKey)},
                                {QStringLiteral("avatar"), i == kCoachTab ? avatar : QString()}});
    }
    return list;
}

QUrl MainNavigationState::screenFor(int index)
{
    // Every index but 1 to 4 shows the home screen.
    const int tab = index >= 1 && index < int(std::size(kTabs)) ? index : 0;
    return QUrl(QString::fromLatin1(kTabs[tab].screen));
}

QUrl MainNavigationState::currentScreen() const { return screenFor(m_navigation ? m_navigation->currentIndex() : 0); }

namespace {
QCoro::Task<void> openPanel(QPointer<MealInputHandler> input, QPointer<QObject> owner, QJSValue onClosed)
{
    // The handler is held by `QPointer`; once it is gone nothing runs and `onClosed` is never
    // called.
    if (!input) co_return;
    auto panel = input->quickActionPanel();
    // The owner is checked only after the panel closes, since it may be destroyed while the panel
    // is open.
    co_await panel;
    if (owner && onClosed.isCallable()) onClosed.call();
}
} // namespace

void MainNavigationState::openQuickActionPanel(QObject *owner, const QJSValue &onClosed)
{
    // The returned task is not kept; the coroutine checks its own pointers after it resumes.
    openPanel(m_input, owner, onClosed);
}

QString MainNavigationState::coachAvatar(const AssistantController *assistants)
{
    return AssetImages::url(currentAssistant(assistants).avatarAsset());
}

bool MainNavigationState::openShellRoute(const QString &name, NavigationController *navigation)
{
    // "tab-2" passes 2 to `changePage`; "tab-x" fails to parse and gives false, while a null
    // navigation still gives true.
    if (name.startsWith(QLatin1String("tab-"))) {
        bool ok = false;
        const int index = name.mid(4).toInt(&ok);
        if (!ok) return false;
        if (navigation) navigation->changePage(index);
        return true;
    }
    if (name == QLatin1String("nav-hidden")) {
        // The main navigation comes up once the profile has loaded.
        auto *timer = new QTimer;
        // Shared by copies of the lambda, so the count carries over from one timeout to the next.
        auto tries = std::make_shared<int>(0);
        // Each 50 ms tick hides the bar as soon as the chrome is available, then stops; otherwise
        // the 100th tick (about 5 s) ends the wait without hiding.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, tries] {
            if (ChromeAccess::instance()->available()) ChromeAccess::instance()->setNavHidden(true);
            else if (++*tries < 100) return;
            timer->deleteLater();
        });
        timer->start(50);
        return true;
    }
    return false;
}

ProfileAvatarState::ProfileAvatarState(UserController *user, FriendsController *friends, QObject *parent)
    : QObject(parent)
{
    setUser(user);
    setFriends(friends);
}

void ProfileAvatarState::setUser(UserController *user)
{
    if (m_user == user) return;
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (user) connect(user, &UserController::profileChanged, this, &ProfileAvatarState::changed);
    emit changed();
}

void ProfileAvatarState::setFriends(FriendsController *friends)
{
    if (m_friends == friends) return;
    if (m_friends) disconnect(m_friends, nullptr, this, nullptr);
    m_friends = friends;
    if (friends) connect(friends, &FriendsController::friendRequestsChanged, this, &ProfileAvatarState::changed);
    emit changed();
}

QString ProfileAvatarState::emojiFor(const QVariantMap &profile)
{
    // Trimmed, so a profile emoji made only of spaces counts as none.
    const QString emoji = profile.value(QStringLiteral("personalEmoji")).toString().trimmed();
    return emoji.isEmpty() ? QStringLiteral("👤") : emoji;
}

QString ProfileAvatarState::emoji() const
{
    return emojiFor(m_user ? m_user->profile() : QVariantMap());
}

int ProfileAvatarState::pendingCount() const
{
    return m_friends ? m_friends->pendingIncomingRequestsCount() : 0;
}

bool MainNavigationState::viewsBuilding() const
{
    // Null when this object was not made by a QML engine, and the answer is then false.
    const QQmlEngine *engine = qmlEngine(this);
    const QQmlIncubationController *controller = engine ? engine->incubationController() : nullptr;
    return controller && controller->incubatingObjectCount() > 0;
}

bool MainNavigationState::buildsAside(const QUrl &screen) const
{
    // The plans tab's list takes its rows only once its header's half is
    // made (MealSuggestionScreen.qml); made aside, that half comes after the
    // page is shown and the rows are made again under the user's finger.
    return !screen.path().endsWith(QLatin1String("/MealSuggestionScreen.qml"));
}

#include "screens/home/MainNavigationState.h"

#include "controllers/AssistantController.h"
#include "controllers/ChromeController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/FriendsController.h"
#include "controllers/GuideController.h"
#include "controllers/LanguageController.h"
#include "controllers/MealsController.h"
#include "controllers/UserController.h"
#include "facility/Registry.h"
#include "services/MealInputHandler.h"
#include "widgets/AssetImages.h"
#include "widgets/QuickActionPanel.h"

#include <QMetaProperty>
#include <QTimer>

namespace {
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
constexpr int kCoachTab = 3;
static_assert(std::size(kTabs) == NavigationController::tabCount);
} // namespace

MainNavigationState::MainNavigationState(QObject *parent) : QObject(parent)
{
    m_navigation = Registry::put(new NavigationController);
    m_settings = Registry::put(new SettingsController);
    m_chrome = Registry::put(new ChromeController);
    connect(m_navigation, &NavigationController::currentIndexChanged, this, &MainNavigationState::currentScreenChanged);
    if (auto *user = Registry::find<UserController>())
        connect(user, &UserController::profileChanged, this, &MainNavigationState::itemsChanged);
    if (auto *assistants = Registry::find<AssistantController>())
        connect(assistants, &AssistantController::assistantsChanged, this, &MainNavigationState::itemsChanged);
}

QVariantList MainNavigationState::items() const
{
    QVariantList list;
    const QString avatar = coachAvatar();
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
QCoro::Task<void> openPanel(QPointer<QObject> owner, QJSValue onClosed)
{
    auto panel = showQuickActionPanel({Registry::find<MealInputHandler>(), Registry::find<NavigationController>(),
                                       Registry::find<MealsController>(), Registry::find<LanguageController>(),
                                       Registry::find<SettingsController>(), Registry::find<GuideController>()});
    co_await panel;
    if (owner && onClosed.isCallable()) onClosed.call();
}
} // namespace

void MainNavigationState::openQuickActionPanel(QObject *owner, const QJSValue &onClosed)
{
    openPanel(owner, onClosed);
}

QString MainNavigationState::coachAvatar()
{
    return AssetImages::url(currentAssistant().avatarAsset());
}

bool MainNavigationState::openShellRoute(const QString &name)
{
    if (name.startsWith(QLatin1String("tab-"))) {
        bool ok = false;
        const int index = name.mid(4).toInt(&ok);
        if (!ok) return false;
        if (auto *nav = Registry::find<NavigationController>()) nav->changePage(index);
        return true;
    }
    if (name == QLatin1String("nav-hidden")) {
        // The main navigation comes up once the profile has loaded.
        auto *timer = new QTimer;
        auto tries = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, tries] {
            if (auto *chrome = Registry::find<ChromeController>()) chrome->setNavHidden(true);
            else if (++*tries < 100) return;
            timer->deleteLater();
        });
        timer->start(50);
        return true;
    }
    return false;
}

ProfileAvatarState::ProfileAvatarState(QObject *parent) : QObject(parent)
{
    auto *user = Registry::find<UserController>();
    if (!user) return;
    connect(user, &UserController::profileChanged, this, &ProfileAvatarState::changed);
    if (auto *friends = Registry::find<FriendsController>())
        connect(friends, &FriendsController::friendRequestsChanged, this, &ProfileAvatarState::changed);
}

QString ProfileAvatarState::emojiFor(const QVariantMap &profile)
{
    const QString emoji = profile.value(QStringLiteral("personalEmoji")).toString().trimmed();
    return emoji.isEmpty() ? QStringLiteral("👤") : emoji;
}

QString ProfileAvatarState::emoji() const
{
    auto *user = Registry::find<UserController>();
    return emojiFor(user ? user->profile() : QVariantMap());
}

int ProfileAvatarState::pendingCount() const
{
    auto *friends = Registry::find<FriendsController>();
    return friends ? friends->pendingIncomingRequestsCount() : 0;
}

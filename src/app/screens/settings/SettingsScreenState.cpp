/*
 * Backs the settings screen for QML. It turns the user controller's profile into display strings
 * and {label, value} rows, tracks whether the notification banner shows, and runs the screen's
 * actions as coroutines. Every profile-derived property is re-read on profileChanged, which
 * setUser forwards from the controller. The member id is read once at construction from the
 * signed-in cloud user. The dialog-driven actions hold QPointer guards across each co_await,
 * because this object or a controller may be destroyed while a dialog or request is pending.
 */
#include "SettingsScreenState.h"

#include "cloud/Auth.h"
#include "controllers/AuthController.h"
#include "controllers/UserController.h"
#include "device/PushService.h"
#include "facility/Config.h"
#include "facility/Navigator.h"
#include "widgets/ConfirmDialog.h"
#include "translations/AppTranslations.h"
#include "utils/ErrorText.h"
#include "models/NumberFormat.h"
#include "services/AppToast.h"
#include "widgets/WidgetsShowcase.h"
#include "facility/LogCategories.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {
// Translates a Latin-1 key through AppTranslations, with optional named parameters substituted
// into the text.
QString text(const char *key, const QVariantMap &params = {})
{
    return AppTranslations::tr(QString::fromLatin1(key), params);
}
// One summary-card row as a QML-readable map: the label is translated here, and the value is
// passed through as already formatted.
QVariantMap summaryRow(const char *labelKey, const QString &value)
{
    return {{QStringLiteral("label"), text(labelKey)}, {QStringLiteral("value"), value}};
}
} // namespace

// Maps the stored activity codes to translated labels. An unknown non-empty code is shown as it
// is, so a new code shows its raw text rather than a blank.
QString SettingsScreenState::activityLabel(const QString &level)
{
    if (level == QLatin1String("0")) return text("settings.activity_none");
    if (level == QLatin1String("1-2")) return text("settings.activity_light");
    if (level == QLatin1String("3-5")) return text("settings.activity_regular");
    if (level == QLatin1String("+6")) return text("settings.activity_pro");
    return level.isEmpty() ? QStringLiteral("—") : level;
}

// Adds ".0" only when the shortest form has neither a decimal point nor an exponent. So 170
// becomes "170.0", while 72.5 and an exponent form such as "1e+20" stay unchanged.
QString SettingsScreenState::decimalText(double value)
{
    const QString shortest = numfmt::numToString(value);
    return shortest.contains(QLatin1Char('.')) || shortest.contains(QLatin1Char('e')) ? shortest
                                                                                       : shortest + QStringLiteral(".0");
}

// The target-weight row appears only for a positive target. The calorie and activity rows are
// always appended, so a null profile still yields two rows: "0" calories and the "—" activity
// label.
QVariantList SettingsScreenState::goalRowsOf(const UserModel *p)
{
    QVariantList rows;
    // An unset target (0) is no target.
    if (p && p->targetWeight.value_or(0) > 0)
        rows.append(summaryRow("settings.target_weight",
                               text("settings.weight_value", {{"value", decimalText(*p->targetWeight)}})));
    rows.append(summaryRow("settings.daily_calories",
                           QString::number(p ? p->dailyCalories : 0) + QLatin1Char(' ') + text("share.calUnit")));
    // With no profile, an empty level is passed, which activityLabel turns into "—".
    rows.append(summaryRow("settings.activity_level", activityLabel(p ? p->activityLevelText() : QString())));
    return rows;
}

// The rows are age, height and current weight, in that order. A null profile gives 0 for height
// and weight, shown as "0.0" by decimalText.
QVariantList SettingsScreenState::detailRowsOf(const UserModel *p, int age)
{
    return {summaryRow("settings.age", QString::number(age)),
            summaryRow("settings.height", text("settings.height_value", {{"value", decimalText(p ? p->heightValue() : 0)}})),
            summaryRow("settings.current_weight",
                       text("settings.weight_value", {{"value", decimalText(p ? p->currentWeightValue() : 0)}}))};
}

// The member id comes from the cloud user present at construction, and the memberId property is
// CONSTANT, so a later sign-in is not reflected. The permission check clears the pending flag.
// Until it runs, the banner stays hidden because m_permissionGranted starts true.
SettingsScreenState::SettingsScreenState(QObject *parent) : QObject(parent)
{
    if (auto *auth = cloud::Auth::instance(); auth && auth->currentUser()) m_memberId = auth->currentUser()->uid;
    _checkNotificationPermission();
}

// Delegating first means the member id and permission state exist before setUser emits
// profileChanged.
SettingsScreenState::SettingsScreenState(UserController *user, AuthController *auth, QObject *parent)
    : SettingsScreenState(parent)
{
    setUser(user);
    m_auth = auth;
}

void SettingsScreenState::setUser(UserController *user)
{
    if (m_user == user) return;
    // Drops every connection from the old controller to this object, so a replaced controller's
    // profileChanged no longer reaches the screen.
    if (m_user) disconnect(m_user, nullptr, this, nullptr);
    m_user = user;
    if (m_user) connect(m_user, &UserController::profileChanged, this, &SettingsScreenState::profileChanged);
    // Emitted even when the new controller is null, so QML re-reads every profile property and
    // falls back to the placeholders.
    emit profileChanged();
}

// Null when there is no controller or the controller has no loaded model. Every hero and row
// getter treats null as "show defaults".
const UserModel *SettingsScreenState::profile() const
{
    return m_user && m_user->userModel() ? &*m_user->userModel() : nullptr;
}

QString SettingsScreenState::heroEmoji() const
{
    const QString emoji = profile() ? profile()->personalEmojiText().trimmed() : QString();
    return emoji.isEmpty() ? QStringLiteral("👤") : emoji;
}

QString SettingsScreenState::heroName() const
{
    const QString name = profile() ? profile()->name.trimmed() : QString();
    return name.isEmpty() ? text("settings.your_profile") : name;
}

QString SettingsScreenState::heroUsername() const
{
    const QString username = profile() ? profile()->usernameText().trimmed() : QString();
    // An empty username shows the translated "create username" prompt instead of a bare "@".
    return username.isEmpty() ? text("settings.create_username") : QStringLiteral("@") + username;
}

QVariantList SettingsScreenState::goalRows() const { return goalRowsOf(profile()); }

// The order is protein, carbs, fat, and QML reads the list by position. Without a profile, all
// three are 0.
QVariantList SettingsScreenState::macroGoals() const
{
    const UserModel *p = profile();
    return {p ? p->dailyProtein : 0, p ? p->dailyCarbs : 0, p ? p->dailyFat : 0};
}

// The age comes from the controller, not from the model, and is 0 without a controller.
QVariantList SettingsScreenState::detailRows() const { return detailRowsOf(profile(), m_user ? m_user->getAge() : 0); }

// The configured value wins, and the literal is only the fallback when the key is absent.
QString SettingsScreenState::supportEmail() const
{
    return Config::value(QStringLiteral("support_email"), QStringLiteral("support@nalvo.app"));
}

QUrl SettingsScreenState::friendsGroupSource() const
{
    return Navigator::instance()->routeSource(QString::fromLatin1(friendsGroupRoute));
}

// The banner shows only when the check has finished and permission is not granted.
void SettingsScreenState::_checkNotificationPermission()
{
    // The stand-in answers at once and cannot fail.
    m_permissionGranted = PushService::permission() == PushService::Permission::Granted;
    m_permissionCheckPending = false;
    emit bannerChanged();
}

// Permission is asked with true as the argument. A thrown request is logged and toasted, and
// leaves m_permissionGranted and the banner as they were.
QCoro::Task<void> SettingsScreenState::_requestNotificationPermission()
{
    // The guard is taken before the await, because the settings screen can be closed while the
    // system prompt is up.
    QPointer<SettingsScreenState> self(this);
    bool granted = false;
    try {
        auto asking = PushService::requestPermission(true);
        granted = co_await asking;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1("Error requesting notification permission: ") + errorText(e);
        AppToast::error(text("common.error"), text("settings.notifications_error"));
        co_return;
    }
    // If the object is gone, nothing is updated. The success toast is also skipped, since it
    // follows the guard.
    if (!self) co_return;
    self->m_permissionGranted = granted;
    emit self->bannerChanged();
    // A refusal updates the banner without a toast, so only a grant produces visible feedback
    // beyond the banner.
    if (granted) AppToast::success(text("common.done"), text("settings.notifications_enabled_success"));
}

// The id goes to the system clipboard, and a two-second toast in the accent colour appears at the
// bottom.
bool SettingsScreenState::copyMemberId()
{
    if (m_memberId.isEmpty()) return false;
    QGuiApplication::clipboard()->setText(m_memberId);
    AppToast::Options o;
    o.bottom = true;
    o.durationMs = 2000;
    const QColor accent(0x3B82F6);
    o.colorText = accent;
    // An alpha of 31 out of 255 is about 12 % of the accent, giving a faint tint behind the
    // accent-coloured text.
    o.backgroundColor = QColor(accent.red(), accent.green(), accent.blue(), 31); // 12 %
    AppToast::show(text("settings.copied"), text("settings.copied_success"), o);
    return true;
}

void SettingsScreenState::openTerms()
{
    _launchURL(QUrl(Config::value(QStringLiteral("terms_url"), QStringLiteral("https://nalvo.app/terms"))));
}

void SettingsScreenState::openPrivacy()
{
    _launchURL(QUrl(Config::value(QStringLiteral("privacy_url"), QStringLiteral("https://nalvo.app/privacy"))));
}

// A URL is opened only if it is valid and absolute. An invalid or relative value from Config, or a
// false return from QDesktopServices::openUrl, ends in the same "cannot open link" toast.
void SettingsScreenState::_launchURL(const QUrl &url)
{
    if (url.isValid() && !url.isRelative() && QDesktopServices::openUrl(url)) return;
    AppToast::error(text("common.error"), text("settings.cannot_open_link"));
}

void SettingsScreenState::openUsernameSheet()
{
    Navigator::instance()->showSheet(QString::fromLatin1(usernameSheetRoute));
}

void SettingsScreenState::openGuide()
{
    Navigator::instance()->push(QString::fromLatin1(guideRoute));
}

void SettingsScreenState::openWidgetsShowcase() { showWidgetsShowcase(); }

// Deletion starts only after a yes, and only while this object still exists after the dialog.
QCoro::Task<void> SettingsScreenState::_confirmDeleteAccount()
{
    QPointer<SettingsScreenState> self(this);
    auto asking = confirmAction(QString::fromLatin1("settings.delete_account"),
                                QString::fromLatin1("settings.delete_account_confirm"), true);
    const bool yes = co_await asking;
    if (!yes || !self) co_return;
    auto deleting = self->deleteAccount();
    co_await deleting;
}

// Without an AuthController this does nothing. A thrown deletion is logged and shown as an error
// toast, and no state here changes on either outcome.
QCoro::Task<void> SettingsScreenState::deleteAccount()
{
    QPointer<AuthController> auth = m_auth;
    if (!auth) co_return;
    try {
        auto deleting = auth->deleteAccount();
        co_await deleting;
    } catch (const std::exception &e) {
        qCWarning(lcUi).noquote() << QString::fromLatin1("Error deleting account: ") + errorText(e);
        AppToast::error(text("common.error"), text("settings.delete_account_error"));
    }
}

// The controller pointer is taken before the dialog and only it is checked afterwards. Signing out
// therefore proceeds on a yes even if this screen object is destroyed while the dialog is open, as
// long as the controller is alive.
QCoro::Task<void> SettingsScreenState::_confirmLogout()
{
    QPointer<AuthController> auth = m_auth;
    auto asking = confirmAction(QString::fromLatin1("settings.logout"),
                                QString::fromLatin1("settings.logout_confirm"), true,
                                QString::fromLatin1("settings.logout"));
    const bool yes = co_await asking;
    if (!yes || !auth) co_return;
    auto signingOut = auth->signOut();
    co_await signingOut;
}

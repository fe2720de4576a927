/*
 * Stores per-user guide flags in the key-value store under keys built from a prefix and the
 * current uid. The readers count a flag as set only when it is stored as a boolean true, and the
 * markers write true. With no signed-in user, nothing counts as set and nothing is written. The
 * show methods mark their flags before opening a sheet, then wait for the sheet to close.
 */
#include "controllers/GuideController.h"

#include "controllers/UserController.h"
#include "facility/Navigator.h"
#include "services/guide/LegacyTutorialMigration.h"
#include "utils/Session.h"

#include <QTimeZone>

// Given in UTC so the comparison with an account's creation time is a comparison of instants.
const QDateTime GuideController::nalvo2Launch(QDate(2026, 6, 10), QTime(0, 0), QTimeZone::utc());

namespace {
const char *const kWelcomeSheet = "qrc:/Nalvo/screens/guide/GuideWelcomeSheet.qml";
const char *const kNalvo2Sheet = "qrc:/Nalvo/screens/guide/Nalvo2WelcomeSheet.qml";
}

GuideController::GuideController(KeyValueStore *store, UserController *user, QObject *parent)
    : QObject(parent), m_store(store), m_user(user)
{
}

std::optional<QString> GuideController::_uid()
{
    // An empty uid is treated as signed out.
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) return std::nullopt;
    return uid;
}

QString GuideController::_welcomeKey(const QString &uid) { return QStringLiteral("guide_welcome_seen_") + uid; }
QString GuideController::_v2WelcomeKey(const QString &uid) { return QStringLiteral("nalvo2_welcome_seen_") + uid; }
QString GuideController::_panelKey(const QString &uid) { return QStringLiteral("guide_panel_coached_") + uid; }

bool GuideController::_isSet(const QString &key) const
{
    if (!m_store) return false;
    const QVariant v = m_store->value(key);
    // Only a value stored as a bool counts; a string "true" or the number 1 does not.
    return v.typeId() == QMetaType::Bool && v.toBool();
}

// Takes one of the key builders, so the three mark methods share the uid and store checks.
void GuideController::_mark(QString (*key)(const QString &))
{
    const auto uid = _uid();
    if (uid && m_store) m_store->setValue(key(*uid), true);
}

QCoro::Task<bool> GuideController::shouldShowWelcome()
{
    const auto uid = _uid();
    // The flag on this device is checked first; only if it is unset is the older tutorial's record
    // consulted, and if that was seen the welcome is not shown.
    if (!uid || _isSet(_welcomeKey(*uid))) co_return false;
    auto legacy = LegacyTutorialMigration::legacyWelcomeSeen();
    co_return !co_await legacy;
}

std::optional<bool> GuideController::shouldShowV2Welcome() const
{
    const auto uid = _uid();
    // When signed out the answer is false, not nullopt.
    if (!uid || _isSet(_v2WelcomeKey(*uid))) return false;
    const UserController *users = m_user;
    // nullopt lets the caller ask again once the profile has loaded.
    if (!users || !users->userModel() || !users->userModel()->createdAt.isValid()) return std::nullopt;
    // Compared as instants: the device's time zone plays no part.
    return users->userModel()->createdAt.toMSecsSinceEpoch() < nalvo2Launch.toMSecsSinceEpoch();
}

void GuideController::markWelcomeSeen() { _mark(&GuideController::_welcomeKey); }
void GuideController::markV2WelcomeSeen() { _mark(&GuideController::_v2WelcomeKey); }
void GuideController::markPanelCoached() { _mark(&GuideController::_panelKey); }

bool GuideController::shouldCoachPanel() const
{
    const auto uid = _uid();
    return uid && !_isSet(_panelKey(*uid));
}

QCoro::Task<void> GuideController::showGuideWelcome()
{
    // Marked before showing: a sheet swiped away at once still counts as seen.
    markWelcomeSeen();
    // The guide welcome also marks the version-2 welcome, so a user who sees the first is not
    // shown the second.
    markV2WelcomeSeen();
    auto closed = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(kWelcomeSheet));
    co_await closed;
}

QCoro::Task<void> GuideController::showNalvo2Welcome()
{
    markV2WelcomeSeen();
    auto closed = Navigator::instance()->openForResult(Navigator::Sheet, QString::fromLatin1(kNalvo2Sheet));
    co_await closed;
}

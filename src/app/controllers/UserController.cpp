#include "controllers/UserController.h"

#include "cloud/Database.h"
#include "translations/AppTranslations.h"

UserController::UserController(QObject *parent) : SignInAwareController(parent)
{
    GenderedTranslation::setGenderSource([]() -> QString {
        auto *user = Registry::find<UserController>();
        return user ? user->gender() : QString();
    });
}

UserController::~UserController() { stopWatch(); }

void UserController::onSignedIn(const QString &uid) { watchProfile(uid); }

void UserController::onSignedOut()
{
    stopWatch();
    m_profile.clear();
    m_profileLoaded = false;
    m_profileLoadError.clear();
    emit profileChanged();
}

void UserController::retryProfileLoad()
{
    if (!uid().isEmpty()) watchProfile(uid());
}

void UserController::stopWatch()
{
    if (m_profileWatch) m_profileWatch->remove();
    m_profileWatch.reset();
}

void UserController::watchProfile(const QString &uid)
{
    stopWatch();
    m_profileLoaded = false;
    m_profileLoadError.clear();
    emit profileChanged();
    auto *db = cloud::Database::instance();
    if (!db) return;
    m_profileWatch = std::make_unique<cloud::ListenerRegistration>(
        db->doc(QStringLiteral("users/") + uid)
            .addSnapshotListener([this](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &err) {
                if (err) {
                    m_profileLoadError = err->message();
                } else {
                    m_profileLoadError.clear();
                    m_profile = snap.exists() ? snap.data() : QVariantMap();
                }
                m_profileLoaded = true;
                emit profileChanged();
            }));
}

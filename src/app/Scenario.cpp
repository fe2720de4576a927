#include "Scenario.h"

#include "backend/ChatRoute.h"
#include "controllers/ChatController.h"
#include "controllers/UserController.h"
#include "controllers/AuthController.h"
#include <QPointer>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <memory>

#include "AppRuntime.h"
#include "NelvoAppState.h"
#include "cloud/Auth.h"
#include "cloud/Database.h"
#include "cloud/Seed.h"
#include "device/CameraDevice.h"
#include "facility/Clock.h"
#include "facility/DataDir.h"
#include "facility/Navigator.h"
#include "facility/PendingWork.h"
#include "facility/SyncWait.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "services/AppToast.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QSaveFile>

bool Scenario::load(const QString &file, QString *error)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read scenario %1").arg(file);
        return false;
    }
    m_raw = f.readAll();
    m_dir = QFileInfo(file).absolutePath();
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(m_raw, &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        *error = QStringLiteral("scenario %1: %2").arg(file, err.errorString());
        return false;
    }
    m_json = doc.object();
    return true;
}

void Scenario::applyBeforeStart()
{
    // A folder of camera frames, relative to the scenario file.
    if (m_json.contains(QStringLiteral("camera_fixtures")))
        CameraDevice::setFixtureFolder(QDir(m_dir).absoluteFilePath(m_json.value(QStringLiteral("camera_fixtures")).toString()));
    if (m_json.contains(QStringLiteral("timezone")))
        Clock::setZone(QTimeZone(m_json.value(QStringLiteral("timezone")).toString().toUtf8()));
    if (m_json.contains(QStringLiteral("clock"))) {
        QDateTime t = QDateTime::fromString(m_json.value(QStringLiteral("clock")).toString(), Qt::ISODate);
        if (t.timeSpec() == Qt::LocalTime) t = QDateTime(t.date(), t.time(), Clock::zone());
        Clock::setFixed(t);
    }
    const QJsonObject light = m_json.value(QStringLiteral("light")).toObject();
    for (auto it = light.begin(); it != light.end(); ++it) LightStore::instance()->setValue(it.key(), it.value().toVariant());
    const QJsonObject prefs = m_json.value(QStringLiteral("preferences")).toObject();
    for (auto it = prefs.begin(); it != prefs.end(); ++it)
        PreferencesStore::instance()->setValue(it.key(), it.value().toVariant());
    // The machine's health store (the health file's format), read at start.
    if (m_json.value(QStringLiteral("health")).isObject()) {
        QSaveFile f(DataDir::file(QStringLiteral("health.json")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(QJsonDocument(m_json.value(QStringLiteral("health")).toObject()).toJson());
            f.commit();
        }
    }
}

bool Scenario::applyAfterStart(AppRuntime &runtime, QString *error)
{
    auto *auth = cloud::Auth::instance();
    auto *db = cloud::Database::instance();
    QHash<QString, QString> uids; // e-mail -> uid
    try {
        for (const QJsonValue &a : m_json.value(QStringLiteral("accounts")).toArray()) {
            const QString email = a[QStringLiteral("email")].toString();
            const QString password = a[QStringLiteral("password")].toString();
            cloud::User user;
            try {
                user = syncWait(auth->signInWithEmailAndPassword(email, password));
            } catch (const cloud::AuthError &) {
                user = syncWait(auth->createUserWithEmailAndPassword(email, password));
            }
            uids.insert(email, user.uid);
        }
        const QString signIn = m_json.value(QStringLiteral("signIn")).toString();
        QString uid;
        if (signIn.isEmpty()) {
            if (auth->currentUser()) syncWait(auth->signOut());
        } else {
            const QJsonArray accounts = m_json.value(QStringLiteral("accounts")).toArray();
            for (const QJsonValue &a : accounts) {
                if (a[QStringLiteral("email")].toString() != signIn) continue;
                syncWait(auth->signInWithEmailAndPassword(signIn, a[QStringLiteral("password")].toString()));
            }
            uid = uids.value(signIn);
        }
        // Documents, with "$uid" standing for the signed-in user (and
        // "$uid:<email>" for any account) in paths and texts.
        const auto substitute = [&](QString text) {
            for (auto it = uids.cbegin(); it != uids.cend(); ++it)
                text.replace(QStringLiteral("$uid:") + it.key(), it.value());
            return text.replace(QStringLiteral("$uid"), uid);
        };
        QString parseError;
        const QVariant docs = cloud::parseSeedJson(substitute(QString::fromUtf8(m_raw)).toUtf8(), &parseError);
        if (!parseError.isEmpty()) throw std::runtime_error(parseError.toStdString());
        const QVariantMap documents = docs.toMap().value(QStringLiteral("documents")).toMap();
        for (auto it = documents.cbegin(); it != documents.cend(); ++it)
            syncWait(db->doc(it.key()).set(it.value().toMap()));
        // Accounts deleted once their documents are in, as the settings
        // delete them: what the others see afterwards.
        const QJsonArray deleted = m_json.value(QStringLiteral("deleteAccounts")).toArray();
        for (const QJsonValue &gone : deleted) {
            for (const QJsonValue &a : m_json.value(QStringLiteral("accounts")).toArray()) {
                if (a[QStringLiteral("email")] != gone) continue;
                const cloud::User user =
                    syncWait(auth->signInWithEmailAndPassword(gone.toString(), a[QStringLiteral("password")].toString()));
                AuthController *account = runtime.controllers().auth;
                UserController *profile = runtime.controllers().users.user;
                if (!account || !profile) throw std::runtime_error("no controllers to delete an account with");
                // As from the settings: once the app follows the account.
                QDeadlineTimer loaded(5000);
                while (!(profile->uid() == user.uid && profile->hasProfile()) && !loaded.hasExpired())
                    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
                syncWait(account->deleteAccount());
            }
        }
        if (!deleted.isEmpty() && !signIn.isEmpty()) {
            for (const QJsonValue &a : m_json.value(QStringLiteral("accounts")).toArray())
                if (a[QStringLiteral("email")].toString() == signIn)
                    syncWait(auth->signInWithEmailAndPassword(signIn, a[QStringLiteral("password")].toString()));
        }
    } catch (const std::exception &e) {
        *error = QString::fromUtf8(e.what());
        return false;
    }

    if (m_json.contains(QStringLiteral("gate"))) {
        const QString name = m_json.value(QStringLiteral("gate")).toString();
        const QMetaEnum gates = QMetaEnum::fromType<NelvoAppState::Gate>();
        bool ok = false;
        const int value = gates.keyToValue(name.toUtf8().constData(), &ok);
        if (!ok) {
            *error = QStringLiteral("unknown gate %1").arg(name);
            return false;
        }
        runtime.state()->holdGate(NelvoAppState::Gate(value));
    }
    if (m_json.contains(QStringLiteral("toast"))) {
        const QJsonObject t = m_json.value(QStringLiteral("toast")).toObject();
        // Texts may be translation keys.
        AppToast::instance()->showFromQml(AppTranslations::tr(t.value(QStringLiteral("title")).toString()),
                                          AppTranslations::tr(t.value(QStringLiteral("message")).toString()),
                                          t.value(QStringLiteral("kind")).toString());
    }
    // The coach's stand-in: {"holdAfterToolMs", "holdBeforeDoneMs", "failMidReply", "dailyLimit"}.
    const QJsonObject chat = m_json.value(QStringLiteral("backend")).toObject().value(QStringLiteral("chat")).toObject();
    if (!chat.isEmpty() && runtime.backend()) {
        ChatResponder *how = ChatResponder::of(*runtime.backend());
        how->holdAfterToolMs = chat.value(QStringLiteral("holdAfterToolMs")).toInt(how->holdAfterToolMs);
        how->holdBeforeDoneMs = chat.value(QStringLiteral("holdBeforeDoneMs")).toInt(how->holdBeforeDoneMs);
        how->failMidReply = chat.value(QStringLiteral("failMidReply")).toBool(how->failMidReply);
        how->dailyLimit = chat.value(QStringLiteral("dailyLimit")).toInt(how->dailyLimit);
    }
    // A message sent to the coach once the profile has loaded.
    const QString say = m_json.value(QStringLiteral("chatSend")).toString();
    if (!say.isEmpty()) {
        auto *timer = new QTimer(&runtime);
        auto tries = std::make_shared<int>(0);
        // Until it is sent the app is not at rest: a screenshot waits for it.
        auto pending = std::make_shared<PendingWork::Token>(PendingWork::begin("scenario message"));
        QObject::connect(timer, &QTimer::timeout, timer,
                         [timer, tries, say, pending, chat = QPointer<ChatController>(runtime.controllers().chat),
                          user = QPointer<UserController>(runtime.controllers().users.user)] {
            const bool ready = chat && user && user->userModel();
            if ((ready && chat->sendMessage(say)) || ++*tries >= 60) {
                pending->end();
                timer->deleteLater();
            }
        });
        timer->start(100);
    }
    // A route name, or {"name": …, "props": {…}} for a page in a given state.
    const QJsonValue route = m_json.value(QStringLiteral("route"));
    if (route.isObject())
        Navigator::instance()->push(route[QStringLiteral("name")].toString(),
                                    route[QStringLiteral("props")].toObject().toVariantMap());
    else if (route.isString())
        runtime.openRoute(route.toString());
    return true;
}

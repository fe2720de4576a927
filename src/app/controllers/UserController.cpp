#include "controllers/UserController.h"

#include "cloud/Auth.h"
#include "controllers/SavedMealsController.h"
#include "device/CrashReporter.h"
#include "device/PushService.h"
#include "facility/Clock.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "http/Http.h"
#include "services/CloudFunctions.h"
#include "services/ProfileDocument.h"
#include "store/KeyValueStore.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/Console.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/Session.h"
#include "utils/VariantList.h"
#include "widgets/AppToast.h"

#include <QDebug>
#include <QJSEngine>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>

namespace {

const QString kUsers = QStringLiteral("users/");
const QString kRecalculateSheet = QStringLiteral("qrc:/Nalvo/screens/user/RecalculateCaloriesSheet.qml");

// The name of a kind as the log lines show it ("meal", "coachChat").
QString kindName(ActivityType kind) { return toString(kind).section(QLatin1Char('.'), 1); }

// The user asked for new targets and gets none: say why.
void tellTargetsNotUpdated()
{
    AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                    AppTranslations::tr(QStringLiteral("user.recalculateMissingData")));
}

} // namespace

UserController::UserController(QObject *parent) : QObject(parent)
{
    GenderedTranslation::setGenderSource([]() -> QString {
        auto *user = Registry::find<UserController>();
        return user ? user->gender() : QString();
    });
}

UserController::~UserController() { _stopAllListeners(); }

void UserController::onInit()
{
    if (!cloud::Auth::instance()) {
        setError(QStringLiteral("Failed to initialize auth: ") + QStringLiteral("no authentication service"));
    } else {
        Session::listen(this, [this](const QString &uid) { _onAuthStateChanged(uid); });
    }
    _loadBurnedCaloriesPreference();
}

void UserController::onClose()
{
    m_weightListener.remove();
    m_activityListener.remove();
    m_incomingListener.remove();
    m_outgoingListener.remove();
}

void UserController::setLoading(bool loading)
{
    if (m_isLoading == loading) return;
    m_isLoading = loading;
    emit stateChanged();
}

void UserController::setError(const QString &message)
{
    if (m_errorMessage == message) return;
    m_errorMessage = message;
    emit stateChanged();
}

void UserController::_stopAllListeners()
{
    m_profileListener.remove();
    m_friendsWatcher.remove();
    m_friendsWatcherUid.clear();
    m_weightListener.remove();
    m_activityListener.remove();
    m_incomingListener.remove();
    m_outgoingListener.remove();
}

void UserController::_clearLists()
{
    m_weightRecords.clear();
    m_fitnessActivities.clear();
    m_incomingRequests.clear();
    m_outgoingRequests.clear();
    m_friendsData.clear();
    emit weightRecordsChanged();
    emit fitnessActivitiesChanged();
    emit friendRequestsChanged();
    emit friendsDataChanged();
}

// ---------------------------------------------------------------- sign-in

void UserController::_onAuthStateChanged(const QString &uid)
{
    ++m_generation;
    setLoading(true);
    setError(QString());
    if (uid.isEmpty() || (!m_uid.isEmpty() && uid != m_uid)) {
        // Signed out, or another account: nothing of the previous one stays.
        _stopAllListeners();
        m_userModel.reset();
        m_rawProfile.clear();
        m_profileLoaded = false;
        m_profileLoadError.clear();
        m_uid.clear();
        _clearLists();
        emit profileChanged();
    }
    if (!uid.isEmpty()) {
        m_uid = uid;
        _watchProfile(uid);
    }
    setLoading(false);
}

void UserController::releaseAccount()
{
    ++m_generation;
    _stopAllListeners();
}

void UserController::retryProfileLoad()
{
    if (!m_uid.isEmpty()) _watchProfile(m_uid);
}

void UserController::_watchProfile(const QString &uid)
{
    m_profileListener.remove();
    m_profileLoaded = false;
    m_profileLoadError.clear();
    emit profileChanged();
    const quint64 generation = m_generation;
    QPointer<UserController> self(this);
    try {
        m_profileListener = database()->doc(kUsers + uid).addSnapshotListener(
            [self, uid, generation](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &err) {
                if (!self || self->m_generation != generation) return;
                if (err) {
                    const QString message = QStringLiteral("Error streaming user data: ") + err->toString();
                    print(message);
                    self->setError(message);
                    self->m_profileLoadError = err->toString();
                    self->m_profileLoaded = true;
                    emit self->profileChanged();
                    return;
                }
                self->_onProfileSnapshot(uid, snap);
            });
    } catch (const cloud::Error &e) {
        const QString message = QStringLiteral("Firebase error: ") + e.message();
        print(message);
        setError(message);
        m_profileLoadError = e.toString();
        m_profileLoaded = true;
        emit profileChanged();
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Error accessing Firestore: ") + errorText(e);
        print(message);
        setError(message);
        m_profileLoadError = errorText(e);
        m_profileLoaded = true;
        emit profileChanged();
    }
}

void UserController::_onProfileSnapshot(const QString &uid, const cloud::DocumentSnapshot &snap)
{
    if (!snap.exists()) {
        _createMissingProfile(uid, m_generation);
        return;
    }
    UserModel model;
    try {
        model = UserModel::fromFirestore(snap.id(), snap.data());
    } catch (const RecordError &e) {
        // An unreadable profile is reported; with nothing held yet it is the
        // gate's error state (retry or sign out), never a silent welcome page.
        const QString message = QStringLiteral("Error reading user profile: ") + e.toString();
        print(message);
        CrashReporter::recordError(message, {}, false);
        if (!m_userModel) {
            m_profileLoadError = e.toString();
            m_profileLoaded = true;
            emit profileChanged();
        } else if (!m_profileLoaded) {
            // A restarted watch (the same user signing in again) whose first
            // snapshot is unreadable keeps the last readable profile, rather
            // than leaving the gate waiting for ever.
            m_profileLoaded = true;
            emit profileChanged();
        }
        return;
    }
    _applyProfile(model, snap.data());
    _restartSubQueries(uid);
}

void UserController::_applyProfile(const UserModel &model, const QVariantMap &raw)
{
    m_userModel = model;
    m_rawProfile = raw;
    m_profileLoaded = true;
    m_profileLoadError.clear();
    emit profileChanged();
    _profileWorker();
}

// A profile operation failed: print it, keep it as the error, end the busy state.
void UserController::failOperation(QPointer<UserController> self, const QString &prefix, const std::exception &e)
{
    const QString message = prefix + errorText(e);
    print(message);
    if (self) {
        self->setError(message);
        self->setLoading(false);
    }
}

QCoro::Task<void> UserController::_createMissingProfile(QString uid, quint64 generation)
{
    QPointer<UserController> self(this);
    UserModel model;
    model.userId = uid;
    const auto user = cloud::Auth::instance() ? cloud::Auth::instance()->currentUser() : std::nullopt;
    model.name = user && user->uid == uid ? user->displayName : QString();
    model.authProvider = QStringLiteral("firebase");
    model.createdAt = Clock::now();
    try {
        auto creation = ProfileDocument::createProfileIfAbsent(model, false);
        const bool created = co_await creation;
        if (!self || self->m_generation != generation) co_return;
        // When the document was made elsewhere its snapshot brings it.
        if (created && !self->m_userModel) {
            self->_applyProfile(model, model.toFirestore());
            self->_restartSubQueries(uid);
        }
    } catch (const std::exception &e) {
        if (!self || self->m_generation != generation) co_return;
        print(QStringLiteral("Error creating user profile: ") + errorText(e));
        self->m_profileLoadError = errorText(e);
        self->m_profileLoaded = true;
        emit self->profileChanged();
    }
}

void UserController::_restartSubQueries(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    const quint64 generation = m_generation;
    QPointer<UserController> self(this);

    // Both lists follow the same road: read every document (an unreadable
    // one keeps the last list and is reported), then swap the list in.
    const auto follow = [self, generation]<class Record>(const cloud::Query &query, const char *what,
                                                         QList<Record> UserController::*list,
                                                         void (UserController::*changed)()) {
        return query.addSnapshotListener([self, generation, what, list, changed](
                                             const cloud::QuerySnapshot &snap, const std::optional<cloud::Error> &err) {
            if (!self || self->m_generation != generation) return;
            if (err) {
                const QString message = QStringLiteral("Error streaming ") + QLatin1String(what) + QStringLiteral(": ")
                                        + err->toString();
                print(message);
                self->setError(message);
                return;
            }
            QList<Record> records;
            try {
                for (const auto &doc : snap.docs()) records.append(Record::fromFirestore(doc.id(), doc.data()));
            } catch (const RecordError &e) {
                CrashReporter::recordError(e.toString(), {}, false);
                return;
            }
            (*self).*list = records;
            emit((*self).*changed)();
        });
    };
    m_weightListener.remove();
    m_weightListener = follow(
        db->collection(QStringLiteral("weight_records"))
            .whereEqualTo(QStringLiteral("userId"), uid)
            .orderBy(QStringLiteral("timestamp"), true),
        "weight records", &UserController::m_weightRecords, &UserController::weightRecordsChanged);
    m_activityListener.remove();
    m_activityListener = follow(
        db->collection(QStringLiteral("fitness_activities")).whereEqualTo(QStringLiteral("userId"), uid),
        "fitness activities", &UserController::m_fitnessActivities, &UserController::fitnessActivitiesChanged);

    _initializeFriendRequestsStreams(uid);
}

void UserController::_initializeFriendRequestsStreams(const QString &uid)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    const quint64 generation = m_generation;
    QPointer<UserController> self(this);
    m_incomingListener.remove();
    m_outgoingListener.remove();

    const auto follow = [&](const QString &field, bool incoming) {
        return db->collection(QStringLiteral("friendRequests"))
            .whereEqualTo(field, uid)
            .whereEqualTo(QStringLiteral("status"), QStringLiteral("pending"))
            .addSnapshotListener([self, generation, incoming](const cloud::QuerySnapshot &snap,
                                                              const std::optional<cloud::Error> &err) {
                if (!self || self->m_generation != generation) return;
                if (err) {
                    const QString message = (incoming ? QStringLiteral("Error streaming incoming friend requests: ")
                                                      : QStringLiteral("Error streaming outgoing friend requests: "))
                                            + err->toString();
                    print(message);
                    self->setError(message);
                    return;
                }
                QList<FriendRequest> requests;
                try {
                    for (const auto &doc : snap.docs()) requests.append(FriendRequest::fromFirestore(doc.id(), doc.data()));
                } catch (const RecordError &e) {
                    CrashReporter::recordError(e.toString(), {}, false);
                    return;
                }
                (incoming ? self->m_incomingRequests : self->m_outgoingRequests) = requests;
                emit self->friendRequestsChanged();
            });
    };
    m_incomingListener = follow(QStringLiteral("to_user_id"), true);
    m_outgoingListener = follow(QStringLiteral("from_user_id"), false);
}

void UserController::_profileWorker()
{
    if (!m_userModel) return;
    fetchFriendsData();
    listenToFriendsChanges();
}

void UserController::clearUserData()
{
    m_weightListener.remove();
    m_activityListener.remove();
    m_userModel.reset();
    m_rawProfile.clear();
    m_weightRecords.clear();
    m_fitnessActivities.clear();
    emit profileChanged();
    emit weightRecordsChanged();
    emit fitnessActivitiesChanged();
    setLoading(false);
    setError(QString());
}

// ---------------------------------------------------------------- friends

QCoro::Task<void> UserController::fetchFriendsData()
{
    if (!m_userModel) co_return;
    QPointer<UserController> self(this);
    const quint64 generation = m_generation;
    const QStringList ids = m_userModel->friendIds();
    try {
        cloud::Database *db = database();
        for (const QString &id : ids) {
            auto read = db->doc(kUsers + id).get();
            const cloud::DocumentSnapshot snap = co_await read;
            if (!self || self->m_generation != generation) co_return;
            if (!snap.exists()) continue;
            self->m_friendsData.insert(id, UserModel::fromFirestore(id, snap.data()));
            emit self->friendsDataChanged();
        }
        if (!self->m_userModel) co_return;
        emit self->friendsChanged(self->m_userModel->friends);
    } catch (const std::exception &e) {
        print(QStringLiteral("Error fetching friends data: ") + errorText(e));
    }
}

void UserController::listenToFriendsChanges()
{
    if (!m_userModel || m_uid.isEmpty()) return;
    if (m_friendsWatcherUid == m_uid) return; // one watcher per signed-in user
    cloud::Database *db = cloud::Database::instance();
    if (!db) return;
    m_friendsWatcher.remove();
    m_friendsWatcherUid = m_uid;
    const quint64 generation = m_generation;
    QPointer<UserController> self(this);
    m_friendsWatcher = db->doc(kUsers + m_uid).addSnapshotListener(
        [self, generation](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &err) {
            if (!self || self->m_generation != generation || err || !snap.exists()) return;
            UserModel model;
            try {
                model = UserModel::fromFirestore(snap.id(), snap.data());
            } catch (const RecordError &) {
                return; // the profile query reports it
            }
            if (self->m_userModel && self->m_userModel->friends == model.friends) return;
            self->m_userModel = model;
            self->m_rawProfile = snap.data();
            emit self->profileChanged();
            self->fetchFriendsData();
        });
}

// ---------------------------------------------------------------- friend requests

namespace {

QString trKey(const char *key) { return AppTranslations::tr(QString::fromLatin1(key)); }

// The answer's `message` text, or `fallbackKey` translated.
QString messageOr(const QJsonObject &answer, const char *fallbackKey)
{
    const QJsonValue message = answer.value(QStringLiteral("message"));
    return message.isString() && !message.toString().isEmpty() ? message.toString() : trKey(fallbackKey);
}

} // namespace

QCoro::Task<QString> UserController::_getIdToken()
{
    if (Session::currentUid().isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
    auto read = Session::idToken();
    const QString token = co_await read;
    if (token.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
    co_return token;
}

QByteArray UserController::friendRequestBody(const QString &uid, const QString &token, const QString &fromUsername,
                                             const QString &toUsername)
{
    QString to = toUsername;
    to.remove(QLatin1Char('@'));
    return CloudFunctions::textBody({{QStringLiteral("user_id"), uid},
                                     {QStringLiteral("token"), token},
                                     {QStringLiteral("from_username"), fromUsername},
                                     {QStringLiteral("to_username"), to}});
}

QCoro::Task<void> UserController::sendFriendRequest(QString username, int callerRoute)
{
    QPointer<UserController> self(this);
    QString failure;
    try {
        auto tokenRead = _getIdToken();
        const QString token = co_await tokenRead;
        if (!self) co_return;
        const QString uid = Session::currentUid();
        if (uid.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
        const QString own = m_userModel ? m_userModel->usernameText() : QString();
        if (own.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("Username not set"));

        auto post = http::postJson(CloudFunctions::url(QStringLiteral("friendRequest")),
                                   friendRequestBody(uid, token, own, username));
        const http::Response response = co_await post;
        const QJsonObject answer = CloudFunctions::decodeObject(response.body);
        switch (response.status) {
        case 200: {
            // Only the sheet that asked closes, and only while it is open.
            Navigator *nav = Navigator::instance();
            if (callerRoute != 0 && nav->contains(callerRoute)) nav->close(callerRoute);
            AppToast::success(trKey("common.done"), trKey("user.friendRequestSent"));
            co_return;
        }
        case 404: throw CloudFunctions::Failure(trKey("user.userNotFound"));
        case 403: throw CloudFunctions::Failure(trKey("user.cannotSendFriendRequest"));
        case 409: throw CloudFunctions::Failure(trKey("user.pendingFriendRequest"));
        default: throw CloudFunctions::Failure(messageOr(answer, "user.errorSendingRequest"));
        }
    } catch (const CloudFunctions::Failure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    AppToast::error(trKey("common.error"), failure);
    throw CloudFunctions::Failure(failure);
}

void UserController::_setProcessing(const QString &requestId, bool processing)
{
    if (processing == m_processingRequestIds.contains(requestId)) return;
    if (processing) m_processingRequestIds.insert(requestId);
    else m_processingRequestIds.remove(requestId);
    emit processingRequestIdsChanged();
}

QCoro::Task<void> UserController::handleFriendRequest(FriendRequest request, QString action)
{
    QPointer<UserController> self(this);
    _setProcessing(request.id, true);
    std::optional<QString> failure;
    try {
        auto tokenRead = _getIdToken();
        const QString token = co_await tokenRead;
        const QString uid = Session::currentUid();
        if (uid.isEmpty()) throw CloudFunctions::Failure(QStringLiteral("User not authenticated"));
        auto post = http::postJson(CloudFunctions::url(QStringLiteral("processFriendship")),
                                   CloudFunctions::textBody({{QStringLiteral("user_id"), uid},
                                                             {QStringLiteral("token"), token},
                                                             {QStringLiteral("request_id"), request.id},
                                                             {QStringLiteral("action"), action}}));
        const http::Response response = co_await post;
        const QJsonObject answer = CloudFunctions::decodeObject(response.body);
        if (response.status != 200) throw CloudFunctions::Failure(messageOr(answer, "user.errorProcessingRequest"));
        QString message;
        if (action == QLatin1String("accepted"))
            message = AppTranslations::tr(QStringLiteral("user.friendAdded"), {{QStringLiteral("username"), request.fromUsername}});
        else if (action == QLatin1String("rejected"))
            message = trKey("user.friendRequestRejected");
        else if (action == QLatin1String("revoke"))
            message = trKey("user.friendRequestCancelled");
        else
            message = messageOr(answer, "user.requestUpdated");
        AppToast::success(trKey("common.done"), message);
    } catch (const CloudFunctions::Failure &e) {
        failure = e.text;
    } catch (const std::exception &e) {
        failure = userErrorText(e);
    }
    if (self) self->_setProcessing(request.id, false);
    if (!failure) co_return;
    AppToast::error(trKey("common.error"), *failure);
    throw CloudFunctions::Failure(*failure);
}

QCoro::Task<void> UserController::cancelFriendRequest(FriendRequest request)
{
    auto handle = handleFriendRequest(std::move(request), QStringLiteral("revoke"));
    co_await handle;
}

// ---------------------------------------------------------------- profile

QCoro::Task<void> UserController::updateField(QString field, QVariant value)
{
    auto write = updateFieldReporting(std::move(field), std::move(value));
    co_await write;
}

QCoro::Task<bool> UserController::updateFieldReporting(QString field, QVariant value)
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    bool written = false;
    if (m_userModel) {
        try {
            QVariantMap fields;
            fields.insert(field, value);
            auto write = database()->doc(kUsers + m_userModel->userId).update(fields);
            co_await write;
            written = true;
        } catch (const std::exception &e) {
            const QString message = QStringLiteral("Error updating ") + field + QStringLiteral(": ") + errorText(e);
            print(message);
            if (self) self->setError(message);
        }
    }
    if (self) self->setLoading(false);
    co_return written;
}

QCoro::Task<bool> UserController::updateOnboardingStatus()
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    bool done = false;
    if (m_userModel) {
        const QString uid = m_userModel->userId;
        try {
            QVariantMap fields;
            fields.insert(QStringLiteral("isOnboarded"), true);
            auto write = database()->doc(kUsers + uid).update(fields);
            co_await write;
            if (!self) co_return false;
            // A profile without a weight has no first weighing to record.
            const double weight = self->m_userModel ? self->m_userModel->currentWeightValue() : 0;
            if (weight > 0) {
                WeightRecordModel record;
                record.userId = uid;
                record.date = dayKey(Clock::today());
                record.timestamp = Clock::now();
                record.weight = weight;
                record.unit = QStringLiteral("kg");
                record.source = QStringLiteral("onboarding");
                auto weighing = self->addWeightRecord(record);
                co_await weighing;
            }
            done = true;
        } catch (const std::exception &e) {
            const QString message = QStringLiteral("Error updating onboarding status: ") + errorText(e);
            print(message);
            if (self) self->setError(message);
        }
    }
    if (self) self->setLoading(false);
    co_return done;
}

void UserController::touchActivity(ActivityType kind)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) return;
    const QDateTime now = Clock::now();
    const QDateTime last = m_lastActivityTouch.value(int(kind));
    if (last.isValid() && last.msecsTo(now) < kActivityThrottleMs) return;
    // Stored before the write, so calls while it runs are skipped too.
    m_lastActivityTouch.insert(int(kind), now);
    _touchWrite(uid, kind);
}

QCoro::Task<void> UserController::_touchWrite(QString uid, ActivityType kind)
{
    QPointer<UserController> self(this);
    try {
        QVariantMap fields;
        fields.insert(QStringLiteral("last_active"), cloud::FieldValue::serverTimestamp());
        fields.insert(stampField(kind), cloud::FieldValue::serverTimestamp());
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
    } catch (const std::exception &e) {
        if (self) self->m_lastActivityTouch.remove(int(kind)); // the next call tries again
        print(QStringLiteral("touchActivity(") + kindName(kind) + QStringLiteral(") failed: ") + errorText(e));
    }
}

std::optional<QDateTime> UserController::lastActivityTouch(ActivityType kind) const
{
    const auto it = m_lastActivityTouch.constFind(int(kind));
    if (it == m_lastActivityTouch.cend()) return std::nullopt;
    return *it;
}

QCoro::Task<void> UserController::setCoach(int coachId)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return;
    try {
        QVariantMap fields;
        fields.insert(QStringLiteral("coachId"), qint64(coachId));
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error setting coach: ") + errorText(e));
    }
}

int UserController::getAge() const
{
    if (!m_userModel || !m_userModel->birthDate || !m_userModel->birthDate->isValid()) return 0;
    return Clock::today().year() - m_userModel->birthDate->toTimeZone(Clock::zone()).date().year();
}

// ---------------------------------------------------------------- weights

QCoro::Task<void> UserController::addWeightRecord(WeightRecordModel record)
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    try {
        auto write = database()->collection(QStringLiteral("weight_records")).add(record.toFirestore());
        co_await write;
        if (self) self->touchActivity(ActivityType::weight);
    } catch (const std::exception &e) {
        failOperation(self, QStringLiteral("Error adding weight record: "), e);
        throw;
    }
    if (self) self->setLoading(false);
}

QCoro::Task<void> UserController::deleteWeightRecord(QString recordId)
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    try {
        auto write = database()->doc(QStringLiteral("weight_records/") + recordId).remove();
        co_await write;
    } catch (const std::exception &e) {
        failOperation(self, QStringLiteral("Error deleting weight record: "), e);
        throw;
    }
    if (self) self->setLoading(false);
}

std::optional<WeightRecordModel> UserController::getLatestWeightRecord() const
{
    if (m_weightRecords.isEmpty()) return std::nullopt;
    return m_weightRecords.constFirst();
}

WeightRecordModel UserController::getWeightForDate(const QString &dayKey) const
{
    for (const auto &record : m_weightRecords)
        if (record.date == dayKey) return record;
    WeightRecordModel placeholder;
    placeholder.date = dayKey;
    placeholder.timestamp = Clock::now();
    placeholder.weight = 0;
    placeholder.unit = QStringLiteral("kg");
    placeholder.source = QStringLiteral("manual");
    return placeholder;
}

// ---------------------------------------------------------------- activities

QCoro::Task<void> UserController::addFitnessActivity(ActivityModel activity)
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    try {
        cloud::Database *db = database();
        const QString healthKitId = activity.healthKitIdText();
        if (!healthKitId.isEmpty()) {
            auto write = db->doc(QStringLiteral("fitness_activities/") + healthKitId).set(activity.toFirestore());
            co_await write;
            print(QStringLiteral("HealthKit activity added/updated successfully with ID: ") + healthKitId);
        } else {
            auto write = db->collection(QStringLiteral("fitness_activities")).add(activity.toFirestore());
            co_await write;
            print(QStringLiteral("Manual activity added successfully"));
        }
    } catch (const std::exception &e) {
        failOperation(self, QStringLiteral("Error adding fitness activity: "), e);
        throw;
    }
    if (self) self->setLoading(false);
}

QCoro::Task<void> UserController::deleteFitnessActivity(QString activityId)
{
    QPointer<UserController> self(this);
    QList<QPair<int, ActivityModel>> removed;
    for (int i = int(m_fitnessActivities.size()) - 1; i >= 0; --i) {
        if (m_fitnessActivities.at(i).id != activityId) continue;
        removed.prepend({i, m_fitnessActivities.at(i)});
        m_fitnessActivities.removeAt(i);
    }
    if (!removed.isEmpty()) emit fitnessActivitiesChanged();
    try {
        auto write = database()->doc(QStringLiteral("fitness_activities/") + activityId).remove();
        co_await write;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error deleting activity: ") + errorText(e));
        // The activity is still stored: show it again where it was.
        if (self && !removed.isEmpty()) {
            const bool back = std::any_of(self->m_fitnessActivities.cbegin(), self->m_fitnessActivities.cend(),
                                          [&](const ActivityModel &a) { return a.id == activityId; });
            if (!back) {
                for (const auto &[index, activity] : removed)
                    self->m_fitnessActivities.insert(std::min<qsizetype>(index, self->m_fitnessActivities.size()), activity);
                emit self->fitnessActivitiesChanged();
            }
        }
        throw;
    }
}

QList<ActivityModel> UserController::getActivitiesForDate(const QString &dayKey) const
{
    QList<ActivityModel> out;
    for (const auto &a : m_fitnessActivities)
        if (a.date == dayKey) out.append(a);
    return out;
}

QList<ActivityModel> UserController::sortedFitnessActivities() const
{
    QList<ActivityModel> out = m_fitnessActivities;
    std::stable_sort(out.begin(), out.end(),
                     [](const ActivityModel &a, const ActivityModel &b) { return a.timestamp > b.timestamp; });
    return out;
}

int UserController::getTotalCaloriesBurnedForDate(const QString &dayKey) const
{
    int total = 0;
    for (const auto &a : m_fitnessActivities)
        if (a.date == dayKey) total += a.caloriesBurned;
    return total;
}

// ---------------------------------------------------------------- preference

QCoro::Task<void> UserController::toggleBurnedCalories(bool value)
{
    if (m_includeBurnedCalories != value) {
        m_includeBurnedCalories = value;
        emit includeBurnedCaloriesChanged();
    }
    PreferencesStore::instance()->setValue(QStringLiteral("includeBurnedCalories"), value);
    co_return;
}

void UserController::_loadBurnedCaloriesPreference()
{
    const bool value = PreferencesStore::instance()->value(QStringLiteral("includeBurnedCalories"), false).toBool();
    if (value == m_includeBurnedCalories) return;
    m_includeBurnedCalories = value;
    emit includeBurnedCaloriesChanged();
}

// ---------------------------------------------------------------- recipes

bool UserController::isRecipeSaved(const QString &recipeId) const
{
    return m_userModel && m_userModel->savedRecipes.contains(recipeId);
}

QCoro::Task<void> UserController::addMealToSaved(MealModel meal)
{
    try {
        auto *store = Registry::find<SavedMealsController>();
        if (!store) throw std::runtime_error("Saved meals are not available");
        auto save = store->saveItem(std::move(meal));
        co_await save;
    } catch (const std::exception &e) {
        print(QString::fromLatin1("Error adding meal to saved: ") + userErrorText(e));
        AppToast::error(AppTranslations::tr(QString::fromLatin1("common.error")), userErrorText(e));
    }
}

QCoro::Task<void> UserController::removeMealAtIndex(int index)
{
    auto *store = Registry::find<SavedMealsController>();
    if (!store) throw std::runtime_error("Saved meals are not available");
    const QList<MealModel> items = store->items();
    if (index < 0 || index >= items.size()) co_return;
    auto removal = store->removeItem(SavedMealsController::docIdFor(items.at(index)));
    co_await removal;
}

QCoro::Task<void> UserController::removeMeal(QString savedMealId)
{
    auto *store = Registry::find<SavedMealsController>();
    if (!store) throw std::runtime_error("Saved meals are not available");
    auto removal = store->removeItem(std::move(savedMealId));
    co_await removal;
}

QCoro::Task<bool> UserController::toggleRecipeSaved(QString recipeId)
{
    if (isRecipeSaved(recipeId)) {
        auto write = unsaveRecipe(recipeId);
        co_return co_await write;
    }
    auto write = saveRecipe(recipeId);
    co_return co_await write;
}

QCoro::Task<bool> UserController::saveRecipe(QString recipeId)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return false;
    try {
        // An update only: writing the list into a missing document would
        // leave a profile that holds nothing else and can never be read.
        QVariantMap fields;
        fields.insert(QStringLiteral("saved_recipes"), cloud::FieldValue::arrayUnion(QVariantList{recipeId}));
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
        print(QStringLiteral("Recipe ") + recipeId + QStringLiteral(" saved successfully"));
        co_return true;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error saving recipe: ") + errorText(e));
        co_return false;
    }
}

QCoro::Task<bool> UserController::unsaveRecipe(QString recipeId)
{
    const QString uid = Session::currentUid();
    if (uid.isEmpty()) co_return false;
    try {
        QVariantMap fields;
        fields.insert(QStringLiteral("saved_recipes"), cloud::FieldValue::arrayRemove(QVariantList{recipeId}));
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
        print(QStringLiteral("Recipe ") + recipeId + QStringLiteral(" unsaved successfully"));
        co_return true;
    } catch (const std::exception &e) {
        print(QStringLiteral("Error unsaving recipe: ") + errorText(e));
        co_return false;
    }
}

// ---------------------------------------------------------------- targets

nutrition::Targets UserController::calculateNutrition(const std::optional<QString> &activityLevel,
                                                      const std::optional<QDateTime> &birthDate,
                                                      const std::optional<QString> &gender, double currentWeight,
                                                      double height, double targetWeight, double weeklyChange) const
{
    nutrition::Inputs in;
    in.activityLevel = activityLevel;
    in.birthDate = birthDate;
    in.gender = gender;
    in.currentWeight = currentWeight;
    in.height = height;
    in.targetWeight = targetWeight;
    in.weeklyChange = weeklyChange;
    in.dietPreference = m_userModel ? m_userModel->dietPreferenceText() : QString();
    return nutrition::calculate(in, Clock::now());
}

QJSValue UserController::calculateNutrition(const QVariant &activityLevel, const QVariant &birthDate,
                                            const QVariant &gender, double currentWeight, double height,
                                            double targetWeight, double weeklyChange) const
{
    QJSEngine *engine = qjsEngine(this);
    if (!engine) return {};
    const auto text = [](const QVariant &v) -> std::optional<QString> {
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString();
    };
    std::optional<QDateTime> birth;
    if (birthDate.isValid() && !birthDate.isNull() && birthDate.toDateTime().isValid()) birth = birthDate.toDateTime();
    try {
        return calculateNutrition(text(activityLevel), birth, text(gender), currentWeight, height, targetWeight,
                                  weeklyChange)
            .toJSValue(engine);
    } catch (const std::exception &e) { // missing or implausible input
        engine->throwError(QString::fromUtf8(e.what()));
        return {};
    }
}

QCoro::Task<bool> UserController::recalculateAndUpdateCalories()
{
    QPointer<UserController> self(this);
    const std::optional<UserModel> profile = m_userModel;
    if (profile) {
        print(QStringLiteral("Recalculating calories: currentWeight=%1, targetWeight=%2, height=%3, birthDate=%4, "
                             "gender=%5, activityLevel=%6, weightChangePerWeek=%7")
                  .arg(profile->currentWeightValue())
                  .arg(profile->targetWeightValue())
                  .arg(profile->heightValue())
                  .arg(profile->birthDate ? profile->birthDate->toString(Qt::ISODate) : QStringLiteral("null"),
                       profile->gender.value_or(QStringLiteral("null")),
                       profile->activityLevel.value_or(QStringLiteral("null")))
                  .arg(profile->weightChangePerWeekValue()));
    }
    // A profile read from its document shows missing numbers as 0: targets
    // computed from them would be nonsense, so nothing is stored.
    if (!profile || !profile->gender || !profile->activityLevel || !profile->birthDate
        || !profile->birthDate->isValid() || profile->currentWeightValue() <= 0 || profile->heightValue() <= 0) {
        print(QStringLiteral("Missing required user data for calorie calculation"));
        tellTargetsNotUpdated();
        co_return false;
    }
    try {
        const nutrition::Targets t =
            calculateNutrition(profile->activityLevel, profile->birthDate, profile->gender,
                               profile->currentWeightValue(), profile->heightValue(), profile->targetWeightValue(),
                               profile->weightChangePerWeekValue());
        // The five fields go together or not at all.
        QVariantMap fields;
        fields.insert(QStringLiteral("dailyCalories"), qint64(t.calories));
        fields.insert(QStringLiteral("dailyProtein"), qint64(t.protein));
        fields.insert(QStringLiteral("dailyCarbs"), qint64(t.carbs));
        fields.insert(QStringLiteral("dailyFat"), qint64(t.fat));
        fields.insert(QStringLiteral("tdee"), qint64(t.tdee));
        auto write = database()->doc(kUsers + profile->userId).update(fields);
        co_await write;
    } catch (const nutrition::ImplausibleInput &e) {
        // A damaged or mistyped value: nothing absurd is stored.
        print(QStringLiteral("Implausible user data for calorie calculation: ") + QString::fromUtf8(e.what()));
        tellTargetsNotUpdated();
        co_return false;
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Error recalculating calories: ") + errorText(e);
        print(message);
        if (self) self->setError(message);
        throw;
    }
    co_return true;
}

QCoro::Task<bool> UserController::showRecalculateCaloriesDialog()
{
    auto answer = Navigator::instance()->openForResult(Navigator::Sheet, kRecalculateSheet);
    const QVariant result = co_await answer;
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

nutrition::Macros UserController::getRemainingMacrosForDate(const QString &dayKey) const
{
    const int p = m_userModel ? m_userModel->dailyProtein : 0;
    const int c = m_userModel ? m_userModel->dailyCarbs : 0;
    const int f = m_userModel ? m_userModel->dailyFat : 0;
    const int burned = m_includeBurnedCalories ? getTotalCaloriesBurnedForDate(dayKey) : 0;
    return nutrition::shareBurnedCalories(p, c, f, burned);
}

QVariantMap UserController::remainingMacrosForDate(const QString &dayKey) const
{
    const nutrition::Macros m = getRemainingMacrosForDate(dayKey);
    return {{QStringLiteral("protein"), m.protein}, {QStringLiteral("carbs"), m.carbs}, {QStringLiteral("fat"), m.fat}};
}

// ---------------------------------------------------------------- views

QVariant UserController::userModelValue() const
{
    return m_userModel ? QVariant::fromValue(*m_userModel) : QVariant();
}

QVariantList UserController::weightRecordsValue() const
{
    return toVariantList(m_weightRecords);
}

QVariantList UserController::fitnessActivitiesValue() const
{
    return toVariantList(m_fitnessActivities);
}

QVariantMap UserController::friendsDataValue() const
{
    QVariantMap out;
    for (auto it = m_friendsData.cbegin(); it != m_friendsData.cend(); ++it) out.insert(it.key(), QVariant::fromValue(it.value()));
    return out;
}

QVariantList UserController::incomingRequestsValue() const
{
    return toVariantList(m_incomingRequests);
}

QVariantList UserController::outgoingRequestsValue() const
{
    return toVariantList(m_outgoingRequests);
}

/*
 * Manages the signed-in user's profile document. A live snapshot listener on users/<uid> feeds a
 * parsed UserModel and the raw map, creates the document when it is missing, and reports loading
 * and error state to views. A generation counter, raised on each auth change and on
 * releaseAccount, lets snapshot callbacks and coroutines that outlived their sign-in drop their
 * results. The other methods write single fields or sets of fields to that document: onboarding
 * with a first weighing through WeightLogController, throttled activity stamps, the coach, saved
 * recipes and nutrition targets. Coroutines hold a QPointer, so they touch the controller only
 * while it still exists.
 */
#include "controllers/UserController.h"

#include "cloud/Auth.h"
#include "controllers/WeightLogController.h"
#include "device/CrashReporter.h"
#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "facility/Navigator.h"
#include "facility/Registry.h"
#include "services/ProfileDocument.h"
#include "translations/AppTranslations.h"
#include "utils/CloudAccess.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"
#include "utils/ProfileTargets.h"
#include "utils/Session.h"
#include "services/AppToast.h"

#include <QJSEngine>
#include <QPointer>

namespace {

// The prefix of the profile path; the uid is appended to form users/<uid>.
const QString kUsers = QStringLiteral("users/");
const QString kRecalculateSheet = QStringLiteral("qrc:/Nalvo/screens/user/RecalculateCaloriesSheet.qml");

// The name of a kind as the log lines show it ("meal", "coachChat").
QString kindName(ActivityType kind) { return toString(kind).section(QLatin1Char('.'), 1); }

// The user asked for new targets and gets none: say why.
void tellTargetsNotUpdated()
{
    // Shown when recalculation finds missing or implausible inputs.
    AppToast::error(AppTranslations::tr(QStringLiteral("common.error")),
                    AppTranslations::tr(QStringLiteral("user.recalculateMissingData")));
}

} // namespace

UserController::UserController(WeightLogController *weights, QObject *parent) : QObject(parent), m_weights(weights) {}

UserController::~UserController() { m_profileListener.remove(); }

void UserController::onInit()
{
    // Without an auth service no session listener is made, so the controller stays signed out and
    // only shows the error.
    if (!cloud::Auth::instance()) {
        setError(QStringLiteral("Failed to initialize auth: ") + QStringLiteral("no authentication service"));
    } else {
        Session::listen(this, [this](const QString &uid) { _onAuthStateChanged(uid); });
    }
}

void UserController::onClose() {}

void UserController::setLoading(bool loading)
{
    // Both setters emit only on a real change, so repeated calls don't notify views again.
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

// ---------------------------------------------------------------- sign-in

void UserController::_onAuthStateChanged(const QString &uid)
{
    // Raised first, so any snapshot or coroutine started for the previous state sees another
    // generation and drops its result.
    ++m_generation;
    setLoading(true);
    setError(QString());
    // A switch from one non-empty uid to another clears too. The same uid again keeps the held
    // model and only restarts the watch below.
    if (uid.isEmpty() || (!m_uid.isEmpty() && uid != m_uid)) {
        // Signed out, or another account: nothing of the previous one stays.
        m_profileListener.remove();
        m_userModel.reset();
        m_rawProfile.clear();
        m_profileLoaded = false;
        m_profileLoadError.clear();
        m_uid.clear();
        emit userCleared();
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
    // Makes every pending callback and coroutine stale while keeping the held profile.
    ++m_generation;
    m_profileListener.remove();
}

void UserController::retryProfileLoad()
{
    // Restarts the watch for the current uid; does nothing while signed out.
    if (!m_uid.isEmpty()) _watchProfile(m_uid);
}

void UserController::_watchProfile(const QString &uid)
{
    // Any earlier listener goes first, and the loaded flag drops to false so the gate waits for
    // the new first snapshot.
    m_profileListener.remove();
    m_profileLoaded = false;
    m_profileLoadError.clear();
    emit profileChanged();
    // The callback captures this generation and a QPointer rather than this, so a late snapshot
    // after deletion or after a sign-in change is ignored.
    const quint64 generation = m_generation;
    QPointer<UserController> self(this);
    try {
        m_profileListener = database()->doc(kUsers + uid).addSnapshotListener(
            [self, uid, generation](const cloud::DocumentSnapshot &snap, const std::optional<cloud::Error> &err) {
                if (!self || self->m_generation != generation) return;
                if (err) {
                    const QString message = QStringLiteral("Error streaming user data: ") + err->toString();
                    qCWarning(lcProfile).noquote() << message;
                    self->setError(message);
                    // A stream error still marks the profile as loaded, so a waiting gate stops
                    // waiting and can show m_profileLoadError.
                    self->m_profileLoadError = err->toString();
                    self->m_profileLoaded = true;
                    emit self->profileChanged();
                    return;
                }
                self->_onProfileSnapshot(uid, snap);
            });
    } catch (const cloud::Error &e) {
        // Setting up the listener can throw at once; both catch branches leave the same
        // loaded-with-error state as a stream error.
        const QString message = QStringLiteral("Firebase error: ") + e.message();
        qCWarning(lcProfile).noquote() << message;
        setError(message);
        m_profileLoadError = e.toString();
        m_profileLoaded = true;
        emit profileChanged();
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Error accessing Firestore: ") + errorText(e);
        qCWarning(lcProfile).noquote() << message;
        setError(message);
        m_profileLoadError = errorText(e);
        m_profileLoaded = true;
        emit profileChanged();
    }
}

void UserController::_onProfileSnapshot(const QString &uid, const cloud::DocumentSnapshot &snap)
{
    if (!snap.exists()) {
        // The current generation goes with the creation, so its result is dropped if the sign-in
        // changes meanwhile.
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
        qCWarning(lcProfile).noquote() << message;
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
    // The raw map is stored next to the parsed model, and profileRead fires only after both are
    // applied.
    _applyProfile(model, snap.data());
    emit profileRead(uid);
}

void UserController::_applyProfile(const UserModel &model, const QVariantMap &raw)
{
    m_userModel = model;
    m_rawProfile = raw;
    m_profileLoaded = true;
    m_profileLoadError.clear();
    emit profileChanged();
}

QCoro::Task<void> UserController::_createMissingProfile(QString uid, quint64 generation)
{
    QPointer<UserController> self(this);
    UserModel model;
    model.userId = uid;
    // The display name is taken only when the auth user has this same uid; otherwise it stays
    // empty.
    const auto user = cloud::Auth::instance() ? cloud::Auth::instance()->currentUser() : std::nullopt;
    model.name = user && user->uid == uid ? user->displayName : QString();
    model.authProvider = QStringLiteral("firebase");
    model.createdAt = Clock::now();
    try {
        auto creation = ProfileDocument::createProfileIfAbsent(model, false);
        const bool created = co_await creation;
        // After the await the controller may be gone or the sign-in may have changed; in either
        // case nothing is applied.
        if (!self || self->m_generation != generation) co_return;
        // When the document was made elsewhere its snapshot brings it.
        if (created && !self->m_userModel) {
            // The new model and its own Firestore map are applied at once, without waiting for the
            // snapshot.
            self->_applyProfile(model, model.toFirestore());
            emit self->profileRead(uid);
        }
    } catch (const std::exception &e) {
        if (!self || self->m_generation != generation) co_return;
        qCWarning(lcProfile).noquote() << QStringLiteral("Error creating user profile: ") + errorText(e);
        // A failed creation marks the profile as loaded with an error, so the gate can offer retry
        // instead of waiting.
        self->m_profileLoadError = errorText(e);
        self->m_profileLoaded = true;
        emit self->profileChanged();
    }
}

void UserController::clearUserData()
{
    // Only the held profile is cleared; m_uid, m_profileLoaded and the listener stay as they are,
    // so a live watch can fill it again.
    m_userModel.reset();
    m_rawProfile.clear();
    emit userCleared();
    emit profileChanged();
    setLoading(false);
    setError(QString());
}

// ---------------------------------------------------------------- profile

QCoro::Task<void> UserController::updateField(QString field, QVariant value)
{
    // The same write with its success flag dropped; failures are already logged and set as the
    // error.
    auto write = updateFieldReporting(std::move(field), std::move(value));
    co_await write;
}

QCoro::Task<bool> UserController::updateFieldReporting(QString field, QVariant value)
{
    QPointer<UserController> self(this);
    setLoading(true);
    setError(QString());
    bool written = false;
    // With no profile held nothing is written, and the result is false.
    if (m_userModel) {
        try {
            QVariantMap fields;
            fields.insert(field, value);
            auto write = database()->doc(kUsers + m_userModel->userId).update(fields);
            co_await write;
            written = true;
        } catch (const std::exception &e) {
            const QString message = QStringLiteral("Error updating ") + field + QStringLiteral(": ") + errorText(e);
            qCWarning(lcProfile).noquote() << message;
            // The setters go through the QPointer because the controller may be destroyed during
            // the await.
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
        // The uid is copied before the await, because m_userModel may be replaced while the write
        // runs.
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
                // A failing weighing throws into the catch below, so done stays false even though
                // isOnboarded has already been written.
                auto weighing = self->m_weights->addWeightRecord(record);
                co_await weighing;
            }
            done = true;
        } catch (const std::exception &e) {
            const QString message = QStringLiteral("Error updating onboarding status: ") + errorText(e);
            qCWarning(lcProfile).noquote() << message;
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
    // Each ActivityType keeps its own last-touch time. No stored time lets the write through; one
    // younger than kActivityThrottleMs returns early.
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
        // Both stamps use the server clock and go out in the same update.
        fields.insert(stampField(kind), cloud::FieldValue::serverTimestamp());
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
    } catch (const std::exception &e) {
        if (self) self->m_lastActivityTouch.remove(int(kind)); // the next call tries again
        qCWarning(lcProfile).noquote() << QStringLiteral("touchActivity(") + kindName(kind) + QStringLiteral(") failed: ") + errorText(e);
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
    // Does nothing while signed out; failures are only logged, never reported to the caller.
    if (uid.isEmpty()) co_return;
    try {
        QVariantMap fields;
        fields.insert(QStringLiteral("coachId"), qint64(coachId));
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
    } catch (const std::exception &e) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Error setting coach: ") + errorText(e);
    }
}

int UserController::getAge() const
{
    // 0 when no profile is held.
    return m_userModel ? nutrition::profileAge(*m_userModel, Clock::today(), Clock::zone()) : 0;
}

// ---------------------------------------------------------------- recipes

bool UserController::isRecipeSaved(const QString &recipeId) const
{
    return m_userModel && m_userModel->savedRecipes.contains(recipeId);
}

QCoro::Task<bool> UserController::toggleRecipeSaved(QString recipeId)
{
    // The choice follows the held profile, which changes only when a snapshot arrives.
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
        // arrayUnion adds the id only if it is absent, so saving twice leaves one entry;
        // arrayRemove below removes every copy.
        fields.insert(QStringLiteral("saved_recipes"), cloud::FieldValue::arrayUnion(QVariantList{recipeId}));
        auto write = database()->doc(kUsers + uid).update(fields);
        co_await write;
        qCInfo(lcMeals).noquote() << QStringLiteral("Recipe ") + recipeId + QStringLiteral(" saved successfully");
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error saving recipe: ") + errorText(e);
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
        qCInfo(lcMeals).noquote() << QStringLiteral("Recipe ") + recipeId + QStringLiteral(" unsaved successfully");
        co_return true;
    } catch (const std::exception &e) {
        qCWarning(lcMeals).noquote() << QStringLiteral("Error unsaving recipe: ") + errorText(e);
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
    // Diet preference is the only input taken from the held profile; it is empty when none is
    // held.
    in.dietPreference = m_userModel ? m_userModel->dietPreferenceText() : QString();
    return nutrition::calculate(in, Clock::now());
}

QJSValue UserController::calculateNutrition(const QVariant &activityLevel, const QVariant &birthDate,
                                            const QVariant &gender, double currentWeight, double height,
                                            double targetWeight, double weeklyChange) const
{
    QJSEngine *engine = qjsEngine(this);
    // An object with no owning JS engine gets an undefined result.
    if (!engine) return {};
    // An invalid or null variant becomes absent; anything else becomes its string form.
    const auto text = [](const QVariant &v) -> std::optional<QString> {
        if (!v.isValid() || v.isNull()) return std::nullopt;
        return v.toString();
    };
    std::optional<QDateTime> birth;
    // A birth date that doesn't convert to a valid QDateTime is passed as absent.
    if (birthDate.isValid() && !birthDate.isNull() && birthDate.toDateTime().isValid()) birth = birthDate.toDateTime();
    try {
        return calculateNutrition(text(activityLevel), birth, text(gender), currentWeight, height, targetWeight,
                                  weeklyChange)
            .toJSValue(engine);
    } catch (const std::exception &e) { // missing or implausible input
        // The exception becomes a JS error in the calling script instead of leaving the engine.
        engine->throwError(QString::fromUtf8(e.what()));
        return {};
    }
}

QCoro::Task<bool> UserController::recalculateAndUpdateCalories()
{
    QPointer<UserController> self(this);
    // A copy, so the values stay fixed across the await even if a snapshot replaces m_userModel.
    const std::optional<UserModel> profile = m_userModel;
    if (profile) {
        qCInfo(lcProfile).noquote() << (QStringLiteral("Recalculating calories: currentWeight=%1, targetWeight=%2, height=%3, birthDate=%4, "
                                                      "gender=%5, activityLevel=%6, weightChangePerWeek=%7")
                                           .arg(profile->currentWeightValue())
                                           .arg(profile->targetWeightValue())
                                           .arg(profile->heightValue())
                                           .arg(profile->birthDate ? profile->birthDate->toString(Qt::ISODate) : QStringLiteral("null"),
                                                profile->gender.value_or(QStringLiteral("null")),
                                                profile->activityLevel.value_or(QStringLiteral("null")))
                                           .arg(profile->weightChangePerWeekValue()));
    }
    // profileInputs gives nothing when required profile data is missing, and then nothing is
    // written.
    const std::optional<nutrition::Inputs> inputs = profile ? nutrition::profileInputs(*profile) : std::nullopt;
    if (!inputs) {
        qCWarning(lcProfile).noquote() << QStringLiteral("Missing required user data for calorie calculation");
        tellTargetsNotUpdated();
        co_return false;
    }
    try {
        // The five fields go together or not at all.
        const QVariantMap fields = nutrition::targetFields(nutrition::calculate(*inputs, Clock::now()));
        auto write = database()->doc(kUsers + profile->userId).update(fields);
        co_await write;
    } catch (const nutrition::ImplausibleInput &e) {
        // A damaged or mistyped value: nothing absurd is stored.
        qCWarning(lcProfile).noquote() << QStringLiteral("Implausible user data for calorie calculation: ") + QString::fromUtf8(e.what());
        tellTargetsNotUpdated();
        co_return false;
    } catch (const std::exception &e) {
        const QString message = QStringLiteral("Error recalculating calories: ") + errorText(e);
        qCWarning(lcProfile).noquote() << message;
        if (self) self->setError(message);
        // Other failures set the error and are rethrown to the awaiting caller, unlike the two
        // cases above, which return false.
        throw;
    }
    co_return true;
}

QCoro::Task<bool> UserController::showRecalculateCaloriesDialog()
{
    auto answer = Navigator::instance()->openForResult(Navigator::Sheet, kRecalculateSheet);
    const QVariant result = co_await answer;
    // Only a real bool true counts; closing the sheet with any other result gives false.
    co_return result.typeId() == QMetaType::Bool && result.toBool();
}

// ---------------------------------------------------------------- views

QVariant UserController::userModelValue() const
{
    // An empty QVariant when no profile is held.
    return m_userModel ? QVariant::fromValue(*m_userModel) : QVariant();
}

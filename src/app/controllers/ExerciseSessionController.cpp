/*
 * Mirrors the signed-in user's exercise_sessions documents in memory through one snapshot
 * listener. Current-generation documents go into a map keyed by document id, and older ones into a
 * list. A generation counter discards callbacks from listeners already cancelled, and a listener
 * that reports an error is restarted after a delay. Saves, updates and deletes write straight to
 * the cloud, and the listener brings each result back into memory. A saved session's id joins uid,
 * day key and exercise id, so each user, day and exercise has at most one.
 */
#include "controllers/ExerciseSessionController.h"

#include "facility/Clock.h"
#include "facility/LogCategories.h"
#include "utils/DayKey.h"
#include "utils/ErrorText.h"

#include <QJsonDocument>
#include <QPointer>
#include <QTimer>

#include <stdexcept>

namespace {
const QString kCollection = QStringLiteral("exercise_sessions");
} // namespace

// Cancelling here stops a listener that is still live from calling into a destroyed object.
ExerciseSessionController::~ExerciseSessionController() { _cancel(); }

void ExerciseSessionController::onClose() { _cancel(); }

void ExerciseSessionController::onSignedIn(const QString &)
{
    // A repeated sign-in hook must not open a second listener.
    if (m_streamStarted) return;
    _initSessionsStream();
    m_streamStarted = true;
}

void ExerciseSessionController::onSignedOut()
{
    m_sessions.clear();
    m_sessionsV2.clear();
    _cancel();
    // Cleared so the next sign-in opens a fresh stream.
    m_streamStarted = false;
    m_loaded = false;
    emit sessionsChanged();
    emit sessionsV2Changed();
    emit loadedChanged();
}

void ExerciseSessionController::_cancel()
{
    if (m_sub) m_sub->remove();
    m_sub.reset();
    // A callback that captured an older generation returns early, even when it is delivered after
    // the listener was removed.
    ++m_generation;
}

void ExerciseSessionController::_initSessionsStream()
{
    const QString uid = this->uid();
    cloud::Database *db = cloud::Database::instance();
    // Without a user or a database no listener is opened, and the sets stay empty.
    if (uid.isEmpty() || !db) {
        qCWarning(lcFitness).noquote() << QStringLiteral("⚠️ Cannot init exercise sessions stream: user is null");
        return;
    }
    // Cancelling first keeps at most one listener, and the bumped generation is the one the new
    // callback captures.
    _cancel();
    qCInfo(lcFitness).noquote() << QStringLiteral("🎯 Initializing exercise sessions stream for user: ") + uid;
    QPointer<ExerciseSessionController> self(this);
    m_sub = db->collection(kCollection)
                .whereEqualTo(QStringLiteral("uid"), uid)
                .orderBy(QStringLiteral("created_at"))
                .addSnapshotListener([self, generation = m_generation](const cloud::QuerySnapshot &snap,
                                                                       const std::optional<cloud::Error> &error) {
                    if (!self || self->m_generation != generation) return;
                    if (error) self->_onError(*error);
                    else self->_onSnapshot(snap);
                });
}

void ExerciseSessionController::_onError(const cloud::Error &error)
{
    qCWarning(lcFitness).noquote() << QStringLiteral("❌ Error listening to exercise sessions: ") + error.toString();
    // The local cloud ends a listener that reports an error: none is held now.
    m_sub.reset();
    QPointer<ExerciseSessionController> self(this);
    // The restart is skipped if the controller is gone or a new listener was opened in the
    // meantime.
    QTimer::singleShot(m_restartDelayMs, this, [self] {
        if (!self || self->m_sub) return;
        qCInfo(lcFitness).noquote() << QStringLiteral("🔄 Reinitializing exercise sessions stream...");
        self->_initSessionsStream();
    });
}

void ExerciseSessionController::_onSnapshot(const cloud::QuerySnapshot &snap)
{
    // Each change is handled on its own; a document that throws is logged with its data and
    // skipped, while the rest still apply.
    for (const cloud::DocumentChange &change : snap.docChanges()) {
        try {
            _onChange(change);
        } catch (const std::exception &e) {
            const QString data = QString::fromUtf8(QJsonDocument::fromVariant(change.doc().data()).toJson(QJsonDocument::Compact));
            qCWarning(lcFitness).noquote() << QStringLiteral("❌ Error processing session change: ") + errorText(e) + QStringLiteral(", data: ") + data;
        }
    }
    // Set after the first snapshot, even if some of its documents failed, so views can tell an
    // empty list from one not yet loaded.
    if (!m_loaded) {
        m_loaded = true;
        emit loadedChanged();
    }
}

void ExerciseSessionController::_onChange(const cloud::DocumentChange &change)
{
    const QString id = change.doc().id();
    const QVariantMap data = change.doc().data();
    if (ExerciseSessionV2::isCurrentGeneration(data)) {
        // Added and Modified both replace the map entry, so a repeated delivery is harmless.
        if (change.type() == cloud::DocumentChange::Removed) m_sessionsV2.remove(id);
        else m_sessionsV2.insert(id, ExerciseSessionV2::fromFirestore(id, data));
        emit sessionsV2Changed();
        return;
    }
    const ExerciseSession session = ExerciseSession::fromFirestore(id, data);
    // The held entry is found before the switch because Modified and Added both depend on it.
    const auto held = std::find_if(m_sessions.begin(), m_sessions.end(), [&](const ExerciseSession &s) { return s.id == id; });
    switch (change.type()) {
    case cloud::DocumentChange::Removed:
        // Every held entry with this id is removed, duplicates included.
        m_sessions.removeIf([&](const ExerciseSession &s) { return s.id == id; });
        qCInfo(lcFitness).noquote() << QStringLiteral("🗑️ Session REMOVED: ") + id;
        break;
    case cloud::DocumentChange::Modified:
        if (held != m_sessions.end()) {
            *held = session;
            qCInfo(lcFitness).noquote() << QStringLiteral("🔄 Session UPDATED: ") + id + QStringLiteral(" (") + session.exerciseSlug + QStringLiteral(")");
        } else {
            // A change for an id not held is kept, not dropped.
            m_sessions.append(session);
            qCWarning(lcFitness).noquote() << QStringLiteral("⚠️ Session ADDED (was missing): ") + id;
        }
        break;
    case cloud::DocumentChange::Added:
        // A repeated Added for an id already held changes nothing and emits nothing.
        if (held != m_sessions.end()) return;
        m_sessions.append(session);
        qCInfo(lcFitness).noquote() << QStringLiteral("✅ Session ADDED: ") + id + QStringLiteral(" (") + session.exerciseSlug + QStringLiteral(")");
        break;
    }
    emit sessionsChanged();
}

std::optional<ExerciseSessionV2> ExerciseSessionController::v2SessionFor(const QString &dayKey, const QString &exerciseId) const
{
    const QString uid = this->uid();
    if (uid.isEmpty()) return std::nullopt;
    // The key is built the same way as saveV2Session builds the id: uid "u1" and exercise "squat"
    // give "u1_<dayKey>_squat".
    const auto it = m_sessionsV2.constFind(uid + QLatin1Char('_') + dayKey + QLatin1Char('_') + exerciseId);
    if (it == m_sessionsV2.cend()) return std::nullopt;
    return *it;
}

// Day keys are compared as text, so this relies on dayKey() producing keys whose text order is
// date order.
bool ExerciseSessionController::isFutureDay(const QString &dayKey) { return dayKey > ::dayKey(Clock::today()); }

QCoro::Task<void> ExerciseSessionController::saveV2Session(QString dayKey, std::optional<QString> difficulty,
                                                           QString exerciseId, std::optional<QString> notes,
                                                           std::optional<QString> planId, QList<SetEntryV2> sets)
{
    const QString uid = this->uid();
    cloud::Database *db = cloud::Database::instance();
    // These throws reach whoever awaits the task; nothing has been written yet.
    if (uid.isEmpty() || !db) throw std::runtime_error("User not authenticated");
    // A session is the record of a workout done: a day still to come has none.
    if (isFutureDay(dayKey)) throw std::runtime_error("A future day cannot be logged");
    // Saving the same exercise on the same day again writes to the same document.
    const QString id = uid + QLatin1Char('_') + dayKey + QLatin1Char('_') + exerciseId;
    const qint64 now = Clock::nowMs();
    const auto held = m_sessionsV2.constFind(id);
    // A re-save keeps the first creation time; only the first save of that id uses now.
    const qint64 createdAt = held != m_sessionsV2.cend() && held->createdAt ? *held->createdAt : now;

    QVariantList setMaps;
    for (const SetEntryV2 &s : sets) setMaps.append(s.toMap());
    QVariantMap doc{
        {QStringLiteral("schema_version"), qint64(2)},
        {QStringLiteral("uid"), uid},
        {QStringLiteral("plan_id"), planId ? QVariant(*planId) : QVariant::fromValue(nullptr)},
        {QStringLiteral("date"), dayKey},
        {QStringLiteral("exercise_id"), exerciseId},
        {QStringLiteral("sets"), setMaps},
        {QStringLiteral("is_completed"), true},
        {QStringLiteral("created_at"), createdAt},
        {QStringLiteral("completed_at"), now},
    };
    // Empty notes or difficulty are left out of the document instead of being written as empty
    // text.
    if (notes && !notes->isEmpty()) doc.insert(QStringLiteral("notes"), *notes);
    if (difficulty && !difficulty->isEmpty()) doc.insert(QStringLiteral("difficulty"), *difficulty);

    QPointer<ExerciseSessionController> self(this);
    auto write = db->collection(kCollection).doc(id).set(doc, cloud::SetOptions::merge());
    co_await write;
    // Emitted only after the write completed and while the controller still exists; a failed write
    // throws before this.
    if (self) emit self->activityLogged(ActivityType::workout);
}

QCoro::Task<void> ExerciseSessionController::updateExerciseSession(QString sessionId, QList<WorkoutSet> sets)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) throw std::runtime_error("The database is not available");
    // A dated session shown in the older shape keeps the dated set form. Each
    // set keeps its other stored fields (rest, notes, warm-up, ...) by
    // position unless the caller gives them; reps and weight are replaced.
    const auto held = m_sessionsV2.constFind(sessionId);
    // A session found in the map is written in the dated set form; any other id falls back to the
    // older set list.
    const bool dated = held != m_sessionsV2.cend();
    QList<WorkoutSet> older;
    if (!dated) {
        for (const ExerciseSession &s : std::as_const(m_sessions))
            if (s.id == sessionId) older = s.sets;
    }
    QVariantList setMaps;
    for (qsizetype i = 0; i < sets.size(); ++i) {
        const WorkoutSet &s = sets.at(i);
        if (!dated) {
            // With 3 stored sets and 4 given, sets 1 to 3 keep their stored fields and set 4 is
            // taken whole from the caller.
            WorkoutSet w = i < older.size() ? older.at(i) : s;
            w.reps = s.reps;
            w.weight = s.weight;
            if (s.restTime) w.restTime = s.restTime;
            if (s.notes && !s.notes->isEmpty()) w.notes = s.notes;
            setMaps.append(w.toMap());
            continue;
        }
        SetEntryV2 v2 = i < held->sets.size() ? held->sets.at(i) : SetEntryV2();
        if (s.restTime) v2.restSeconds = s.restTime;
        if (s.notes && !s.notes->isEmpty()) v2.notes = s.notes;
        v2.reps = s.reps;
        // A weight of 0 or less is stored as no weight at all.
        v2.weightKg = s.weight > 0 ? std::optional<double>(s.weight) : std::nullopt;
        setMaps.append(v2.toMap());
    }
    QVariantMap fields{{QStringLiteral("sets"), setMaps}};
    // An empty list clears the sets without marking the session completed.
    if (!sets.isEmpty()) {
        fields.insert(QStringLiteral("is_completed"), true);
        fields.insert(QStringLiteral("completed_at"), Clock::nowMs());
    }
    auto update = db->collection(kCollection).doc(sessionId).update(fields);
    co_await update;
}

QCoro::Task<void> ExerciseSessionController::deleteExerciseSession(QString sessionId)
{
    cloud::Database *db = cloud::Database::instance();
    if (!db) throw std::runtime_error("The database is not available");
    auto removal = db->collection(kCollection).doc(sessionId).remove();
    // Nothing is removed in memory here; the listener's Removed change takes the session out.
    co_await removal;
}

#pragma once

#include "cloud/Database.h"
#include "controllers/SignInAwareController.h"
#include "models/ExerciseSessionModels.h"
#include "models/UserModel.h"

#include <QCoroTask>
#include <QList>
#include <QMap>

#include <optional>

// Every exercise the signed-in user logged (`exercise_sessions`), followed
// live: dated sessions by document id, older ones in arrival order; and the
// writes of sessions. Writes fail to the caller; the live query brings
// their result.
class ExerciseSessionController : public SignInAwareController {
    Q_OBJECT
public:
    static constexpr int kRestartDelayMs = 5000;

    explicit ExerciseSessionController(QObject *parent = nullptr) : SignInAwareController(parent) {}
    ~ExerciseSessionController() override;
    void onClose() override;

    const QList<ExerciseSession> &sessions() const { return m_sessions; }
    const QMap<QString, ExerciseSessionV2> &sessionsV2() const { return m_sessionsV2; }
    bool streamStarted() const { return m_streamStarted; }
    // The live query is held now.
    bool hasSubscription() const { return m_sub.has_value(); }
    // Waiting before a query that failed is started again.
    void setRestartDelay(int ms) { m_restartDelayMs = ms; }
    // The first snapshot of the current query has arrived.
    bool isLoaded() const { return m_loaded; }

    // A day key after today's: nothing can be logged on it yet.
    static bool isFutureDay(const QString &dayKey);
    // "<uid>_<day key>_<exercise id>"; nothing while signed out.
    std::optional<ExerciseSessionV2> v2SessionFor(const QString &dayKey, const QString &exerciseId) const;
    // Merge-writes the dated session (first created_at kept) and stamps the
    // workout activity. Notes and difficulty are written only when given, so
    // an empty one leaves the stored value as it was. Fails with "User not
    // authenticated" while signed out, and for a day after today.
    QCoro::Task<void> saveV2Session(QString dayKey, std::optional<QString> difficulty, QString exerciseId,
                                    std::optional<QString> notes, std::optional<QString> planId,
                                    QList<SetEntryV2> sets);
    // Updates (never creates) the sets of a session; fails when it is missing.
    QCoro::Task<void> updateExerciseSession(QString sessionId, QList<WorkoutSet> sets);
    QCoro::Task<void> deleteExerciseSession(QString sessionId);

signals:
    void sessionsChanged();
    void sessionsV2Changed();
    void loadedChanged();
    // A session was saved for the signed-in user.
    void activityLogged(ActivityType kind);

protected:
    void onSignedIn(const QString &uid) override;
    void onSignedOut() override;

private:
    void _initSessionsStream();
    void _onSnapshot(const cloud::QuerySnapshot &snap);
    void _onChange(const cloud::DocumentChange &change);
    void _onError(const cloud::Error &error);
    void _cancel();

    QList<ExerciseSession> m_sessions;
    QMap<QString, ExerciseSessionV2> m_sessionsV2;
    bool m_streamStarted = false;
    bool m_loaded = false;
    int m_restartDelayMs = kRestartDelayMs;
    std::optional<cloud::ListenerRegistration> m_sub;
    quint64 m_generation = 0; // snapshots of a cancelled query are dropped
};

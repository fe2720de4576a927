#pragma once

#include "controllers/ExerciseSessionController.h"
#include "controllers/LanguageController.h"
#include "controllers/NavigationController.h"
#include "controllers/SettingsController.h"
#include "controllers/UserController.h"
#include "controllers/WorkoutPlansController.h"
#include "models/ExerciseModel.h"
#include "models/ExerciseSessionModels.h"
#include "models/WorkoutPlanModels.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QHash>
#include <algorithm>
#include <functional>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QSet>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class PlanDayEditorState;

// The plans tab's workout half: the active plan's header and one card per
// plan day (keyed by its document id), or the migration offer for an older
// plan, or the no-plan card; and the day-level changes the cards start.
// A card's own state (expanded, edit mode) is kept here by its day's id: the
// list makes cards only while they are in view.
class PlanWorkoutSectionState : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_MOC_INCLUDE("screens/suggestions/PlanDayEditorState.h")
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans READ plans WRITE setPlans REQUIRED)
    Q_PROPERTY(ExerciseSessionController *sessions READ sessions WRITE setSessions REQUIRED)
    Q_PROPERTY(UserController *user READ user WRITE setUser REQUIRED)
    Q_PROPERTY(NavigationController *navigation MEMBER m_navigation REQUIRED)
    Q_PROPERTY(LanguageController *language READ language WRITE setLanguage REQUIRED)
    Q_PROPERTY(SettingsController *settings READ settings WRITE setSettings REQUIRED)
    // "plan", "migration" or "noPlan".
    Q_PROPERTY(QString layout READ layout NOTIFY changed)
    // A partly written migration still leaves the offer above the days.
    Q_PROPERTY(bool offerMigration READ offerMigration NOTIFY changed)
    Q_PROPERTY(bool hasHeader READ hasHeader NOTIFY changed)
    Q_PROPERTY(QVariantMap header READ header NOTIFY changed)
    Q_PROPERTY(KeyedMapModel *days READ days CONSTANT)
    Q_PROPERTY(bool migrating READ migrating NOTIFY migratingChanged)
public:
    enum class Status { Rest, Done, InProgress, Missed, Planned };
    // What a card shows of a day, given its logged sessions.
    struct DayView {
        bool workout = false;
        int total = 0, done = 0;
        bool anyLogged = false, allDone = false, past = false, late = false;
        Status status = Status::Rest;
    };
    static DayView viewOf(const PlanDay &day, const QString &todayKey,
                          const std::function<std::optional<ExerciseSessionV2>(const QString &)> &sessionFor);
    static QString statusName(Status status);
    // The text after the last "_" of a plan-day id.
    static QString dayKeyOf(const QString &planDayId) { return planDayId.section(QLatin1Char('_'), -1); }
    static QString weeksLabel(int n, bool arabic);
    static QString daysPerWeekLabel(int n, bool arabic);
    // "full_body" -> "Full Body".
    static QString cap(const QString &text);
    // The working copy after removals, moves and an undo.
    static int undoPosition(int former, int length) { return std::max(0, std::min(former, length)); }

    explicit PlanWorkoutSectionState(QObject *parent = nullptr);

    // Made in QML, the section reads its controllers once they are all set:
    // a day read without its sessions would be marked late.
    void classBegin() override { m_loading = true; }
    void componentComplete() override;

    void setPlans(WorkoutPlansController *plans);
    void setSessions(ExerciseSessionController *sessions);
    UserController *user() const { return m_user; }
    void setUser(UserController *user);
    LanguageController *language() const { return m_language; }
    void setLanguage(LanguageController *language);
    SettingsController *settings() const { return m_settings; }
    void setSettings(SettingsController *settings);

    QString layout() const { return m_layout; }
    bool offerMigration() const { return m_offerMigration; }
    bool hasHeader() const { return !m_header.isEmpty(); }
    QVariantMap header() const { return m_header; }
    KeyedMapModel *days() const { return m_days; }
    bool migrating() const;

    Q_INVOKABLE void startWithAI();
    Q_INVOKABLE void startCreateOwn();
    Q_INVOKABLE void openPlanChooser();
    Q_INVOKABLE void confirmMigration();
    Q_INVOKABLE void runMigration();
    Q_INVOKABLE void openExercise(const QString &dayKey, const QString &exerciseId);
    Q_INVOKABLE void swapDay(const QString &dayKey);
    Q_INVOKABLE void trainThisDay(const QString &dayKey);
    // The user's choice for a day card's body; until then it follows the
    // day (an unfinished workout day open, a finished one closed).
    Q_INVOKABLE void setExpanded(const QString &dayId, bool expanded);
    // The edit mode of the day `dayId`, made on first ask, kept while the day is listed.
    Q_INVOKABLE PlanDayEditorState *editorFor(const QString &dayId);
    // The row map of a plan exercise (name, summary, picture, ...).
    QVariantMap rowOf(const PlanExercise &exercise) const;
    std::optional<ExerciseModel> catalogueExercise(const QString &id) const;
    // The English catalogue name; the id itself without an exercise.
    QString nameEnFor(const QString &id) const;
    // False at once without later same-weekday days, else the user's answer.
    QCoro::Task<bool> askApplyToFuture(QString dayKey);
    static void showSaveFailed();
    void setBusy(const QString &dayKey, bool busy);
    bool isBusy(const QString &dayKey) const { return m_busy.contains(dayKey); }
    WorkoutPlansController *plans() const;
    ExerciseSessionController *sessions() const;

signals:
    void changed();
    void migratingChanged();

private:
    void scheduleRebuild();
    void rebuild();
    QCoro::Task<void> _swapDay(QString dayKey);
    QCoro::Task<void> _trainThisDay(QString dayKey);
    QCoro::Task<void> _runMigration();

    QPointer<WorkoutPlansController> m_plans;
    QPointer<ExerciseSessionController> m_sessions;
    QPointer<UserController> m_user;
    QPointer<NavigationController> m_navigation;
    QPointer<LanguageController> m_language;
    QPointer<SettingsController> m_settings;
    bool m_loading = false;
    QString m_layout = QStringLiteral("noPlan");
    bool m_offerMigration = false;
    QVariantMap m_header;
    KeyedMapModel *m_days;
    bool m_rebuildQueued = false;
    QSet<QString> m_lateRequested;
    QSet<QString> m_busy; // day keys with a write of their card under way
    QHash<QString, bool> m_chosenExpanded;             // by day id
    QHash<QString, PlanDayEditorState *> m_editors;    // by day id
};

#pragma once

#include "models/ExerciseSessionModels.h"
#include "models/WorkoutPlanModels.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPair>
#include <QVariantMap>

#include <functional>
#include <optional>

class ExerciseSessionController;
class WorkoutPlansController;

// Documents by id in the order first written; a later write of an id
// replaces the earlier document in its place.
struct OrderedDocs {
    QStringList ids;
    QHash<QString, QVariantMap> docs;

    void put(const QString &id, const QVariantMap &doc)
    {
        if (!docs.contains(id)) ids.append(id);
        docs.insert(id, doc);
    }
    bool contains(const QString &id) const { return docs.contains(id); }
    qsizetype size() const { return ids.size(); }
};

// What a migration writes, worked out without writing.
struct LegacyMigrationPlan {
    QString planId;
    OrderedDocs planDayDocs;
    OrderedDocs sessionDocs;
    QVariantMap planDoc;
    int daysScheduled = 0;
    int sessionsMirrored = 0;
};

// Carries an older week-template plan and its logged sessions over to
// dated plan days and dated sessions. Stateless but for the flag of a run
// in flight, which outlives the screens that start it.
class LegacyPlanMigrator : public QObject {
    Q_OBJECT
public:
    static LegacyPlanMigrator *instance();

    static std::optional<WorkoutPlanModel> legacyActivePlan(const WorkoutPlansController &plans);
    // A session less than 10 whole days old (or in the future).
    static bool isEligible(const QList<ExerciseSession> &sessions, const QDateTime &now);
    // Dates are local calendar days of `now`'s zone.
    static LegacyMigrationPlan plan(const WorkoutPlanModel &plan, const std::function<QString(QString)> &idFor,
                                    const QDateTime &now, const QList<ExerciseSession> &sessions);
    // Writes the dry run in runs of 450; the profile's currentPlanId last.
    static QCoro::Task<LegacyMigrationPlan> migrate(WorkoutPlansController *plans, ExerciseSessionController *sessions);
    // (reps text, sets)
    static QPair<QString, int> parsePrescription(const std::optional<QString> &text);
    static QString translateDayTitle(const QString &title);

    bool isMigrating() const { return m_migrating; }

signals:
    void migratingChanged();

private:
    explicit LegacyPlanMigrator(QObject *parent = nullptr) : QObject(parent) {}
    void setMigrating(bool on);
    bool m_migrating = false;
};

#pragma once

#include "models/WorkoutPlanModels.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The targets of one plan exercise: sets, reps text and target weight. It
// writes nothing; Done hands the edited plan exercise to the opener.
class TargetEditorSheetState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariant planExercise READ planExerciseValue WRITE setPlanExercise NOTIFY changed)
    Q_PROPERTY(int routeId MEMBER m_routeId)
    Q_PROPERTY(int sets READ sets NOTIFY changed)
    Q_PROPERTY(QString repsText READ repsText WRITE setRepsText NOTIFY changed)
    Q_PROPERTY(bool noWeight READ noWeight NOTIFY changed)
    Q_PROPERTY(QString weightText READ weightText NOTIFY changed)
    Q_PROPERTY(bool canDecreaseSets READ canDecreaseSets NOTIFY changed)
    Q_PROPERTY(bool canIncreaseSets READ canIncreaseSets NOTIFY changed)
    Q_PROPERTY(bool canDecreaseWeight READ canDecreaseWeight NOTIFY changed)
    Q_PROPERTY(bool canIncreaseWeight READ canIncreaseWeight NOTIFY changed)
public:
    static constexpr const char *source = "qrc:/Nalvo/screens/gym/TargetEditorSheet.qml";

    // Opens the sheet; the edited plan exercise, or nothing when it was
    // dismissed without Done.
    static QCoro::Task<std::optional<PlanExercise>> show(PlanExercise planExercise);

    explicit TargetEditorSheetState(QObject *parent = nullptr) : QObject(parent) {}

    QVariant planExerciseValue() const { return QVariant::fromValue(m_planExercise); }
    void setPlanExercise(const QVariant &value);
    void setPlanExercise(const PlanExercise &planExercise);

    int sets() const { return m_sets; }
    QString repsText() const { return m_repsText; }
    void setRepsText(const QString &text);
    bool noWeight() const { return m_noWeight; }
    double weight() const { return m_weight; }
    QString weightText() const;
    // Thresholds, not clamps: 1..10 sets; the weight moves while above 2.5 or below 500.
    bool canDecreaseSets() const { return m_sets >= 2; }
    bool canIncreaseSets() const { return m_sets < 10; }
    bool canDecreaseWeight() const { return m_weight > 2.5; }
    bool canIncreaseWeight() const { return m_weight < 500; }

    Q_INVOKABLE void stepSets(int direction);
    Q_INVOKABLE void stepWeight(int direction);
    Q_INVOKABLE void toggleNoWeight();
    PlanExercise result() const;
    // Closes the sheet with the result.
    Q_INVOKABLE void done();

signals:
    void changed();

private:
    PlanExercise m_planExercise;
    int m_routeId = 0;
    int m_sets = 3;
    QString m_repsText;
    bool m_noWeight = true;
    double m_weight = 20;
};

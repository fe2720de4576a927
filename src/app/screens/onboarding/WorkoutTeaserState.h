#pragma once

#include "controllers/SettingsController.h"
#include "controllers/WorkoutPlansController.h"
#include "screens/onboarding/OnbPageState.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The first training day, picked from the exercise catalogue; shown no
// earlier than 2.6 s after the page opened.
class WorkoutTeaserState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkoutPlansController *plans MEMBER m_plans REQUIRED)
    Q_PROPERTY(SettingsController *settings MEMBER m_settings REQUIRED)
    // The answers of the preferences page, set by the page after this is made.
    Q_PROPERTY(QString place MEMBER m_place NOTIFY answersChanged)
    Q_PROPERTY(QString split MEMBER m_split NOTIFY answersChanged)
    Q_PROPERTY(QString level MEMBER m_level NOTIFY answersChanged)
    Q_PROPERTY(bool bodyweightOnly MEMBER m_bodyweightOnly NOTIFY answersChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    // Rows keyed by exercise id: {name, muscle, image}.
    Q_PROPERTY(KeyedMapModel *exercises READ exercises CONSTANT)
    Q_PROPERTY(QString setsReps READ setsReps NOTIFY answersChanged)
    Q_PROPERTY(QString focusLabel READ focusLabel NOTIFY answersChanged)
public:
    static constexpr int kMinimumMs = 2600;
    static constexpr int kFetched = 120;
    using OnbPageState::OnbPageState;

    bool loading() const { return m_loading; }
    KeyedMapModel *exercises() const { return m_exercises; }
    QString setsReps() const;
    QString focusLabel() const;
    Q_INVOKABLE void load() { build(); }
    QCoro::Task<void> build();
    // The page's button: the shown day becomes the user's plan (started
    // without waiting), then the recipe showcase opens.
    Q_INVOKABLE void accept();
    // Writes the plan of the shown day; completes with its id, or empty
    // when nothing was shown or the write failed (printed).
    QCoro::Task<QString> keepShownDay();

signals:
    void loaded();
    void answersChanged();

private:
    QPointer<WorkoutPlansController> m_plans;
    SettingsController *m_settings = nullptr; // the exercise names' language
    QString m_place, m_split, m_level;
    bool m_bodyweightOnly = false;
    bool m_loading = true;
    KeyedMapModel *m_exercises = new KeyedMapModel(this);
    QStringList m_exerciseIds; // of the shown rows, in their order
};

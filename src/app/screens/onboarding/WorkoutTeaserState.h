#pragma once

#include "screens/onboarding/OnbPageState.h"

#include <QCoroTask>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The first training day, picked from the exercise catalogue; shown no
// earlier than 2.6 s after the page opened.
class WorkoutTeaserState : public OnbPageState {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString place MEMBER m_place)
    Q_PROPERTY(QString split MEMBER m_split)
    Q_PROPERTY(QString level MEMBER m_level)
    Q_PROPERTY(bool bodyweightOnly MEMBER m_bodyweightOnly)
    Q_PROPERTY(bool loading READ loading NOTIFY loaded)
    // {name, muscle, image}
    Q_PROPERTY(QVariantList exercises READ exercises NOTIFY loaded)
    Q_PROPERTY(QString setsReps READ setsReps CONSTANT)
    Q_PROPERTY(QString focusLabel READ focusLabel CONSTANT)
public:
    static constexpr int kMinimumMs = 2600;
    static constexpr int kFetched = 120;
    using OnbPageState::OnbPageState;
    bool loading() const { return m_loading; }
    QVariantList exercises() const { return m_exercises; }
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

private:
    QString m_place, m_split, m_level;
    bool m_bodyweightOnly = false;
    bool m_loading = true;
    QVariantList m_exercises;
    QStringList m_exerciseIds; // of the shown rows, in their order
};

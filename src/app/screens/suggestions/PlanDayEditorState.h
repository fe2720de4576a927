#pragma once

#include "models/WorkoutPlanModels.h"
#include "screens/suggestions/PlanWorkoutSectionState.h"
#include "utils/KeyedMapModel.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The edit mode of one plan day card: a working copy of the day's
// exercises (reorder, add, remove with undo, replace, targets), saved for
// this day or every later same weekday, or the day made a rest day.
class PlanDayEditorState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PlanWorkoutSectionState *section READ workoutSection WRITE setSection NOTIFY sectionChanged)
    Q_PROPERTY(QString dayKey MEMBER m_dayKey NOTIFY sectionChanged)
    Q_PROPERTY(bool editing READ editing NOTIFY editingChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // The working copy's rows, keyed by exercise id and its occurrence among
    // alike rows (a day may hold one exercise twice).
    Q_PROPERTY(KeyedMapModel *rows READ rows CONSTANT)
public:
    explicit PlanDayEditorState(QObject *parent = nullptr) : QObject(parent), m_rows(new KeyedMapModel(this)) {}

    PlanWorkoutSectionState *workoutSection() const { return m_section; }
    void setSection(PlanWorkoutSectionState *section)
    {
        if (m_section == section) return;
        m_section = section;
        emit sectionChanged();
        syncRows();
    }
    bool editing() const { return m_editing; }
    bool busy() const { return m_busy; }
    KeyedMapModel *rows() const { return m_rows; }
    const QList<PlanExercise> &editList() const { return m_editList; }
    void setEditList(QList<PlanExercise> list);

    // Stored ids before and ids after: (removed, added), each in its list's order.
    static QPair<QStringList, QStringList> changes(const QStringList &before, const QStringList &after);

    Q_INVOKABLE void enterEdit();
    Q_INVOKABLE void cancelEdit();
    // A dropped row: the list's old and new positions.
    Q_INVOKABLE void moveRow(int from, int to);
    Q_INVOKABLE void remove(int position);
    Q_INVOKABLE void add();
    Q_INVOKABLE void swap(int position);
    Q_INVOKABLE void editTargets(int position);
    Q_INVOKABLE void save();
    Q_INVOKABLE void makeRestDay();

signals:
    void sectionChanged();
    void editingChanged();
    void busyChanged();

private:
    void syncRows();
    QList<PlanExercise> storedExercises() const;
    // The row the picker or the sheet was opened for is still in its place.
    bool rowStillAt(int position, const PlanExercise &row) const;
    void setBusy(bool busy);
    void setEditing(bool editing);
    QCoro::Task<void> _add();
    QCoro::Task<void> _swap(int position);
    QCoro::Task<void> _editTargets(int position);
    QCoro::Task<void> _save();
    QCoro::Task<void> _makeRestDay();

    QPointer<PlanWorkoutSectionState> m_section;
    QString m_dayKey;
    bool m_editing = false;
    bool m_busy = false;
    QList<PlanExercise> m_editList;
    KeyedMapModel *m_rows;
};

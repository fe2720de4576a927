import QtQuick
import Nalvo

// Screenshot route: the log screen of a plan exercise whose reps hold no
// number, saved at once, so the warning toast shows.
ExerciseLogScreen {
    id: screen
    planId: "p1"
    date: "2026-03-04"
    planExercise: ({ order: 0, exercise_id: "dumbbell-curl", target_sets: 2, target_reps: "AMRAP", rest_seconds: 60 })
    exercise: "dumbbell-curl"
    Connections {
        target: screen.logState
        function onReadyChanged() { if (screen.logState.ready) Qt.callLater(screen.logState.save) } // qmllint disable type
    }
}

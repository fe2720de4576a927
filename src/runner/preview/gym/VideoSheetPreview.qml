import QtQuick
import QtMultimedia
import Nalvo

// Screenshot route: the log screen with the exercise's clip open in its sheet.
ExerciseLogScreen {
    id: screen
    planId: "p1"
    date: "2026-03-04"
    planExercise: ({ order: 0, exercise_id: "back-squat", target_sets: 4, target_reps: "5", target_weight_kg: 60.0, rest_seconds: 120 })
    exercise: "back-squat"
    MediaPlayer {
        id: player
        source: "qrc:/exercise-media/back-squat-clip.avi"
        Component.onCompleted: Qt.callLater(function () { // qmllint disable type
            Nav.showSheet("qrc:/Nalvo/screens/fitness/ExerciseVideoSheet.qml", { player: player })
            player.play()
        })
    }
}

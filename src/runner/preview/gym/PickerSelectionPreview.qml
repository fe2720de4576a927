import QtQuick
import Nalvo

// Screenshot route: the picker adding to a day, one exercise already in it
// and two picked, so the selection bar shows.
ExercisePickerScreen {
    id: screen
    titleKey: "gym.add_exercise"
    multiSelect: true
    alreadyAddedIds: ["dumbbell-bench-press"]
    relatedMuscles: ["chest", "triceps"]
    relatedLabel: Tr.lang === "ar" ? "دفع الجزء العلوي" : "Upper body push"
    property bool picked: false
    Connections {
        target: screen.pickerState
        function onChanged() {
            if (screen.picked || screen.pickerState.resultCount < 3) return
            screen.picked = true
            screen.pickerState.toggle("barbell-bench-press")
            screen.pickerState.toggle("push-up")
        }
    }
}

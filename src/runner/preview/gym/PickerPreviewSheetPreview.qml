import QtQuick
import Nalvo

// Screenshot route: the single-choice picker with one exercise's preview open.
ExercisePickerScreen {
    id: screen
    titleKey: "gym.add_exercise"
    property bool opened: false
    Connections {
        target: screen.pickerState
        function onChanged() {
            if (screen.opened || screen.pickerState.resultCount < 1) return
            screen.opened = true
            Qt.callLater(screen.pickerState.openPreview, "barbell-bench-press") // qmllint disable type
        }
    }
}

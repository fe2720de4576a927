import QtQuick
import Nalvo
// Screenshot route "add-workout-type": the manual activity page with its
// first type chosen, so the intensity chips show.
AddWorkoutScreen {
    Component.onCompleted: addState.selectType(0)
}

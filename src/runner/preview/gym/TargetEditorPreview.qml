import QtQuick
import Nalvo

// Screenshot route: the target editor of the given plan exercise, then closes itself.
Item {
    property int routeId
    property var planExercise
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        Kit.showNalvoSheet("qrc:/Nalvo/screens/gym/TargetEditorSheet.qml", { planExercise: planExercise })
        Nav.close(routeId)
    }
}

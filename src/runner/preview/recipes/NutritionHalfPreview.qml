import QtQuick
import Nalvo

// Screenshot routes "recipes-nutrition" and "recipes-nutrition-end": the
// plans tab on its nutrition half, at the top or scrolled to the end.
MealSuggestionScreen {
    id: screen
    property int routeId
    property bool toEnd: false
    Component.onCompleted: screen.screenState.selectedHalf = 1
    Timer {
        interval: 600
        running: screen.toEnd
        onTriggered: screen.flickable.contentY = screen.flickable.originY + Math.max(0, screen.flickable.contentHeight - screen.flickable.height)
    }
}

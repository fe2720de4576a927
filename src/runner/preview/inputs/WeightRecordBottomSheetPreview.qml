import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route: runs the weight road (the profile needs a current weight) over the home page, then closes itself.
Item {
    property int routeId
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        MealInputHandler.showWeightInputDialog()
        Nav.close(routeId)
    }
}

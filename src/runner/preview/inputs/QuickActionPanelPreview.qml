import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route: opens the quick action panel over the home page, then closes itself.
Item {
    property int routeId
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        MealInputHandler.showQuickActionPanel()
        Nav.close(routeId)
    }
}

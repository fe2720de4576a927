import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route: opens the description sheet for lunch over the home page, then closes itself.
Item {
    property int routeId
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        MealInputHandler.showFoodDescriptionSheet("lunch")
        Nav.close(routeId)
    }
}

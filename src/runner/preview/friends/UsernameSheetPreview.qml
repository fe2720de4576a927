import QtQuick
import Nalvo

// Screenshot route: the settings page with the username sheet open, a name
// typed when `typed` is set; then closes itself.
Item {
    id: launcher
    property int routeId
    property string typed: ""
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        Nav.push("settings")
        Nav.showSheet("username-sheet", launcher.typed !== "" ? { previewText: launcher.typed } : {})
        Nav.close(routeId)
    }
}

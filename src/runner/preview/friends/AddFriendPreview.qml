import QtQuick
import Nalvo

// Screenshot route: the settings page with the add-friend sheet open.
Item {
    property int routeId
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        Nav.push("qrc:/NalvoPreview/friends/FriendsGroupPreview.qml")
        Nav.showSheet("qrc:/Nalvo/screens/settings/AddFriendSheet.qml")
        Nav.close(routeId)
    }
}

import QtQuick
import Nalvo

// Screenshot route: the friendships sheet on tab `tab` over the settings'
// friends group; with `processFirst` the first incoming request is being
// accepted once the requests are in. Then closes itself.
Item {
    id: launcher
    property int routeId
    property int tab: 0
    property bool processFirst: false
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    FriendsGroupState {
        id: group
        user: UserController
        friendships: FriendsController
    }
    Timer {
        id: waitForRequests
        interval: 100
        repeat: true
        onTriggered: {
            if (group.incoming.count === 0) return
            stop()
            // A request row's key (Qt.UserRole + 1) is the request's id.
            group.accept(group.incoming.data(group.incoming.index(0, 0), Qt.UserRole + 1)) // qmllint disable type
            Nav.close(launcher.routeId)
        }
    }
    function open() {
        Nav.push("qrc:/NalvoPreview/friends/FriendsGroupPreview.qml")
        Nav.showSheet("qrc:/Nalvo/screens/settings/FriendshipsSheet.qml", { tab: launcher.tab })
        if (launcher.processFirst) waitForRequests.start()
        else Nav.close(routeId)
    }
}

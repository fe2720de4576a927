import QtQuick
import Nalvo

// One route of the navigator: a full page, a bottom sheet or a dialog.
Item {
    id: host
    required property int routeId
    required property int kind
    required property url source
    required property var props
    required property bool dismissible

    readonly property bool isPage: kind === Nav.Page
    readonly property bool isSheet: kind === Nav.Sheet

    Rectangle {
        id: barrier
        objectName: "barrier"
        anchors.fill: parent
        visible: !host.isPage
        color: loader.item && loader.item.barrierColor !== undefined ? loader.item.barrierColor : "#8A000000" // qmllint disable type
        opacity: 0
        Component.onCompleted: opacity = 1
        Behavior on opacity { NumberAnimation { duration: 200 } }
        MouseArea {
            anchors.fill: parent
            onClicked: if (host.dismissible) Nav.close(host.routeId)
            // A wheel the sheet does not use stops here, not on the screen beneath.
            onWheel: wheel => wheel.accepted = true
        }
    }

    Rectangle {
        anchors.fill: parent
        visible: host.isPage
        color: ThemeController.theme.pageBackground
        // Pages swallow the touches and the wheel turns meant for what lies below.
        MouseArea {
            anchors.fill: parent
            onWheel: wheel => wheel.accepted = true
        }
    }

    Loader {
        id: loader
        anchors.fill: host.isPage ? parent : undefined
        anchors.centerIn: host.kind === Nav.Dialog ? parent : undefined
        anchors.bottom: host.isSheet ? parent.bottom : undefined
        width: host.isPage || host.isSheet ? parent.width : implicitWidth
        Component.onCompleted: setSource(host.source, host.props)
        onLoaded: if (item.hasOwnProperty("routeId")) item.routeId = host.routeId
    }

    Keys.onBackPressed: Nav.back(host.routeId)
}

import QtQuick
import QtQuick.Window
import Nalvo

// A product image over the whole screen: pinch to zoom between 0.5
// and 4 times, drag to pan, a tap on the backdrop or the cross closes it.
Item {
    id: viewer
    property int routeId
    property string imageUrl
    readonly property color barrierColor: "transparent"
    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Window.height > 0 ? Window.height : 844

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.87)
        MouseArea { anchors.fill: parent; onClicked: Nav.close(viewer.routeId) }
    }

    Image {
        id: picture
        anchors.centerIn: parent
        width: parent.width
        height: parent.height
        fillMode: Image.PreserveAspectFit
        source: viewer.imageUrl
        PinchHandler { minimumScale: 0.5; maximumScale: 4 }
        DragHandler {}
    }
    KitEmoji {
        anchors.centerIn: parent
        visible: picture.status === Image.Error
        emoji: "🥄"
        size: 64
    }

    PressableScale {
        LayoutMirroring.enabled: false
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 40
        width: 30
        height: 30
        tapAction: function () { Nav.close(viewer.routeId) }
        KitIcon { anchors.centerIn: parent; name: "close"; size: 30; color: "white" }
    }
}

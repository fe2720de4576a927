import QtQuick
import QtQuick.Window
import QtMultimedia
import Nalvo

// The exercise clip, black, 60 % of the screen high, with a close button.
// The player belongs to the media card, which pauses it when this closes.
Item {
    id: sheet
    property int routeId
    property var player: null
    readonly property real screenHeight: Window.height > 0 ? Window.height : 844

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: screenHeight * 0.6

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: "black"
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: "black"
        }
    }

    VideoOutput {
        id: video
        anchors.centerIn: parent
        width: parent.width
        height: Math.min(parent.height, width * 9 / 16)
        fillMode: VideoOutput.PreserveAspectFit
        Component.onCompleted: if (sheet.player) sheet.player.videoOutput = video
    }

    Rectangle {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 16
        anchors.rightMargin: 16
        width: 40
        height: 40
        radius: 20
        color: Qt.rgba(0, 0, 0, 0.7)
        KitIcon {
            anchors.centerIn: parent
            name: "close"
            size: 22
            color: "white"
        }
        MouseArea {
            anchors.fill: parent
            onClicked: {
                if (sheet.player) sheet.player.pause()
                Nav.close(sheet.routeId)
            }
        }
    }
}

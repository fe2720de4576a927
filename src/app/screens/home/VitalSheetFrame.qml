import QtQuick
import QtQuick.Window
import Nalvo

// The frame of the vital-data tab's sheets: rounded top, a drag handle and
// an emoji in a tinted circle over the title.
Item {
    id: frame
    property int routeId
    property string emoji: "💧"
    property color tint: Qt.rgba(0.13, 0.59, 0.95, 0.15)
    property string title
    default property alias content: body.data
    readonly property real bodyTop: body.y

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: body.y + body.childrenRect.height + 32

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: frame.Theme.surface
        Rectangle {
            anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }
    Rectangle {
        id: handle
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40; height: 4; radius: 2
        color: frame.Theme.divider
    }
    Rectangle {
        id: badge
        y: 30
        anchors.horizontalCenter: parent.horizontalCenter
        width: 56; height: 56; radius: 28
        color: frame.tint
        Text { anchors.centerIn: parent; text: frame.emoji; font.pixelSize: 28 }
    }
    AppText {
        id: titleText
        anchors.top: badge.bottom
        anchors.topMargin: 10
        x: 20
        width: parent.width - 40
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Title
        text: frame.title
        wrapMode: Text.Wrap
    }
    Item {
        id: body
        x: 20
        anchors.top: titleText.bottom
        anchors.topMargin: 16
        width: parent.width - 40
        height: frame.height - y - 24
    }
}

import QtQuick
import Nalvo

// White text on black at 45 %, over a photo; an optional coloured dot first.
Rectangle {
    id: pill
    property string text
    property color dot: "transparent"
    property bool hasDot: false
    implicitWidth: row.implicitWidth + 20
    implicitHeight: 28
    radius: 14
    color: Qt.rgba(0, 0, 0, 0.45)
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            visible: pill.hasDot
            anchors.verticalCenter: parent.verticalCenter
            width: 8
            height: 8
            radius: 4
            color: pill.dot
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: pill.text
            color: "white"
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}

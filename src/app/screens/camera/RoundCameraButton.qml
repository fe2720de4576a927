import QtQuick
import Nalvo

// A round translucent button over the camera picture.
PressableScale {
    id: button
    property string icon
    property string glyph // a character instead of an icon
    implicitWidth: 44
    implicitHeight: 44
    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(0, 0, 0, 0.45)
        Text {
            anchors.centerIn: parent
            visible: button.glyph !== ""
            text: button.glyph
            color: "white"
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        KitIcon {
            anchors.centerIn: parent
            visible: button.glyph === ""
            name: button.icon
            size: 20
            color: "white"
        }
    }
}

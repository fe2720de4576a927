import QtQuick
import Nalvo

// A 40-pixel round button of the coach home's top bar.
PressableScale {
    id: button
    property string glyph
    implicitWidth: 40
    implicitHeight: 40
    Rectangle {
        width: 40
        height: 40
        radius: 20
        color: "transparent"
        border.width: 1
        border.color: button.Theme.border
        Text {
            anchors.centerIn: parent
            text: button.glyph
            font.pixelSize: 20
            color: button.Theme.textPrimary
        }
    }
}

import QtQuick
import Nalvo

// A filter of the exercise picker: tinted with the accent colour while on.
Rectangle {
    id: chip
    property string label
    property bool active: false
    property var tapAction: null

    implicitWidth: text.implicitWidth + 28
    implicitHeight: 36
    radius: 18
    color: active ? Qt.rgba(chip.Theme.accent.r, chip.Theme.accent.g, chip.Theme.accent.b, 0.12) : chip.Theme.surface
    border.color: active ? chip.Theme.accent : chip.Theme.border
    border.width: active ? 1.2 : 0.8

    AppText {
        id: text
        anchors.centerIn: parent
        color: chip.active ? chip.Theme.accent : chip.Theme.textPrimary
        font.weight: chip.active ? Font.DemiBold : Font.Normal
        text: chip.label
    }
    MouseArea {
        anchors.fill: parent
        onClicked: if (chip.tapAction) chip.tapAction() // qmllint disable type
    }
}

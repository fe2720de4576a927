import QtQuick
import Nalvo

// A pill with a glyph before its label; accent ones on a light accent fill.
PressableScale {
    id: chip
    property string glyph
    property string label
    property bool accent: false
    implicitWidth: row.implicitWidth + 24
    implicitHeight: 34
    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: chip.accent ? Qt.rgba(chip.Theme.accent.r, chip.Theme.accent.g, chip.Theme.accent.b, 0.12) : chip.Theme.inputFill
    }
    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            anchors.verticalCenter: parent.verticalCenter
            font.pixelSize: 15
            color: chip.accent ? chip.Theme.accent : chip.Theme.textSecondary
            text: chip.glyph
        }
        AppText {
            anchors.verticalCenter: parent.verticalCenter
            kind: Kit.Caption
            font.weight: Font.DemiBold
            color: chip.accent ? chip.Theme.accent : chip.Theme.textSecondary
            text: chip.label
        }
    }
}

import QtQuick
import Nalvo 1.0

// A pill on the accent tint: an optional emoji and a text.
Rectangle {
    id: chip
    property string text
    property string emoji: ""
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    implicitWidth: row.implicitWidth + 24
    implicitHeight: row.implicitHeight + 12
    radius: height / 2
    color: Qt.tint(colors.surface, Qt.rgba(colors.accent.r, colors.accent.g, colors.accent.b, 0.10))
    border.width: 1
    border.color: Qt.rgba(colors.accent.r, colors.accent.g, colors.accent.b, 0.30)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 6
        Text {
            visible: chip.emoji !== ""
            text: chip.emoji
            font.pointSize: Kit.pointSize(13)
        }
        Text {
            text: chip.text
            font.pointSize: Kit.pointSize(13)
            font.weight: Font.DemiBold
            color: chip.colors.textPrimary
        }
    }
}

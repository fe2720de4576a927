import QtQuick
import Nalvo 1.0
import "../../widgets/kit"

// A fully rounded choice: filled with the primary text colour when selected.
Rectangle {
    id: pill
    property string label
    property bool selected: false
    property var tapAction: null
    readonly property var colors: Kit.appColors(this, parent, ThemeController.isDarkMode)
    implicitWidth: text.implicitWidth + 28
    implicitHeight: text.implicitHeight + 16
    radius: height / 2
    color: selected ? colors.textPrimary : colors.surfaceRaised
    border.width: selected ? 0 : 1
    border.color: colors.border
    Behavior on color { ColorAnimation { duration: 180 } }

    AppText {
        id: text
        anchors.centerIn: parent
        text: pill.label
        color: pill.selected ? pill.colors.surface : pill.colors.textPrimary
        font.weight: pill.selected ? Font.DemiBold : Font.Normal
    }
    TapHandler { onTapped: if (pill.tapAction) pill.tapAction() }
}

import QtQuick
import Nalvo

// A fully rounded choice: filled with the primary text colour when selected.
Rectangle {
    id: pill
    property string label
    property bool selected: false
    property var tapAction: null
    implicitWidth: text.implicitWidth + 28
    implicitHeight: text.implicitHeight + 16
    radius: height / 2
    color: selected ? Theme.textPrimary : Theme.surfaceRaised
    border.width: selected ? 0 : 1
    border.color: Theme.border
    Behavior on color { ColorAnimation { duration: 180 } }

    AppText {
        id: text
        anchors.centerIn: parent
        text: pill.label
        color: pill.selected ? pill.Theme.surface : pill.Theme.textPrimary
        font.weight: pill.selected ? Font.DemiBold : Font.Normal
    }
    TapHandler { onTapped: if (pill.tapAction) pill.tapAction() } // qmllint disable type
}

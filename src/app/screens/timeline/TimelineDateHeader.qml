import QtQuick
import QtQuick.Layouts
import Nalvo

// A day's label in a pill, a line across the middle, the day's summary.
RowLayout {
    id: header
    property string label
    property string summary
    spacing: 10
    Rectangle {
        Layout.preferredWidth: labelText.implicitWidth + 24
        Layout.preferredHeight: 30
        radius: 15
        color: header.Theme.surfaceRaised
        border.width: 1
        border.color: header.Theme.border
        AppText {
            id: labelText
            anchors.centerIn: parent
            text: header.label
            font.weight: Font.DemiBold
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 1
        color: header.Theme.divider
    }
    AppText {
        kind: Kit.Caption
        text: header.summary
    }
}

import QtQuick
import Nalvo

// A small rounded label of a workout row.
Rectangle {
    id: chip
    property alias text: label.text
    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: chip.Theme.background
    Text {
        id: label
        anchors.centerIn: parent
        font.pixelSize: 12
        color: chip.Theme.textPrimary
    }
}

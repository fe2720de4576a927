import QtQuick
import Nalvo

// A small red pill with a count in white bold.
Rectangle {
    id: pill
    property int count
    implicitWidth: Math.max(22, label.implicitWidth + 14)
    implicitHeight: 22
    radius: 11
    color: pill.Theme.danger
    Text {
        id: label
        anchors.centerIn: parent
        text: pill.count
        color: "white"
        font.pixelSize: 12
        font.weight: Font.Bold
    }
}

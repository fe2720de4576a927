import QtQuick
import Nalvo

// One figure of the product card: its value above its label.
Column {
    id: figure
    property string value
    property string label
    property int size: 16
    spacing: 2
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: figure.value
        color: "white"
        font.pixelSize: figure.size
        font.weight: Font.Bold
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: figure.label
        color: Qt.rgba(1, 1, 1, 0.6)
        font.pixelSize: 11
    }
}

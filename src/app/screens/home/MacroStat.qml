import QtQuick
import Nalvo

// A figure in grams over its caption.
Column {
    id: stat
    property int value
    property string captionKey
    property color valueColor
    spacing: 4
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: stat.value + "g"
        font.pixelSize: 24
        font.weight: Font.Bold
        color: stat.valueColor
    }
    Text {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Tr.t(stat.captionKey)
        font.pixelSize: 14
        color: stat.Theme.textSecondary
    }
}

import QtQuick
import Nalvo

// One entry of the macro legend: a dot, the value and its label.
Item {
    id: legend
    property color color
    property string label
    property string value
    implicitHeight: texts.implicitHeight
    implicitWidth: 100

    Rectangle {
        id: dot
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        width: 10
        height: 10
        radius: 5
        color: legend.color
    }
    Column {
        id: texts
        anchors.left: dot.right
        anchors.leftMargin: 6
        anchors.right: parent.right
        AppText {
            width: parent.width
            kind: Kit.Value
            font.pixelSize: 14
            text: legend.value
        }
        AppText {
            width: parent.width
            kind: Kit.Caption
            font.pixelSize: 11
            text: legend.label
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}

import QtQuick
import Nalvo

// The label above a field.
Item {
    property alias label: text.text
    implicitWidth: parent ? parent.width : text.implicitWidth + 2
    implicitHeight: text.implicitHeight + 8
    AppText {
        id: text
        anchors.left: parent.left
        anchors.leftMargin: 2
        anchors.right: parent.right
        kind: Kit.Caption
        font.weight: 600
        elide: Text.ElideRight
    }
}

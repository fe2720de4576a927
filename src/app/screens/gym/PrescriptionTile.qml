import QtQuick
import Nalvo

// One target of the plan: a small label over a bold value.
Item {
    id: tile
    property string label
    property string value
    implicitHeight: column.implicitHeight

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 4
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            kind: Kit.Caption
            text: tile.label
        }
        AppText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            font.weight: Font.Bold
            maximumLineCount: 1
            elide: Text.ElideRight
            text: tile.value
        }
    }
}

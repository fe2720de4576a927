import QtQuick
import QtQuick.Layouts
import Nalvo

// One target of the plan: a small label over a bold value.
Column {
    id: tile
    property string label
    property string value
    Layout.fillWidth: true
    Layout.preferredWidth: 1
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

import QtQuick
import NalvoWidgets

// A quick-log tile: its own link, opened wherever the tile is tapped.
Rectangle {
    id: tile
    property string icon
    property string label
    property string link
    signal open(string link)
    radius: 16
    color: WidgetPalette.tileFill
    border.color: WidgetPalette.tileBorder
    border.width: 1
    Column {
        anchors.centerIn: parent
        width: parent.width - 8
        spacing: 7
        Symbol { name: tile.icon; size: 20; anchors.horizontalCenter: parent.horizontalCenter }
        WidgetText {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: tile.label
            size: 11
            color: WidgetPalette.secondaryText
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 9
            elide: Text.ElideRight
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: tile.open(tile.link)
    }
}

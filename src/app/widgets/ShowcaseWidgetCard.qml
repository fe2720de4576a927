import QtQuick
import Nalvo

// One widget of the showcase: its preview on a rounded tile, its name on one
// line and its description on two; longer texts end in an ellipsis and never
// change the card's size.
Item {
    id: card
    property string name
    property string description
    property Component preview

    width: 132
    height: 208

    KitShadow {
        anchors.fill: tile
        radius: tile.radius
        blur: 14
        offsetY: 3
        color: "#1A000000"
    }
    Rectangle {
        id: tile
        width: 132
        height: 132
        radius: 26
        color: card.Theme.surfaceRaised
        border.width: 1
        border.color: card.Theme.border
        Loader {
            anchors.fill: parent
            sourceComponent: card.preview
        }
    }
    AppText {
        id: nameText
        objectName: "widgetCardName"
        anchors.top: tile.bottom
        anchors.topMargin: 10
        width: card.width
        kind: Kit.Body
        font.weight: Font.Bold
        maximumLineCount: 1
        elide: Text.ElideRight
        text: card.name
    }
    AppText {
        objectName: "widgetCardDescription"
        anchors.top: nameText.bottom
        anchors.topMargin: 2
        width: card.width
        kind: Kit.Caption
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: card.description
    }
}

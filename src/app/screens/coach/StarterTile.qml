import QtQuick
import Nalvo

// One conversation starter: a card with its eyebrow, text and glyph that
// rises into place, after the ones before it.
PressableScale {
    id: tile
    required property var starter
    required property int position
    required property string glyph
    property var pick: null
    tapAction: function () { if (tile.pick) tile.pick(tile.starter.text) }
    opacity: 0
    transform: Translate { id: shift; y: 14 }
    Component.onCompleted: entrance.start()
    ParallelAnimation {
        id: entrance
        NumberAnimation { target: tile; property: "opacity"; to: 1; duration: 400 + 100 * tile.position; easing.type: Easing.OutCubic }
        NumberAnimation { target: shift; property: "y"; to: 0; duration: 400 + 100 * tile.position; easing.type: Easing.OutCubic }
    }
    KitShadow { anchors.fill: card; radius: 20 }
    Rectangle {
        id: card
        width: tile.width
        height: tile.height
        radius: 20
        clip: true
        color: tile.Theme.surface
        border.width: 1
        border.color: tile.Theme.border
        Text {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: -14
            anchors.bottomMargin: -14
            text: tile.glyph
            font.pixelSize: 76
            opacity: 0.10
        }
        Text {
            anchors.left: parent.left
            anchors.top: parent.top
            anchors.margins: 14
            text: String(tile.starter.eyebrow).toUpperCase()
            font.pixelSize: 10
            font.weight: Font.ExtraBold
            font.letterSpacing: 0.8
            color: tile.Theme.accent
        }
        Text {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 14
            horizontalAlignment: Text.AlignLeft
            text: tile.starter.text
            font.pixelSize: 15
            font.weight: Font.Bold
            lineHeight: 1.2
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            color: tile.Theme.textPrimary
        }
    }
}

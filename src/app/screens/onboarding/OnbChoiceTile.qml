import QtQuick
import Nalvo

// One answer of a question. It holds no state: the page decides what is
// selected.
PressableScale {
    id: tile
    property string label
    property string subtitle: ""
    property string emoji: ""
    property string glyph: "" // a ready-made icon text, drawn in the accent when selected
    property string icon: "" // a kit line icon's name, tinted like the glyph
    property bool selected: false
    property var action: null
    width: parent ? parent.width : 300
    height: Math.max(64, texts.implicitHeight + 32)
    tapAction: function () {
        Haptics.selectionClick()
        if (tile.action) tile.action()
    }

    KitShadow {
        visible: tile.selected
        width: tile.width
        height: tile.height
        radius: 16
        blur: 18
        offsetY: 8
        color: Qt.rgba(tile.Theme.accent.r, tile.Theme.accent.g, tile.Theme.accent.b, 0.18)
    }
    Rectangle {
        width: tile.width
        height: tile.height
        radius: 16
        color: tile.selected ? Qt.tint(tile.Theme.surface, Qt.rgba(tile.Theme.accent.r, tile.Theme.accent.g, tile.Theme.accent.b, 0.10))
                             : Qt.rgba(tile.Theme.surface.r, tile.Theme.surface.g, tile.Theme.surface.b, 0.7)
        border.width: tile.selected ? 2 : 1
        border.color: tile.selected ? tile.Theme.accent : tile.Theme.border
        Behavior on color { ColorAnimation { duration: 180; easing.type: Easing.OutQuad } }

        Row {
            id: row
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12
            Item {
                id: lead
                visible: tile.emoji !== "" || tile.glyph !== "" || tile.icon !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: tile.emoji !== "" ? emojiLead.implicitWidth : tile.icon !== "" ? iconLead.implicitWidth : glyphLead.implicitWidth
                height: tile.emoji !== "" ? emojiLead.implicitHeight : tile.icon !== "" ? iconLead.implicitHeight : glyphLead.implicitHeight
                KitEmoji {
                    id: emojiLead
                    objectName: "tileEmoji"
                    visible: tile.emoji !== ""
                    anchors.centerIn: parent
                    emoji: tile.emoji
                    size: 22
                }
                KitIcon {
                    id: iconLead
                    objectName: "tileIcon"
                    visible: tile.emoji === "" && tile.icon !== ""
                    anchors.centerIn: parent
                    name: tile.icon
                    size: 21
                    color: tile.selected ? tile.Theme.accent : tile.Theme.textPrimary
                }
                Text {
                    id: glyphLead
                    visible: tile.emoji === "" && tile.icon === ""
                    anchors.centerIn: parent
                    text: tile.glyph
                    font.pixelSize: 21
                    color: tile.selected ? tile.Theme.accent : tile.Theme.textPrimary
                }
            }
            Column {
                id: texts
                anchors.verticalCenter: parent.verticalCenter
                width: row.width - (lead.visible ? lead.width + 12 : 0) - 24 - 12
                spacing: 3
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: tile.label
                    wrapMode: Text.WordWrap
                    font.pixelSize: 16
                    font.weight: tile.selected ? Font.Bold : Font.Medium
                    color: tile.Theme.textPrimary
                }
                Text {
                    visible: tile.subtitle !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: tile.subtitle
                    font.pointSize: Kit.pointSize(13.5)
                    color: tile.Theme.textSecondary
                }
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                radius: 12
                color: tile.selected ? tile.Theme.accent : "transparent"
                border.width: 2
                border.color: tile.selected ? tile.Theme.accent : tile.Theme.divider
                Behavior on color { ColorAnimation { duration: 180 } }
                Text {
                    anchors.centerIn: parent
                    visible: tile.selected
                    text: "✓"
                    font.pixelSize: 15
                    font.bold: true
                    color: "white"
                }
            }
        }
    }
}

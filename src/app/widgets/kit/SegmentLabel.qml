import QtQuick
import Nalvo

// An option's label: bold in the primary colour when selected, medium in the
// secondary colour otherwise; an emoji, when given, before it.
Item {
    id: root
    property var option
    property bool selected: false
    readonly property string emoji: option && option.emoji ? option.emoji : ""

    implicitHeight: Math.max(text.implicitHeight, emojiText.implicitHeight)
    implicitWidth: row.implicitWidth

    Row {
        id: row
        anchors.centerIn: parent
        spacing: root.emoji !== "" ? 6 : 0
        KitEmoji {
            id: emojiText
            visible: root.emoji !== ""
            anchors.verticalCenter: parent.verticalCenter
            emoji: root.emoji
            size: 15
        }
        Text {
            id: text
            anchors.verticalCenter: parent.verticalCenter
            // The label gives way to the emoji.
            width: Math.min(implicitWidth, root.width - (emojiText.visible ? emojiText.implicitWidth + 6 : 0))
            text: root.option ? root.option.label : ""
            font.pointSize: Kit.pointSize(13.5)
            font.weight: root.selected ? Font.Bold : Font.Medium
            color: root.selected ? root.Theme.textPrimary : root.Theme.textSecondary
            Behavior on color { ColorAnimation { duration: 200 } }
            maximumLineCount: 1
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// A summary of a part of the profile: emoji, title, "Edit" with a chevron,
// then label/value rows and whatever else is given; a tap opens its editor.
AppCard {
    id: card
    property string emoji
    property string title
    property var rows: []          // [{label, value}]
    default property alias extra: extraHolder.data

    Column {
        width: card.width - 2 * card.horizontalPadding
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 8
            KitEmoji {
                emoji: card.emoji
                size: 20
            }
            AppText {
                Layout.fillWidth: true
                kind: Kit.Section
                text: card.title
                elide: Text.ElideRight
            }
            AppText {
                kind: Kit.Caption
                text: Tr.t("settings.edit")
                color: card.Theme.accent
            }
            KitIcon {
                name: "chevron"
                size: 14
                color: card.Theme.accent
            }
        }
        Repeater {
            model: card.rows
            delegate: SummaryRow {
                required property var modelData
                width: parent.width
                label: modelData.label
                value: modelData.value
            }
        }
        Column {
            id: extraHolder
            width: parent.width
        }
    }
}

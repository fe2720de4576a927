import QtQuick
import QtQuick.Layouts
import Nalvo

// A section of the analytics tab: emoji, title and the period under it, a
// "View Details" chip when the card leads somewhere (`openAction`), and the
// content below, in `body`. The card takes the taps its content leaves: a
// touch on a chart or a button of the content stays there.
AppCard {
    id: card
    property string emoji
    property string title
    property string subtitle
    property alias body: holder.data
    property var openAction: null
    // Where the content starts, from the card's top.
    readonly property real bodyTop: verticalPadding + holder.y

    implicitHeight: column.implicitHeight + 2 * verticalPadding

    // Under the content, so the content's own touches come first.
    MouseArea {
        objectName: "sectionTap"
        width: card.width - 2 * card.horizontalPadding
        height: column.height
        enabled: card.openAction !== null
        onClicked: {
            Haptics.lightImpact()
            card.openAction() // qmllint disable type
        }
    }

    Column {
        id: column
        width: card.width - 2 * card.horizontalPadding
        spacing: 16
        RowLayout {
            width: parent.width
            spacing: 10
            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 12
                color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.12)
                KitEmoji {
                    anchors.centerIn: parent
                    emoji: card.emoji
                    size: 20
                }
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                AppText {
                    width: parent.width
                    kind: Kit.Section
                    text: card.title
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                AppText {
                    width: parent.width
                    kind: Kit.Caption
                    text: card.subtitle
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
            }
            // Only marks the card as tappable; the card takes the tap.
            Rectangle {
                visible: card.openAction !== null
                Layout.preferredWidth: chipRow.implicitWidth + 20
                Layout.preferredHeight: 28
                radius: 14
                color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.12)
                Row {
                    id: chipRow
                    anchors.centerIn: parent
                    spacing: 2
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Caption
                        font.weight: Font.Bold
                        color: card.Theme.accent
                        text: Tr.t("analytics.viewDetails")
                    }
                    KitIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron"
                        size: 14
                        color: card.Theme.accent
                    }
                }
            }
        }
        Item {
            id: holder
            width: parent.width
            height: childrenRect.height
        }
    }
}

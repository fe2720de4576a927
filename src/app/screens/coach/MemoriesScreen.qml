import QtQuick
import Nalvo

// The notes the coach keeps about the user; each can be forgotten.
NalvoPageScaffold {
    id: page
    title: Tr.t("chat.memories.title")
    scrollable: false

    MemoriesScreenState {
        id: memoriesState
        chat: ChatController
    }

    Item {
        width: parent ? parent.width : 0
        height: page.height - 110

        Column {
            objectName: "memoriesEmpty"
            visible: memoriesState.isEmpty
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 14
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                width: 64; height: 64; radius: 32
                color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
                Text { anchors.centerIn: parent; text: "✨"; font.pixelSize: 28 }
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: Tr.t("chat.memories.empty")
                font.pixelSize: 15
                color: page.Theme.textSecondary
            }
        }

        ListView {
            id: list
            objectName: "memoriesList"
            visible: !memoriesState.isEmpty
            anchors.fill: parent
            spacing: 10
            clip: true
            model: memoriesState.memories
            header: Text {
                width: list.width
                bottomPadding: 12
                horizontalAlignment: Text.AlignLeft
                wrapMode: Text.Wrap
                text: Tr.t("chat.memories.subtitle")
                font.pixelSize: 14
                color: page.Theme.textSecondary
            }
            delegate: SwipeDeleteRow {
                id: card
                required property string rowId
                required property string text
                required property string sub
                width: list.width
                height: Math.max(72, body.implicitHeight + 28)
                onSwiped: memoriesState.askDelete(card.rowId)
                Connections {
                    target: memoriesState
                    function onSettled(id: string, deleted: bool) { if (id === card.rowId) card.settle(deleted) }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: page.Theme.surface
                    border.width: 1
                    border.color: page.Theme.border
                }
                Rectangle {
                    id: badge
                    anchors.left: parent.left
                    anchors.leftMargin: 14
                    y: 14
                    width: 36; height: 36; radius: 11
                    color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
                    Text { anchors.centerIn: parent; text: "✨"; font.pixelSize: 16 }
                }
                Column {
                    id: body
                    anchors.left: badge.right
                    anchors.right: bin.left
                    anchors.leftMargin: 12
                    anchors.rightMargin: 6
                    y: 14
                    spacing: 4
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        wrapMode: Text.Wrap
                        text: card.text
                        font.pixelSize: 15
                        lineHeight: 1.45
                        color: page.Theme.textPrimary
                    }
                    Text {
                        visible: card.sub !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: card.sub
                        font.pixelSize: 12
                        color: page.Theme.textSecondary
                    }
                }
                PressableScale {
                    id: bin
                    objectName: "forgetButton"
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    y: 10
                    width: 40
                    height: 40
                    tapAction: function () { memoriesState.askDelete(card.rowId) }
                    Text { anchors.centerIn: parent; text: "🗑️"; font.pixelSize: 16 }
                }
            }
        }
    }
}

import QtQuick
import Nalvo

// The friends (flagged true), each with an avatar, name, handle and a
// remove button.
Item {
    id: list
    property KeyedMapModel friends
    property var removeAction: null

    FriendsEmptyNote {
        anchors.fill: parent
        visible: !list.friends || list.friends.count === 0
        text: Tr.t("settings.no_friends")
    }

    ListView {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        visible: !!list.friends && list.friends.count > 0
        clip: true
        spacing: 10
        topMargin: 8
        bottomMargin: 16
        model: list.friends
        delegate: AppCard {
            id: card
            required property var row
            readonly property string shownName: row.loaded ? row.name : Tr.t("settings.friend")
            objectName: "friend-" + row.id
            width: ListView.view.width
            Row {
                width: card.width - 32
                spacing: 12
                Rectangle {
                    width: 44
                    height: 44
                    radius: 22
                    color: card.Theme.surfaceRaised
                    KitEmoji { anchors.centerIn: parent; emoji: card.row.avatar; size: 22 }
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 44 - 44 - 24
                    spacing: 2
                    AppText { width: parent.width; kind: Kit.Section; text: card.shownName; elide: Text.ElideRight }
                    AppText {
                        width: parent.width
                        visible: card.row.username !== ""
                        kind: Kit.Caption
                        text: "@" + card.row.username
                        elide: Text.ElideRight
                    }
                }
                PressableScale {
                    objectName: "removeFriend"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    tapAction: function () { list.removeAction(card.row.id, card.shownName) }
                    Rectangle {
                        anchors.fill: parent
                        radius: 22
                        color: Qt.rgba(card.Theme.danger.r, card.Theme.danger.g, card.Theme.danger.b, 0.12)
                        Text {
                            anchors.centerIn: parent
                            text: "−"
                            color: card.Theme.danger
                            font.pixelSize: 26
                            font.weight: Font.Bold
                        }
                    }
                }
            }
        }
    }
}

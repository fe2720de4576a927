import QtQuick
import QtQuick.Layouts
import Nalvo

// The friendships sheet (70 % of the screen): incoming and outgoing requests
// with their counts, and the friends list.
FriendsSheetFrame {
    id: sheet
    objectName: "friendshipsSheet"
    heightShare: 0.7
    title: Tr.t("settings.manage_friendships")
    property int tab: 0

    FriendsGroupState {
        id: group
        user: UserController
        friendships: FriendsController
    }

    RowLayout {
        id: tabs
        x: 16
        y: 12
        width: parent.width - 32
        height: 52
        spacing: 6
        Repeater {
            model: [
                { label: "settings.incoming_requests", count: group.incomingCount },
                { label: "settings.outgoing_requests", count: group.outgoingCount },
                { label: "settings.my_friends", count: 0 }
            ]
            delegate: PressableScale {
                id: tabButton
                required property var modelData
                required property int index
                objectName: "tab" + index
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                Layout.fillHeight: true
                tapAction: function () { sheet.tab = tabButton.index }
                Rectangle {
                    width: tabButton.width
                    height: tabButton.height
                    radius: 12
                    color: sheet.tab === tabButton.index ? sheet.Theme.textPrimary : sheet.Theme.surfaceRaised
                    Row {
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 8)
                        spacing: 4
                        AppText {
                            id: tabLabel
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, tabButton.width - 12 - (badge.visible ? badge.width + 4 : 0))
                            text: Tr.t(tabButton.modelData.label)
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            horizontalAlignment: Text.AlignHCenter
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: sheet.tab === tabButton.index ? sheet.Theme.surface : sheet.Theme.textPrimary
                        }
                        CountPill {
                            id: badge
                            anchors.verticalCenter: parent.verticalCenter
                            visible: tabButton.modelData.count > 0
                            count: tabButton.modelData.count
                            implicitHeight: 18
                        }
                    }
                }
            }
        }
    }

    Item {
        id: pages
        anchors.top: tabs.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        width: parent.width

        RequestList {
            anchors.fill: parent
            visible: sheet.tab === 0
            incoming: true
            requests: group.incoming
            processing: group.processing
            emptyKey: "settings.no_incoming_friend_requests"
            acceptAction: function (id) { group.accept(id) }
            rejectAction: function (id) { group.reject(id) }
        }
        RequestList {
            anchors.fill: parent
            visible: sheet.tab === 1
            incoming: false
            requests: group.outgoing
            processing: group.processing
            emptyKey: "settings.no_outgoing_friend_requests"
            cancelAction: function (id) { group.cancelRequest(id) }
        }
        FriendsList {
            anchors.fill: parent
            visible: sheet.tab === 2
            friends: group.friends
            removeAction: function (id, name) { group.confirmRemoveFriend(id, name) }
        }
    }
}

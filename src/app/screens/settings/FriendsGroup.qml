import QtQuick
import Nalvo

// The friends group of the settings screen: the username row, adding a
// friend and the friendships sheet with the count of incoming requests.
SettingsGroup {
    id: group
    objectName: "friendsGroup"

    FriendsGroupState {
        id: friends
        user: UserController
        friendships: FriendsController
    }

    SettingsRow {
        objectName: "usernameRow"
        width: parent.width
        icon: "@"
        title: friends.hasUsername ? "@" + friends.username : Tr.t("settings.create_username")
        subtitle: friends.hasUsername ? "" : Tr.t("settings.username_required_for_sharing")
        trailing: KitEmoji { emoji: friends.avatarEmoji; size: 22 }
        tapAction: function () { friends.openUsernameSheet() }
    }
    SettingsRow {
        objectName: "addFriendRow"
        width: parent.width
        icon: "➕"
        title: Tr.t("settings.add_friend")
        subtitle: Tr.t("settings.add_friend_subtitle")
        tapAction: function () { friends.openAddFriend() }
    }
    SettingsRow {
        objectName: "friendshipsRow"
        width: parent.width
        icon: "👥"
        title: Tr.t("settings.manage_friendships")
        subtitle: Tr.t(friends.manageSubtitleKey, { count: friends.incomingCount })
        trailing: friends.incomingCount > 0 ? countPill : null
        tapAction: function () { friends.openFriendships() }
    }

    // Held here until the row takes it as its trailing view.
    Item {
        visible: false
        height: 0
        CountPill {
            id: countPill
            objectName: "requestsPill"
            count: friends.incomingCount
        }
    }
}

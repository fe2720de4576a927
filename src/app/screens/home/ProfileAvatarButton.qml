import QtQuick
import Nalvo

// The user's emoji avatar with a badge of pending friend requests; a tap
// opens the settings.
Item {
    id: button
    objectName: "profileAvatar"
    width: 40
    height: 40

    ProfileAvatarState { id: avatar; user: UserController; friends: FriendsController }

    KitShadow {
        anchors.fill: parent
        radius: 20
        blur: 10
        color: button.Theme.cardShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: button.Theme.surface
        KitEmoji {
            anchors.centerIn: parent
            emoji: avatar.emoji
            size: 20
        }
    }
    Rectangle {
        objectName: "badge"
        visible: avatar.pendingCount > 0
        // 2 beyond the top-right corner (physical, as the avatar's corner).
        x: parent.width + 2 - width
        y: -2
        height: 16
        width: Math.max(16, count.implicitWidth + 8)
        radius: 8
        color: "#F44336"
        border.width: 1.5
        border.color: button.Theme.surface
        Text {
            id: count
            anchors.centerIn: parent
            text: avatar.pendingCount
            color: "white"
            font.pixelSize: 10
            font.weight: Font.Bold
        }
    }
    MouseArea {
        anchors.fill: parent
        onClicked: Nav.push("qrc:/Nalvo/screens/settings/SettingsScreen.qml")
    }
}

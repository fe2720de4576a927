import QtQuick
import QtQuick.Controls
import Nalvo

// The add-friend sheet (half the screen): one username field and the send
// button; the request closes this sheet when it succeeds.
FriendsSheetFrame {
    id: sheet
    objectName: "addFriendSheet"
    heightShare: 0.5
    title: Tr.t("settings.add_friend")

    AddFriendSheetState {
        id: form
        user: UserController
        friendships: FriendsController
        routeId: sheet.routeId
    }

    Column {
        x: 20
        y: 20
        width: parent.width - 40
        spacing: 8

        AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("settings.username") }
        TextField {
            id: field
            objectName: "friendNameField"
            width: parent.width
            height: 52
            text: form.text
            placeholderText: "@username"
            placeholderTextColor: sheet.Theme.textSecondary
            color: sheet.Theme.textPrimary
            font.pixelSize: 16
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            horizontalAlignment: Text.AlignLeft
            leftPadding: 40
            onTextEdited: form.text = text
            onAccepted: form.send()
            background: Rectangle {
                radius: 14
                color: sheet.Theme.inputFill
                border.width: 1
                border.color: form.fieldError !== "" ? sheet.Theme.danger
                            : field.activeFocus ? sheet.Theme.textPrimary : sheet.Theme.border
            }
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                text: "@"
                font.pixelSize: 16
                color: sheet.Theme.textSecondary
            }
        }
        AppText {
            width: parent.width
            visible: form.fieldError !== ""
            kind: Kit.Caption
            color: sheet.Theme.danger
            text: form.fieldError !== "" ? Tr.t(form.fieldError) : ""
        }
        Item { width: 1; height: 12 }
        PrimaryButton {
            objectName: "sendRequestButton"
            width: parent.width
            label: Tr.t("settings.send_friend_request")
            busy: form.busy
            pressAction: function () { form.send() }
        }
    }
}

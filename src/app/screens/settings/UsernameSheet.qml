import QtQuick
import QtQuick.Controls
import Nalvo

// The username and emoji sheet (85 % of the screen). Its state compares with
// the profile it was opened with and asks the backend while the user types.
FriendsSheetFrame {
    id: sheet
    objectName: "usernameSheet"
    heightShare: 0.85
    closeKey: "common.cancel"
    title: Tr.t(form.editing ? "settings.edit_account" : "settings.create_account")
    // Screenshots: a text typed into the field and the answer it got.
    property string previewText: ""
    property string previewStatus: ""

    UsernameSheetState {
        id: form
        user: UserController
        onCloseRequested: Nav.close(sheet.routeId)
    }

    readonly property color statusColor: form.status === "available" ? sheet.Theme.success
                                       : form.status === "taken" ? sheet.Theme.danger
                                       : form.status === "error" ? sheet.Theme.warning : sheet.Theme.border

    Flickable {
        id: scroll
        anchors.top: parent.top
        anchors.bottom: footer.top
        width: parent.width
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: column
            x: 20
            y: 16
            width: scroll.width - 40
            spacing: 10

            AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.personal_emoji") }
            // The grid in a box of fixed height: 8 square cells a row.
            Rectangle {
                width: parent.width
                height: 220
                radius: 16
                color: sheet.Theme.surfaceRaised
                border.width: 1
                border.color: sheet.Theme.border
                GridView {
                    id: grid
                    objectName: "emojiGrid"
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    cellWidth: width / 8
                    cellHeight: cellWidth
                    model: form.emojis
                    boundsBehavior: Flickable.StopAtBounds
                    delegate: Item {
                        id: cell
                        required property string modelData
                        width: grid.cellWidth
                        height: grid.cellHeight
                        Rectangle {
                            anchors.fill: parent
                            anchors.margins: 3
                            radius: 10
                            color: cell.modelData === form.selectedEmoji ? sheet.Theme.textPrimary : "transparent"
                            KitEmoji {
                                anchors.centerIn: parent
                                emoji: cell.modelData
                                size: 22
                                color: "white"
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: form.selectEmoji(cell.modelData)
                        }
                    }
                }
            }

            Item { width: 1; height: 4 }
            AppText { width: parent.width; kind: Kit.Section; text: Tr.t("settings.username") }
            TextField {
                id: field
                objectName: "usernameField"
                width: parent.width
                height: 52
                text: form.username
                enabled: !form.saving
                placeholderText: "example123"
                placeholderTextColor: sheet.Theme.textSecondary
                color: sheet.Theme.textPrimary
                font.pixelSize: 16
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase | Qt.ImhLatinOnly
                EnterKey.type: Qt.EnterKeyDone
                // Latin letters and digits read left to right in both languages.
                LayoutMirroring.enabled: false
                LayoutMirroring.childrenInherit: true
                horizontalAlignment: Text.AlignLeft
                leftPadding: 40
                rightPadding: 40
                onTextEdited: {
                    const kept = form.filterInput(text)
                    if (kept !== text) text = kept
                    form.checkUsername(kept)
                }
                onAccepted: Qt.inputMethod.hide() // qmllint disable type
                background: Rectangle {
                    radius: 14
                    color: sheet.Theme.inputFill
                    border.width: form.status !== "" ? 2 : 1
                    border.color: form.status !== "" ? sheet.statusColor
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
                KitSpinner {
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    width: 18
                    height: 18
                    visible: form.checking
                    color: sheet.Theme.textSecondary
                    strokeWidth: 2
                }
                Text {
                    objectName: "statusMark"
                    anchors.right: parent.right
                    anchors.rightMargin: 14
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !form.checking && form.status !== ""
                    text: form.status === "available" ? "✓" : form.status === "taken" ? "✕" : "!"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                    color: sheet.statusColor
                }
            }
            AppText {
                objectName: "fieldMessage"
                width: parent.width
                visible: text !== ""
                kind: Kit.Caption
                wrapMode: Text.Wrap
                text: form.fieldError !== "" ? Tr.t(form.fieldError)
                    : form.statusMessageKey !== "" ? Tr.t(form.statusMessageKey) : ""
                color: form.fieldError !== "" ? sheet.Theme.danger : sheet.statusColor
            }

            Rectangle {
                width: parent.width
                height: requirements.implicitHeight + 24
                radius: 14
                color: sheet.Theme.surfaceRaised
                Column {
                    id: requirements
                    x: 14
                    y: 12
                    width: parent.width - 28
                    spacing: 4
                    AppText { width: parent.width; kind: Kit.Body; font.weight: Font.DemiBold; text: Tr.t("settings.username_requirements"); wrapMode: Text.Wrap }
                    Repeater {
                        model: ["settings.username_req_english", "settings.username_req_no_spaces", "settings.username_req_min", "settings.username_req_max"]
                        delegate: AppText {
                            required property string modelData
                            width: requirements.width
                            kind: Kit.Caption
                            text: Tr.t(modelData)
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        width: parent.width
        height: 86
        Rectangle { width: parent.width; height: 1; color: sheet.Theme.divider }
        PrimaryButton {
            objectName: "saveButton"
            x: 20
            y: 14
            width: parent.width - 40
            label: Tr.t(form.editing ? "common.save_changes" : "common.save")
            busy: form.saving
            pressAction: form.canSave ? function () { form.save() } : null
        }
    }

    Component.onCompleted: {
        if (previewText !== "") form.checkUsername(previewText)
        if (previewStatus === "save") form.save()
    }
}

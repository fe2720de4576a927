import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Names a group: a name and an emoji; closes with {name, emoji}. The button
// stays off while the trimmed name is empty.
Item {
    id: sheet
    property int routeId
    property string initialName
    property var emojiChoices: []
    property string chosenEmoji
    readonly property bool canSubmit: field.text.trim().length > 0

    implicitHeight: column.implicitHeight + 8

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 14
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("widget.nameGroup")
            font.pixelSize: 18
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
        }
        TextField {
            id: field
            objectName: "groupName"
            Layout.fillWidth: true
            text: sheet.initialName
            placeholderText: Tr.t("widget.groupNameHint")
            placeholderTextColor: sheet.Theme.textSecondary
            color: sheet.Theme.textPrimary
            font.pixelSize: 16
            horizontalAlignment: TextInput.AlignLeft
            leftPadding: 14
            rightPadding: 14
            topPadding: 12
            bottomPadding: 12
            EnterKey.type: Qt.EnterKeyDone
            focus: true
            Component.onCompleted: forceActiveFocus()
            background: Rectangle { radius: 12; color: sheet.Theme.inputFill }
        }
        ListView {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            orientation: ListView.Horizontal
            spacing: 8
            clip: true
            model: sheet.emojiChoices
            delegate: Rectangle {
                id: chip
                required property string modelData
                readonly property bool chosen: modelData === sheet.chosenEmoji
                width: 44
                height: 44
                radius: 12
                color: chosen ? Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.12)
                              : sheet.Theme.surfaceRaised
                border.width: chosen ? 1.5 : 1
                border.color: chosen ? sheet.Theme.accent : sheet.Theme.border
                KitEmoji { anchors.centerIn: parent; emoji: chip.modelData; size: 22 }
                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.chosenEmoji = chip.modelData
                }
            }
        }
        PrimaryButton {
            objectName: "submitGroup"
            Layout.fillWidth: true
            label: sheet.initialName.length > 0 ? Tr.t("widget.renameGroup") : Tr.t("widget.createGroup")
            pressAction: sheet.canSubmit ? () => Nav.close(sheet.routeId, { name: field.text.trim(), emoji: sheet.chosenEmoji }) : null
        }
    }
}

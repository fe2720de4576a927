import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// The manual road: emoji, name, calories and optional macros. Its state
// (ManualEntrySheet) filters the number fields, validates on Save, waits for
// the write and closes the sheet only when it succeeded.
Item {
    id: sheet
    property int routeId
    property var state: null
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: (Window.height > 0 ? Window.height : 844) * 0.85 + keyboardInset

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: sheet.Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    // Header: Cancel on the start side, the title centred.
    Item {
        id: header
        width: parent.width
        height: 56
        AbstractButton {
            id: cancel
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            width: contentItem.implicitWidth + 24
            onClicked: Nav.close(sheet.routeId)
            contentItem: Text {
                text: Tr.t("common.cancel")
                font.pixelSize: 16
                color: sheet.Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: null
        }
        AppText {
            anchors.centerIn: parent
            kind: Kit.Title
            text: Tr.t("widget.manualEntry")
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: sheet.Theme.divider
        }
    }

    Flickable {
        id: body
        anchors.top: header.bottom
        anchors.bottom: footer.top
        width: parent.width
        contentWidth: width
        contentHeight: form.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        MouseArea { // a tap on the background hides the keyboard
            width: body.width
            height: Math.max(body.height, body.contentHeight)
            onClicked: { Qt.inputMethod.hide(); sheet.forceActiveFocus() } // qmllint disable type
        }

        Column {
            id: form
            x: 20
            y: 16
            width: body.width - 40
            spacing: 16

            Column {
                width: parent.width
                FieldLabel { label: Tr.t("widget.emojiLabel") }
                Rectangle {
                    width: parent.width
                    height: 120
                    radius: 14
                    color: sheet.Theme.inputFill
                    GridView {
                        id: emojiGrid
                        anchors.fill: parent
                        anchors.topMargin: 6
                        anchors.bottomMargin: 6
                        anchors.leftMargin: 2
                        anchors.rightMargin: 2
                        clip: true
                        // 8 square tiles per row, 8 apart (4 on each side of a tile).
                        readonly property real tile: cellWidth - 8
                        cellWidth: width / 8
                        cellHeight: cellWidth
                        boundsBehavior: Flickable.StopAtBounds
                        model: sheet.state ? sheet.state.foodEmojis : []
                        delegate: Item {
                            id: cell
                            required property string modelData
                            width: emojiGrid.cellWidth
                            height: emojiGrid.cellHeight
                            readonly property bool selected: sheet.state && sheet.state.selectedEmoji === modelData
                            Rectangle {
                                anchors.centerIn: parent
                                width: emojiGrid.tile
                                height: emojiGrid.tile
                                radius: 10
                                color: cell.selected ? Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.22) : sheet.Theme.surface
                                border.width: cell.selected ? 2 : 1
                                border.color: cell.selected ? sheet.Theme.accent : sheet.Theme.border
                                KitEmoji {
                                    anchors.centerIn: parent
                                    emoji: cell.modelData
                                    size: 22
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: sheet.state.selectEmoji(cell.modelData)
                                }
                            }
                        }
                    }
                }
            }

            ManualEntrySheetField {
                width: parent.width
                objectName: "mealNameField"
                label: Tr.t("widget.mealNameLabel")
                hint: Tr.t("widget.mealNameExample")
                value: sheet.state ? sheet.state.name : ""
                onEdited: text => sheet.state.setField("name", text)
            }

            Row {
                width: parent.width
                spacing: 12
                ManualEntrySheetField {
                    width: (parent.width - 12) / 2
                    numeric: true
                    objectName: "caloriesField"
                    label: Tr.t("widget.caloriesFieldLabel")
                    value: sheet.state ? sheet.state.calories : ""
                    errorKey: sheet.state ? sheet.state.caloriesError : ""
                    onEdited: text => sheet.state.setField("calories", text)
                }
                ManualEntrySheetField {
                    width: (parent.width - 12) / 2
                    numeric: true
                    objectName: "proteinField"
                    label: Tr.t("widget.proteinFieldLabel")
                    value: sheet.state ? sheet.state.protein : ""
                    errorKey: sheet.state ? sheet.state.proteinError : ""
                    onEdited: text => sheet.state.setField("protein", text)
                }
            }
            Row {
                width: parent.width
                spacing: 12
                ManualEntrySheetField {
                    width: (parent.width - 12) / 2
                    numeric: true
                    objectName: "carbsField"
                    label: Tr.t("widget.carbFieldLabel")
                    value: sheet.state ? sheet.state.carbs : ""
                    errorKey: sheet.state ? sheet.state.carbsError : ""
                    onEdited: text => sheet.state.setField("carbs", text)
                }
                ManualEntrySheetField {
                    width: (parent.width - 12) / 2
                    numeric: true
                    objectName: "fatField"
                    label: Tr.t("widget.fatFieldLabel")
                    value: sheet.state ? sheet.state.fat : ""
                    errorKey: sheet.state ? sheet.state.fatError : ""
                    onEdited: text => sheet.state.setField("fat", text)
                }
            }
        }
    }

    Item {
        id: footer
        anchors.bottom: parent.bottom
        anchors.bottomMargin: sheet.keyboardInset
        width: parent.width
        height: 56 + 16 + 28
        PrimaryButton {
            x: 20
            y: 16
            width: parent.width - 40
            height: 56
            label: Tr.t("common.save")
            busy: sheet.state ? sheet.state.busy : false
            pressAction: function () { sheet.state.save() }
        }
    }
}

import QtQuick
import QtQuick.Window
import Nalvo

// The quantity sheet: Done closes it with the quantity, anything else with
// nothing.
Item {
    id: sheet
    property int routeId
    property real initialQuantity: 1
    implicitWidth: 390
    implicitHeight: (Window.height > 0 ? Window.height : 844) * 0.9

    EditQuantityBottomSheetState { id: keypad; initialQuantity: sheet.initialQuantity }

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.background
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 20; color: parent.color }
    }

    Column {
        x: 20
        y: 16
        width: sheet.width - 40
        spacing: 18
        Row {
            anchors.left: parent.left
            spacing: 12
            CircleIconButton { tapAction: function () { Nav.close(sheet.routeId) } }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("widget.editQuantity")
                font.pixelSize: 24
                font.weight: Font.Bold
                color: sheet.Theme.textPrimary
            }
        }
        Rectangle {
            width: parent.width
            height: 76
            radius: 16
            color: sheet.Theme.surface
            Row {
                anchors.left: parent.left
                anchors.leftMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Rectangle {
                    width: 44
                    height: 44
                    radius: 12
                    color: sheet.Theme.surfaceRaised
                    KitEmoji { anchors.centerIn: parent; emoji: "🍽"; size: 22 }
                }
                Text {
                    objectName: "quantityValue"
                    anchors.verticalCenter: parent.verticalCenter
                    text: keypad.shownValue
                    font.pixelSize: 34
                    font.weight: Font.Bold
                    color: sheet.Theme.textPrimary
                }
            }
            Text {
                anchors.right: parent.right
                anchors.rightMargin: 14
                anchors.verticalCenter: parent.verticalCenter
                text: Tr.t("widget.quantityHint")
                font.pixelSize: 14
                color: sheet.Theme.textSecondary
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("widget.quantityPresets")
            font.pixelSize: 14
            color: sheet.Theme.textSecondary
        }
        Flow {
            width: parent.width
            spacing: 8
            Repeater {
                model: keypad.presetLabels
                Rectangle {
                    id: chip
                    required property string modelData
                    required property int index
                    readonly property bool selected: keypad.selectedPreset === index
                    width: Math.max(52, chipText.implicitWidth + 24)
                    height: 38
                    radius: 19
                    color: selected ? sheet.Theme.textPrimary : sheet.Theme.surface
                    border.width: 1
                    border.color: sheet.Theme.border
                    Text {
                        id: chipText
                        anchors.centerIn: parent
                        text: chip.modelData
                        font.pixelSize: 15
                        font.weight: chip.selected ? Font.Bold : Font.Normal
                        color: chip.selected ? sheet.Theme.background : sheet.Theme.textPrimary
                    }
                    MouseArea { anchors.fill: parent; onClicked: keypad._selectPreset(chip.index) }
                }
            }
        }
    }

    NumberKeypad {
        x: 20
        width: sheet.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        dotEnabled: keypad.dotEnabled
        doneEnabled: keypad.canSave
        onDigit: value => keypad._appendDigit(value)
        onDot: keypad._appendDot()
        onBack: keypad._backspace()
        onCancel: Nav.close(sheet.routeId)
        onDone: Nav.close(sheet.routeId, Number(keypad.value))
    }
}

import QtQuick
import QtQuick.Window
import Nalvo

// The amount sheet: Done closes it with the amount (above 0), anything else
// with nothing.
Item {
    id: sheet
    property int routeId
    property string unit
    property real initialAmount: 0
    implicitWidth: 390
    implicitHeight: (Window.height > 0 ? Window.height : 844) * 0.9

    EditAmountBottomSheetState { id: keypad; initialAmount: sheet.initialAmount }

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
                text: Tr.t("search.setAmount")
                font.pixelSize: 24
                font.weight: Font.Bold
                color: sheet.Theme.textPrimary
            }
        }
        Row {
            anchors.left: parent.left
            spacing: 12
            Rectangle {
                width: 48
                height: 48
                radius: 12
                color: sheet.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: "📏"; size: 24 }
            }
            Text {
                id: amountText
                objectName: "amountValue"
                anchors.verticalCenter: parent.verticalCenter
                text: keypad.value
                font.pixelSize: 40
                font.weight: Font.Bold
                color: sheet.Theme.textPrimary
            }
            Text {
                anchors.baseline: amountText.baseline
                text: sheet.unit
                font.pixelSize: 18
                color: sheet.Theme.textSecondary
            }
        }
    }

    NumberKeypad {
        x: 20
        width: sheet.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        withDot: false
        doneEnabled: keypad.canSave
        onDigit: value => keypad.pressDigit(value)
        onBack: keypad.backspace()
        onCancel: Nav.close(sheet.routeId)
        onDone: Nav.close(sheet.routeId, Number(keypad.value))
    }
}

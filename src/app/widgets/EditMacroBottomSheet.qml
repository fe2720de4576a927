import QtQuick
import QtQuick.Window
import Nalvo

// The keypad sheet: Done closes it with the typed digits, anything else
// with nothing.
Item {
    id: sheet
    property int routeId
    property color accent: "black"
    property string initialValue
    property string icon
    property string label
    implicitWidth: 390
    implicitHeight: (Window.height > 0 ? Window.height : 844) * 0.9

    EditMacroBottomSheetState { id: keypad; value: sheet.initialValue }

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: sheet.Theme.surface
        Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 24; color: parent.color }
    }

    Column {
        x: 20
        y: 16
        width: sheet.width - 40
        spacing: 18
        CircleIconButton {
            anchors.left: parent.left
            icon: "back"
            tapAction: function () { Nav.close(sheet.routeId) }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("common.edit_prefix") + " " + sheet.label
            font.pixelSize: 28
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
        }
        Row {
            anchors.left: parent.left
            spacing: 12
            Rectangle {
                width: 48
                height: 48
                radius: 12
                color: Qt.rgba(sheet.accent.r, sheet.accent.g, sheet.accent.b, 0.1)
                Text { anchors.centerIn: parent; text: sheet.icon; font.pixelSize: 24 }
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: keypad.value
                font.pixelSize: 40
                font.weight: Font.Bold
                color: sheet.accent
            }
        }
    }

    Column {
        x: 20
        width: sheet.width - 40
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        spacing: 10
        Repeater {
            model: [["3", "2", "1"], ["6", "5", "4"], ["9", "8", "7"], ["<", "0", ""]]
            Row {
                required property var modelData
                width: parent.width
                spacing: 10
                Repeater {
                    model: modelData
                    PressableScale {
                        id: key
                        required property string modelData
                        width: (sheet.width - 40 - 20) / 3
                        height: 60
                        tapAction: modelData === "" ? null : function () {
                            if (key.modelData === "<") keypad.backspace()
                            else keypad.pressDigit(Number(key.modelData))
                        }
                        Rectangle {
                            width: key.width
                            height: key.height
                            radius: 14
                            visible: key.modelData !== ""
                            color: sheet.Theme.surfaceRaised
                            Text {
                                anchors.centerIn: parent
                                text: key.modelData === "<" ? "⌫" : key.modelData
                                font.pixelSize: 26
                                font.weight: Font.DemiBold
                                color: sheet.Theme.textPrimary
                            }
                        }
                    }
                }
            }
        }
        Row {
            width: parent.width
            spacing: 10
            PressableScale {
                id: cancel
                width: (parent.width - 10) / 2
                height: 54
                tapAction: function () { Nav.close(sheet.routeId) }
                Rectangle {
                    width: cancel.width
                    height: cancel.height
                    radius: 16
                    color: sheet.Theme.surfaceRaised
                    border.width: 1
                    border.color: sheet.Theme.border
                    Text { anchors.centerIn: parent; text: Tr.t("common.cancel"); color: sheet.Theme.textPrimary; font.pixelSize: 16; font.weight: Font.Bold }
                }
            }
            PressableScale {
                id: done
                width: (parent.width - 10) / 2
                height: 54
                tapAction: function () { Nav.close(sheet.routeId, keypad.value) }
                Rectangle {
                    width: done.width
                    height: done.height
                    radius: 16
                    color: "black"
                    Text { anchors.centerIn: parent; text: Tr.t("common.done"); color: "white"; font.pixelSize: 16; font.weight: Font.Bold }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// The weight sheet: kilograms on a keypad (one decimal) and the day on a
// wheel of the last 15 days. Done closes it with the result; every other
// way of closing it returns nothing.
Item {
    id: sheet
    property int routeId
    property var state: null
    readonly property real screenHeight: Window.height > 0 ? Window.height : 844
    readonly property bool compact: screenHeight < 700
    readonly property real rowHeight: compact ? 30 : 40
    readonly property real keyHeight: compact ? 48 : 60
    readonly property real gap: compact ? 8 : 12

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: screenHeight * (compact ? 0.95 : 0.90)

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 28
        color: sheet.Theme.background
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        id: column
        x: 20
        y: sheet.compact ? 14 : 20
        width: parent.width - 40
        spacing: sheet.gap + 4

        Item {
            width: parent.width
            height: 44
            CircleIconButton {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                icon: "back"
                tapAction: function () { sheet.state.cancel() }
            }
            AppText {
                anchors.centerIn: parent
                kind: Kit.Title
                text: Tr.t("widget.logWeight")
            }
        }

        Rectangle {
            width: parent.width
            height: cardColumn.implicitHeight + 2 * sheet.gap + 8
            radius: 22
            color: sheet.Theme.surface
            border.width: 1
            border.color: sheet.Theme.border

            Column {
                id: cardColumn
                x: 16
                y: sheet.gap + 4
                width: parent.width - 32
                spacing: sheet.gap

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 10
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: "⚖️"
                        font.pixelSize: sheet.compact ? 24 : 30
                    }
                    AppText {
                        anchors.verticalCenter: parent.verticalCenter
                        kind: Kit.Stat
                        font.pixelSize: sheet.compact ? 30 : 38
                        text: Tr.t("widget.weightDisplay", { value: sheet.state ? sheet.state.value : "" })
                    }
                }

                Tumbler {
                    id: wheel
                    width: parent.width
                    height: sheet.rowHeight * 3
                    visibleItemCount: 3
                    wrap: false
                    model: sheet.state ? sheet.state.dates : []
                    onCurrentIndexChanged: if (sheet.state) sheet.state.selectRow(currentIndex)
                    delegate: Item {
                        id: row
                        required property string modelData
                        required property int index
                        width: wheel.width
                        height: sheet.rowHeight
                        readonly property bool selected: sheet.state && sheet.state.selectedIndex === index
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / 2.2
                        Rectangle {
                            anchors.fill: parent
                            anchors.leftMargin: 24
                            anchors.rightMargin: 24
                            radius: 10
                            visible: row.selected
                            color: Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.16)
                        }
                        Text {
                            anchors.centerIn: parent
                            text: row.modelData
                            font.pixelSize: sheet.compact ? 14 : 16
                            font.weight: row.selected ? Font.Bold : Font.Normal
                            color: sheet.Theme.textPrimary
                        }
                    }
                }
            }
        }

        // Keys, each row in the reading direction.
        Column {
            width: parent.width
            spacing: sheet.gap
            Repeater {
                model: [["3", "2", "1"], ["6", "5", "4"], ["9", "8", "7"], ["back", "0", "."]]
                delegate: Row {
                    id: keyRow
                    required property var modelData
                    spacing: sheet.gap
                    Repeater {
                        model: keyRow.modelData
                        delegate: PressableScale {
                            id: key
                            required property string modelData
                            objectName: "weightKey_" + modelData
                            width: (column.width - 2 * sheet.gap) / 3
                            height: sheet.keyHeight
                            pressedScale: 0.94
                            tapAction: function () {
                                if (key.modelData === "back") sheet.state.pressBackspace()
                                else if (key.modelData === ".") sheet.state.pressDecimal()
                                else sheet.state.pressDigit(parseInt(key.modelData))
                            }
                            Rectangle {
                                width: key.width
                                height: key.height
                                radius: 18
                                color: sheet.Theme.surface
                                border.width: 1
                                border.color: sheet.Theme.border
                                Text {
                                    anchors.centerIn: parent
                                    visible: key.modelData !== "back"
                                    text: key.modelData
                                    font.pixelSize: sheet.compact ? 22 : 26
                                    font.weight: Font.DemiBold
                                    color: sheet.Theme.textPrimary
                                }
                                Text {
                                    anchors.centerIn: parent
                                    visible: key.modelData === "back"
                                    text: "⌫"
                                    font.pixelSize: sheet.compact ? 22 : 26
                                    color: sheet.Theme.textPrimary
                                }
                            }
                        }
                    }
                }
            }
        }

        Row {
            width: parent.width
            spacing: 12
            PressableScale {
                id: cancelButton
                width: (parent.width - 12) / 2
                height: 54
                tapAction: function () { sheet.state.cancel() }
                Rectangle {
                    width: cancelButton.width
                    height: cancelButton.height
                    radius: 16
                    color: sheet.Theme.surfaceRaised
                    border.width: 1
                    border.color: sheet.Theme.border
                    Text {
                        anchors.centerIn: parent
                        text: Tr.t("common.cancel")
                        font.pixelSize: 16
                        font.weight: Font.Bold
                        color: sheet.Theme.textPrimary
                    }
                }
            }
            PrimaryButton {
                objectName: "weightDone"
                width: (parent.width - 12) / 2
                label: Tr.t("common.done")
                pressAction: function () { sheet.state.done() }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// The portion of a product meal: amount or servings, the mode switch and the
// whole package. Every action calls `changed` with the new portion.
Rectangle {
    id: picker
    objectName: "portionPicker"
    property var portion
    signal changed(var portion)
    implicitHeight: column.implicitHeight + 32
    radius: 16
    color: picker.Theme.surface
    border.width: 1
    border.color: picker.Theme.border

    PortionPickerState {
        id: rules
        portion: picker.portion
        onChanged: portion => picker.changed(portion)
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: picker.width - 32
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Rectangle {
                width: 34
                height: 34
                radius: 10
                color: picker.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: "📏"; size: 18 }
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: Tr.t("search.amount")
                font.pixelSize: 16
                font.weight: Font.Bold
                color: picker.Theme.textPrimary
            }
            PressableScale {
                objectName: "fullPackage"
                visible: rules.showFullPackage
                implicitWidth: packageRow.implicitWidth + 20
                implicitHeight: 32
                tapAction: function () { rules.takeFullPackage() }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: picker.Theme.surfaceRaised
                    Row {
                        id: packageRow
                        anchors.centerIn: parent
                        spacing: 4
                        KitEmoji { emoji: "🛒"; size: 14 }
                        Text {
                            text: Tr.t("search.addFullPackage")
                            font.pixelSize: 12
                            font.weight: Font.Medium
                            color: picker.Theme.textPrimary
                        }
                    }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [{ mode: "servings", label: Tr.t("search.servingsNumber") }, { mode: "amount", label: rules.unit }]
                Rectangle {
                    id: modeButton
                    required property var modelData
                    readonly property bool selected: (modelData.mode === "amount") === rules.amountMode
                    objectName: "mode_" + modelData.mode
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.preferredHeight: 38
                    radius: 12
                    color: selected ? picker.Theme.textPrimary : "transparent"
                    border.width: 1
                    border.color: picker.Theme.border
                    Text {
                        anchors.centerIn: parent
                        text: modeButton.modelData.label
                        font.pixelSize: 14
                        font.weight: modeButton.selected ? Font.Bold : Font.Normal
                        color: modeButton.selected ? picker.Theme.background : picker.Theme.textPrimary
                    }
                    MouseArea { anchors.fill: parent; onClicked: rules.setMode(modeButton.modelData.mode) }
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PressableScale {
                objectName: "portionMinus"
                implicitWidth: 40
                implicitHeight: 40
                tapAction: function () { rules.decrease() }
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: picker.Theme.surfaceRaised
                    KitIcon { anchors.centerIn: parent; name: "minus"; size: 18; color: picker.Theme.textPrimary }
                }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: 40
                Row {
                    anchors.centerIn: parent
                    spacing: 6
                    Text {
                        objectName: "portionValue"
                        text: rules.valueText
                        font.pixelSize: 22
                        font.weight: Font.Bold
                        color: picker.Theme.textPrimary
                    }
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: "✏️"; size: 12 }
                }
                MouseArea { anchors.fill: parent; onClicked: rules.editValue() }
            }
            PressableScale {
                objectName: "portionPlus"
                implicitWidth: 40
                implicitHeight: 40
                tapAction: function () { rules.increase() }
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: picker.Theme.surfaceRaised
                    KitIcon { anchors.centerIn: parent; name: "plus"; size: 18; color: picker.Theme.textPrimary }
                }
            }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: rules.amountMode ? Tr.t("search.servingsCount", { count: rules.servingsText })
                                   : Tr.t("search.servingSize", { size: rules.servingSizeText, unit: rules.unit })
            font.pixelSize: 12
            color: picker.Theme.textSecondary
        }
    }
}

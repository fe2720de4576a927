import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// Adding water to the selected day: an amount in litres or a quick amount.
VitalSheetFrame {
    id: sheet
    objectName: "waterInputSheet"
    property StepsWidgetState vital: null
    emoji: "💧"
    title: Tr.t("steps.addWater")

    function closeIf(added) { if (added) Nav.close(sheet.routeId) }

    Column {
        width: parent.width
        spacing: 14
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8
            TextField {
                id: amount
                objectName: "waterAmount"
                width: 140
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 28
                font.bold: true
                text: "0.50"
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator { regularExpression: /^\d*\.?\d{0,2}$/ }
                onTextEdited: {
                    const next = sheet.vital ? sheet.vital.waterFieldText(text) : text
                    if (next !== text) { text = next; cursorPosition = text.length }
                }
            }
            AppText { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("steps.liters") }
        }
        AppText { width: parent.width; kind: Kit.Caption; text: Tr.t("steps.quickAdd") }
        RowLayout {
            width: parent.width
            spacing: 10
            Repeater {
                model: [{ label: "0.25", litres: 0.25 }, { label: "0.50", litres: 0.5 }, { label: "1.00", litres: 1.0 }]
                delegate: VitalPill {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: 40
                    label: Tr.t("steps.litersAmount", { amount: modelData.label })
                    color: Qt.rgba(0.13, 0.59, 0.95, 0.12)
                    textColor: "#1E88E5"
                    tapAction: function () { sheet.closeIf(sheet.vital.addWaterLitres(modelData.litres)) }
                }
            }
        }
        PrimaryButton {
            objectName: "waterAddButton"
            width: parent.width
            label: Tr.t("common.add")
            pressAction: function () { sheet.closeIf(sheet.vital.addWaterText(amount.text)) }
        }
    }
}

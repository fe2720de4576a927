import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The daily steps goal: a number field with presets; Save closes it only
// when the goal is accepted.
Item {
    id: dialog
    objectName: "stepsGoalDialog"
    property int routeId
    property StepsWidgetState vital: null
    property string initialText: "10,000"

    implicitWidth: 330
    implicitHeight: column.implicitHeight + 48

    MouseArea { anchors.fill: parent }
    Rectangle { anchors.fill: parent; radius: 20; color: dialog.Theme.surface }

    ColumnLayout {
        id: column
        x: 24; y: 24
        width: parent.width - 48
        spacing: 14
        RowLayout {
            spacing: 10
            Rectangle {
                width: 36; height: 36; radius: 10
                color: Qt.rgba(0.13, 0.59, 0.95, 0.15)
                Text { anchors.centerIn: parent; text: "👟"; font.pixelSize: 18 }
            }
            AppText { Layout.fillWidth: true; kind: Kit.Title; text: Tr.t("steps.changeStepsGoal"); wrapMode: Text.Wrap }
        }
        AppText { Layout.fillWidth: true; kind: Kit.Caption; text: Tr.t("steps.setDailyGoal"); wrapMode: Text.Wrap }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            TextField {
                id: field
                objectName: "goalField"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 24
                font.bold: true
                text: dialog.initialText
                inputMethodHints: Qt.ImhDigitsOnly
                // Digits only; the prefilled and preset texts keep their commas until edited.
                validator: RegularExpressionValidator { regularExpression: /^[\d,]*$/ }
                onTextEdited: text = text.replace(/,/g, "")
            }
            AppText { text: Tr.t("steps.step") }
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [5000, 8000, 10000, 12000, 15000]
                delegate: VitalPill {
                    required property int modelData
                    objectName: "preset" + modelData
                    label: dialog.vital ? dialog.vital.presetText(modelData) : ""
                    color: dialog.Theme.surfaceRaised
                    textColor: dialog.Theme.textPrimary
                    tapAction: function () { field.text = dialog.vital.presetText(modelData) }
                }
            }
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 24
            AppText {
                text: Tr.t("common.cancel")
                color: dialog.Theme.accent
                font.weight: Font.DemiBold
                MouseArea { anchors.fill: parent; anchors.margins: -10; onClicked: Nav.close(dialog.routeId) }
            }
            AppText {
                objectName: "goalSave"
                text: Tr.t("common.save")
                color: dialog.Theme.textPrimary
                font.weight: Font.Bold
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    onClicked: if (dialog.vital.saveGoal(field.text)) Nav.close(dialog.routeId)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// A whole number between minimum and maximum, changed one step at a time.
// It holds no value: a step calls changeAction(next) and the caller binds
// the new `value`.
Rectangle {
    id: stepper
    property int value: 0
    property int minimum: 0
    property int maximum: 100
    property int step: 1
    property string unit
    property var changeAction: null

    function bump(direction) {
        const next = Kit.stepperNext(value, direction, minimum, maximum, step)
        if (next === value) return
        Haptics.selectionClick()
        if (changeAction) changeAction(next) // qmllint disable type
    }

    implicitWidth: 300
    implicitHeight: Math.max(56, centre.implicitHeight + 8)
    color: stepper.Theme.surfaceRaised
    border.width: 1
    border.color: stepper.Theme.border
    radius: 16

    RowLayout {
        anchors.fill: parent
        spacing: 0
        StepButton {
            objectName: "minus"
            icon: "minus"
            enabledFlag: stepper.value > stepper.minimum
            color: stepper.Theme.textPrimary
            tapAction: () => stepper.bump(-1)
        }
        Column {
            id: centre
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Value
                font.pixelSize: 22
                text: stepper.value
            }
            AppText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                kind: Kit.Caption
                text: stepper.unit
                visible: text !== ""
            }
        }
        StepButton {
            objectName: "plus"
            icon: "plus"
            enabledFlag: stepper.value < stepper.maximum
            color: stepper.Theme.textPrimary
            tapAction: () => stepper.bump(1)
        }
    }
}

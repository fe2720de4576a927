import QtQuick
import QtQuick.Controls
import Nalvo

// A number with round minus and plus buttons and a field to type it. The
// typed text is handed over when the field loses focus (or Done is
// pressed); while it has focus, a changed value does not overwrite it.
Column {
    id: stepper
    property string label
    property string value
    property real fieldWidth: 52
    property bool decimal: false
    property var stepAction: null     // function (direction)
    property var commitAction: null   // function (text)
    property var draftAction: null    // function (text), on every edit
    spacing: 4

    onValueChanged: if (!field.activeFocus) field.text = value

    AppText {
        anchors.horizontalCenter: parent.horizontalCenter
        kind: Kit.Caption
        text: stepper.label
    }
    Row {
        spacing: 4
        StepCircle { anchors.verticalCenter: parent.verticalCenter; icon: "minus"; tapAction: function () { stepper.stepAction(-1) } } // qmllint disable type
        TextField {
            id: field
            objectName: "stepperField"
            anchors.verticalCenter: parent.verticalCenter
            width: stepper.fieldWidth
            height: 36
            padding: 2
            text: stepper.value
            horizontalAlignment: Text.AlignHCenter
            LayoutMirroring.enabled: false
            font.weight: Font.Bold
            color: stepper.Theme.textPrimary
            inputMethodHints: stepper.decimal ? Qt.ImhFormattedNumbersOnly : Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: stepper.decimal ? /[0-9.]*/ : /[0-9]*/ }
            background: Rectangle {
                radius: 10
                color: stepper.Theme.inputFill
                border.color: field.activeFocus ? stepper.Theme.accent : stepper.Theme.border
                border.width: 0.8
            }
            onActiveFocusChanged: {
                if (activeFocus) selectAll()
                else {
                    stepper.commitAction(text) // qmllint disable type
                    text = stepper.value
                }
            }
            onTextEdited: if (stepper.draftAction) stepper.draftAction(text) // qmllint disable type
            onAccepted: focus = false
        }
        StepCircle { anchors.verticalCenter: parent.verticalCenter; icon: "plus"; tapAction: function () { stepper.stepAction(1) } } // qmllint disable type
    }
}

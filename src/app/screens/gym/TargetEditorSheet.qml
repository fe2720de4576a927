import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The targets of one plan exercise, in the kit's bottom sheet: sets, reps
// and weight (or none). Done returns the edited exercise; any other way of
// closing returns nothing.
Column {
    id: editor
    property int routeId
    property var planExercise
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    width: parent ? parent.width : 358
    spacing: 16

    TargetEditorSheetState {
        id: target
        routeId: editor.routeId
        planExercise: editor.planExercise
    }

    AppText { width: parent.width; kind: Kit.Title; horizontalAlignment: Text.AlignLeft; text: Tr.t("gym.target") }

    TargetRow {
        label: Tr.t("gym.sets")
        TargetStepperBox {
            Layout.fillWidth: true
            value: String(target.sets)
            canDecrease: target.canDecreaseSets
            canIncrease: target.canIncreaseSets
            stepAction: function (direction) { target.stepSets(direction) }
        }
    }
    TargetRow {
        label: Tr.t("gym.reps")
        TextField {
            objectName: "repsField"
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            horizontalAlignment: Text.AlignHCenter
            placeholderText: "8-12"
            placeholderTextColor: editor.Theme.textSecondary
            color: editor.Theme.textPrimary
            text: target.repsText
            onTextEdited: target.repsText = text
            background: Rectangle { radius: 12; color: editor.Theme.inputFill; border.color: editor.Theme.border; border.width: 0.8 }
        }
    }
    TargetRow {
        label: Tr.t("gym.weight")
        TargetStepperBox {
            Layout.fillWidth: true
            visible: !target.noWeight
            value: target.weightText + " " + Tr.t("gym.kg")
            canDecrease: target.canDecreaseWeight
            canIncrease: target.canIncreaseWeight
            stepAction: function (direction) { target.stepWeight(direction) }
        }
        Item { Layout.fillWidth: true; visible: target.noWeight; Layout.preferredHeight: 44 }
    }

    PressableScale {
        objectName: "noTargetWeight"
        width: parent.width
        height: 40
        tapAction: function () { target.toggleNoWeight() }
        // Anchored to the start edge: a row left unplaced stays at the left
        // in right-to-left layouts.
        Row {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: 22
                height: 22
                radius: 6
                color: target.noWeight ? editor.Theme.accent : "transparent"
                border.color: target.noWeight ? editor.Theme.accent : editor.Theme.textSecondary
                border.width: 1.4
                KitIcon { anchors.centerIn: parent; visible: target.noWeight; name: "check"; size: 16; color: "white" }
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                color: target.noWeight ? editor.Theme.accent : editor.Theme.textPrimary
                text: Tr.t("gym.no_target_weight")
            }
        }
    }

    PrimaryButton {
        objectName: "doneButton"
        width: parent.width
        label: Tr.t("common.done")
        pressAction: function () { target.done() }
    }
    Item { width: 1; height: editor.keyboardInset }
}

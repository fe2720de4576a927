import QtQuick
import QtQuick.Layouts
import Nalvo

// One set of the log: its number, reps and (unless bodyweight) weight,
// duplicate and remove.
Rectangle {
    id: card
    property int position
    property int reps
    property string weightText
    property bool showWeight: true
    property var stepRepsAction
    property var stepWeightAction
    property var typeRepsAction
    property var typeWeightAction
    property var draftAction
    property var duplicateAction
    property var removeAction

    implicitHeight: 88
    radius: 16
    color: card.Theme.surface
    border.color: card.Theme.border
    border.width: 0.8

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 6
        spacing: 6
        Rectangle {
            Layout.alignment: Qt.AlignVCenter
            width: 28
            height: 28
            radius: 14
            color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.14)
            AppText {
                anchors.centerIn: parent
                color: card.Theme.accent
                font.weight: Font.Bold
                text: String(card.position)
            }
        }
        ExerciseStepper {
            Layout.alignment: Qt.AlignVCenter
            label: Tr.t("gym.reps")
            value: String(card.reps)
            fieldWidth: 52
            stepAction: card.stepRepsAction
            commitAction: card.typeRepsAction
            draftAction: function (text) { card.draftAction("reps", text) }
        }
        ExerciseStepper {
            Layout.alignment: Qt.AlignVCenter
            visible: card.showWeight
            label: Tr.t("gym.weight_kg")
            value: card.weightText
            fieldWidth: 56
            decimal: true
            stepAction: card.stepWeightAction
            commitAction: card.typeWeightAction
            draftAction: function (text) { card.draftAction("weight", text) }
        }
        Item { Layout.fillWidth: true }
        Column {
            Layout.alignment: Qt.AlignVCenter
            StepCircle { icon: "copy"; tapAction: card.duplicateAction; tip: Tr.t("gym.duplicate_set") }
            StepCircle { icon: "close"; tapAction: card.removeAction }
        }
    }
}

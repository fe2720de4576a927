import QtQuick
import Nalvo

// A question with two answers: false on the left button, true on the accent one.
RecipeDialogFrame {
    id: dialog
    property int routeId
    property string body
    property string noLabel
    property string yesLabel
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: dialog.body
    }
    Row {
        width: parent.width
        spacing: 12
        Repeater {
            model: [ { label: dialog.noLabel, answer: false }, { label: dialog.yesLabel, answer: true } ]
            delegate: PressableScale {
                id: choice
                required property var modelData
                objectName: modelData.answer ? "answerYes" : "answerNo"
                width: (dialog.width - 48 - 12) / 2
                height: 48
                tapAction: function () { Nav.close(dialog.routeId, choice.modelData.answer) }
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: choice.modelData.answer ? dialog.Theme.accent : dialog.Theme.inputFill
                    AppText {
                        anchors.centerIn: parent
                        width: parent.width - 12
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        kind: Kit.Section
                        color: choice.modelData.answer ? "white" : dialog.Theme.textSecondary
                        text: choice.modelData.label
                    }
                }
            }
        }
    }
}

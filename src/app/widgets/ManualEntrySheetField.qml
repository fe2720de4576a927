import QtQuick
import QtQuick.Controls
import Nalvo

// One field of the manual entry sheet: label, input and the error below it.
// It holds no value of its own: it reports edits and shows `value`.
Column {
    id: root
    property string label
    property string hint: numeric ? "0" : ""
    property string value
    property string errorKey
    property bool numeric: false
    signal edited(string text)
    spacing: 0

    FieldLabel { label: root.label }
    TextField {
        id: input
        objectName: root.objectName !== "" ? root.objectName + "Input" : ""
        width: parent.width
        height: 50
        text: root.value
        placeholderText: root.hint
        placeholderTextColor: root.Theme.textSecondary
        color: root.Theme.textPrimary
        font.pixelSize: 15
        horizontalAlignment: Text.AlignLeft
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        leftPadding: 14
        rightPadding: 14
        onTextEdited: {
            root.edited(text)
            // Characters the filter dropped leave the field too.
            if (text !== root.value) text = Qt.binding(function () { return root.value })
        }
        onAccepted: Qt.inputMethod.hide() // qmllint disable type
        background: Rectangle {
            radius: 14
            color: root.Theme.inputFill
            border.width: 1
            border.color: root.errorKey !== "" ? root.Theme.danger
                        : input.activeFocus ? root.Theme.textPrimary : root.Theme.border
        }
    }
    Text {
        visible: root.errorKey !== ""
        width: parent.width
        topPadding: 4
        leftPadding: 4
        text: root.errorKey !== "" ? Tr.t(root.errorKey) : ""
        color: root.Theme.danger
        font.pixelSize: 12
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }
}

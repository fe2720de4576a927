import QtQuick
import QtQuick.Controls
import Nalvo

// A text field of the settings editors: optional label, input with a hint
// and a suffix, and a message under it. It shows `value` and reports edits;
// a `validator` refuses other input.
Column {
    id: root
    property string label
    property string hint
    property string suffix
    property string value
    property string message
    property bool editable: true
    property bool numeric: false
    property var validator: null
    property int maximumLength: 32767
    property var editAction: null
    property var focusAction: null
    spacing: 4

    AppText {
        visible: root.label !== ""
        width: parent.width
        kind: Kit.Caption
        text: root.label
    }
    TextField {
        id: input
        width: parent.width
        height: 50
        text: root.value
        readOnly: !root.editable
        validator: root.validator
        maximumLength: root.maximumLength
        placeholderText: root.hint
        placeholderTextColor: root.Theme.textSecondary
        color: root.editable ? root.Theme.textPrimary : root.Theme.textSecondary
        font.pixelSize: 15
        horizontalAlignment: Text.AlignLeft
        inputMethodHints: root.numeric ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        // The suffix sits at the end edge: room for it there.
        leftPadding: 14 + (LayoutMirroring.enabled && root.suffix !== "" ? suffixText.implicitWidth + 6 : 0)
        rightPadding: 14 + (!LayoutMirroring.enabled && root.suffix !== "" ? suffixText.implicitWidth + 6 : 0)
        onTextEdited: if (root.editAction) root.editAction(text) // qmllint disable type
        onActiveFocusChanged: if (activeFocus && root.focusAction) root.focusAction() // qmllint disable type
        onAccepted: Qt.inputMethod.hide() // qmllint disable type
        background: Rectangle {
            radius: 14
            color: root.Theme.inputFill
            border.width: 1
            border.color: root.message !== "" ? root.Theme.danger
                        : input.activeFocus ? root.Theme.textPrimary : root.Theme.border
        }
        AppText {
            id: suffixText
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            kind: Kit.Caption
            text: root.suffix
        }
    }
    AppText {
        visible: root.message !== ""
        width: parent.width
        text: root.message
        color: root.Theme.danger
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
}

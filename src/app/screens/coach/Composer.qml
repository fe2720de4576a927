import QtQuick
import QtQuick.Controls
import Nalvo

// The input bar: a field of 1 to 6 lines and the send or stop button.
Rectangle {
    id: composer
    readonly property real bottomInset: 12
    implicitHeight: Math.max(38, field.implicitHeight) + 20 + bottomInset
    color: composer.Theme.background

    ComposerState { id: logic; chat: ChatController; user: UserController; assistants: AssistantController; language: LanguageController }

    Rectangle {
        anchors.fill: parent
        anchors.margins: 10
        anchors.bottomMargin: 10 + composer.bottomInset
        radius: 22
        color: composer.Theme.inputFill
        border.width: 1
        border.color: composer.Theme.border

        Flickable {
            id: scroller
            anchors.left: parent.left
            anchors.right: button.left
            anchors.leftMargin: 14
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            // Six lines at most; more scrolls.
            height: Math.min(field.implicitHeight, 6 * 22 + 12)
            contentHeight: field.implicitHeight
            clip: true
            interactive: contentHeight > height
            TextArea.flickable: TextArea {
                id: field
                objectName: "composerField"
                enabled: !logic.locked
                // The style's placeholder keeps to one line and cuts a long
                // hint (the locked one); this one wraps and the field grows.
                implicitHeight: Math.max(contentHeight, hint.visible ? hint.implicitHeight : 0) + topPadding + bottomPadding
                color: composer.Theme.textPrimary
                horizontalAlignment: Text.AlignLeft
                wrapMode: TextEdit.Wrap
                font.pointSize: Kit.pointSize(15.5)
                background: null
                leftPadding: 0
                rightPadding: 0
                text: logic.text
                onTextChanged: if (text !== logic.text) logic.text = text
                // Input past the limit is refused.
                onLengthChanged: if (length > logic.maxLength) remove(logic.maxLength, length)

                Text {
                    id: hint
                    objectName: "composerHint"
                    x: field.leftPadding
                    y: field.topPadding
                    width: field.width - field.leftPadding - field.rightPadding
                    visible: field.length === 0 && field.preeditText === ""
                    text: logic.hint
                    horizontalAlignment: field.horizontalAlignment
                    wrapMode: Text.Wrap
                    font: field.font
                    color: composer.Theme.textSecondary
                }
            }
        }

        Rectangle {
            id: button
            objectName: "composerButton"
            anchors.right: parent.right
            anchors.rightMargin: 5
            anchors.verticalCenter: parent.verticalCenter
            width: 38
            height: 38
            radius: 19
            color: logic.buttonActive ? composer.Theme.accent : composer.Theme.muted
            Text {
                anchors.centerIn: parent
                text: logic.showsStop ? "■" : "↑"
                font.pixelSize: logic.showsStop ? 14 : 20
                font.bold: true
                color: logic.buttonActive ? "white" : (composer.Theme.dark ? "white" : "black")
            }
            TapHandler { onTapped: logic.press() }
        }
    }
}

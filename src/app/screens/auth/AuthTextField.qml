import QtQuick
import QtQuick.Controls
import Nalvo

// A field of the sign-in sheets: the hint inside, an icon at the start,
// filled light grey with corners of 12 and no border line; a password field
// ends in an eye button. The message of a failed rule shows under it.
Column {
    id: field
    property string hint
    property string iconName
    property bool isPassword: false
    property bool isPasswordVisible: false
    property var togglePasswordAction: null
    property string errorText
    property alias text: input.text
    property int inputMethodHints: Qt.ImhNone
    signal edited(string text)

    spacing: 6
    width: parent ? parent.width : 300

    Rectangle {
        width: parent.width
        height: 56
        radius: 12
        color: "#F5F5F5"
        border.width: field.errorText !== "" ? 1 : 0
        border.color: "#E53935"

        AuthIcon {
            id: leading
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            name: field.iconName
            size: 22
            color: "#757575"
        }
        TextField {
            id: input
            anchors.left: leading.right
            anchors.leftMargin: 12
            anchors.right: eye.visible ? eye.left : parent.right
            anchors.rightMargin: eye.visible ? 4 : 16
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: field.hint
            placeholderTextColor: "#9E9E9E"
            color: "black"
            font.pixelSize: 16
            echoMode: field.isPassword && !field.isPasswordVisible ? TextInput.Password : TextInput.Normal
            inputMethodHints: field.inputMethodHints
            horizontalAlignment: Text.AlignLeft // the start: mirrored in right-to-left
            leftPadding: 0
            rightPadding: 0
            background: null
            onTextEdited: field.edited(text)
        }
        AbstractButton {
            id: eye
            visible: field.isPassword
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 40
            implicitHeight: 40
            contentItem: Item {
                AuthIcon {
                    anchors.centerIn: parent
                    name: field.isPasswordVisible ? "eye" : "eyeOff"
                    size: 22
                    color: "#757575"
                }
            }
            background: null
            onClicked: if (field.togglePasswordAction) field.togglePasswordAction() // qmllint disable type
        }
    }
    Text {
        visible: field.errorText !== ""
        width: parent.width
        leftPadding: 12
        rightPadding: 12
        text: field.errorText
        color: "#D32F2F"
        font.pixelSize: 12
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignLeft
    }
}

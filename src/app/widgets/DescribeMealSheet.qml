import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// The description road: a text of up to 400 characters sent to the analysis
// service. The sheet closes once the service has taken it; on any failure it
// stays open with the text (the state shows the error toast).
Item {
    id: sheet
    property int routeId
    property var state: null
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: content.implicitHeight + 24 + 24 + keyboardInset

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    // The sheet is for typing: the first keystroke goes into the field.
    Component.onCompleted: field.forceActiveFocus()

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: sheet.Theme.surface
        Rectangle { // square lower corners
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Rectangle {
        y: 10
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }

    Column {
        id: content
        x: 20
        y: 30
        width: parent.width - 40
        spacing: 16

        SheetHeader { title: Tr.t("meals.describeMeal") }

        Rectangle {
            width: parent.width
            height: field.lineHeight * 4 + 28
            radius: 14
            color: sheet.Theme.inputFill
            border.width: 1
            border.color: field.activeFocus ? sheet.Theme.textPrimary : sheet.Theme.border

            Flickable {
                id: flick
                anchors.fill: parent
                anchors.margins: 2
                contentWidth: width
                contentHeight: field.implicitHeight
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                TextArea.flickable: TextArea {
                    id: field
                    objectName: "descriptionField"
                    readonly property real lineHeight: fontMetrics.height
                    // The start edge: mirrored in Arabic, left in English.
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: TextEdit.Wrap
                    font.pixelSize: 15
                    color: sheet.Theme.textPrimary
                    background: null
                    padding: 12
                    text: sheet.state ? sheet.state.text : ""
                    onTextChanged: {
                        if (!sheet.state) return
                        if (length > sheet.state.maxLength) remove(sheet.state.maxLength, length)
                        else if (text !== sheet.state.text) sheet.state.text = text
                    }
                    FontMetrics { id: fontMetrics; font: field.font }
                    Text { // the hint, wrapped rather than cut
                        anchors.fill: parent
                        anchors.margins: field.padding
                        visible: field.length === 0 && field.preeditText === ""
                        text: Tr.t("meals.descriptionHint")
                        color: sheet.Theme.textSecondary
                        font: field.font
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignLeft
                    }
                }
            }
        }

        PrimaryButton {
            label: Tr.t("meals.addMeal")
            busy: sheet.state ? sheet.state.busy : false
            pressAction: function () { sheet.state.submit() }
        }
    }
}

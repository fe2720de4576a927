import QtQuick
import QtQuick.Controls
import Nalvo

// The notes of a meal photo: Save closes with the text as typed (which may be
// empty); every other way of closing gives no answer.
MealSheetFrame {
    id: sheet
    objectName: "mealNotesSheet"
    property int routeId

    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("camera.addNotes")
        font.pixelSize: 20
        font.weight: Font.Bold
        color: sheet.Theme.textPrimary
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("camera.addNotesDescription")
        font.pixelSize: 14
        color: sheet.Theme.textSecondary
        wrapMode: Text.Wrap
    }
    TextArea {
        id: field
        objectName: "notesField"
        width: parent.width
        height: Math.max(3 * font.pixelSize * 1.4, Math.min(contentHeight, 3 * font.pixelSize * 1.4))
                + topPadding + bottomPadding
        // Right to left in both languages.
        horizontalAlignment: Text.AlignRight
        LayoutMirroring.enabled: false
        wrapMode: TextEdit.Wrap
        font.pixelSize: 15
        color: sheet.Theme.textPrimary
        background: Rectangle { radius: 12; color: sheet.Theme.inputFill }
        onTextChanged: if (text.length > 200) text = text.substring(0, 200)
        // The control's own placeholder stays on one line; the hint needs two.
        Text {
            x: field.leftPadding
            y: field.topPadding
            width: field.width - field.leftPadding - field.rightPadding
            visible: field.length === 0 && field.preeditText.length === 0
            horizontalAlignment: Text.AlignRight
            LayoutMirroring.enabled: false
            wrapMode: Text.Wrap
            text: Tr.t("camera.notesPlaceholder")
            font: field.font
            color: sheet.Theme.textSecondary
        }
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignRight
        text: field.text.length + "/200"
        font.pixelSize: 12
        color: sheet.Theme.textSecondary
    }
    PrimaryButton {
        objectName: "saveNotes"
        width: parent.width
        label: Tr.t("common.save")
        pressAction: function () { Nav.close(sheet.routeId, field.text) }
    }
}

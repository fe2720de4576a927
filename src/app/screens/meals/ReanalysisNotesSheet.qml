import QtQuick
import QtQuick.Controls
import Nalvo

// The notes of a re-analysis: Save closes with the text (which may be
// empty); every other way of closing returns nothing. What is typed goes
// straight into the page's notes, so a later Save of the page writes it.
MealSheetFrame {
    id: sheet
    property int routeId
    property MealDetailsScreenState page

    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("widget.addNotesTitle")
        font.pixelSize: 20
        font.weight: Font.Bold
        color: sheet.Theme.textPrimary
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignLeft
        text: Tr.t("widget.addNotesSubtitle")
        font.pixelSize: 14
        color: sheet.Theme.textSecondary
        wrapMode: Text.Wrap
    }
    TextArea {
        id: field
        objectName: "notesField"
        width: parent.width
        height: Math.min(contentHeight, 3 * font.pixelSize * 1.4) + topPadding + bottomPadding
        Component.onCompleted: text = sheet.page ? sheet.page.notes : ""
        // Right to left in both languages.
        horizontalAlignment: Text.AlignRight
        LayoutMirroring.enabled: false
        wrapMode: TextEdit.Wrap
        placeholderText: Tr.t("widget.notesExampleHint")
        font.pixelSize: 15
        color: sheet.Theme.textPrimary
        background: Rectangle { radius: 12; color: sheet.Theme.inputFill }
        onTextChanged: {
            if (text.length > 200) text = text.substring(0, 200)
            else if (sheet.page) sheet.page.notes = text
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

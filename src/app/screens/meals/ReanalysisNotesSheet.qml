import QtQuick
import QtQuick.Controls
import Nalvo

// The notes of a re-analysis: Save closes with the text (which may be
// empty); every other way of closing returns nothing.
MealSheetFrame {
    id: sheet
    property int routeId
    property string notes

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
        text: sheet.notes
        // Right to left in both languages.
        horizontalAlignment: Text.AlignRight
        LayoutMirroring.enabled: false
        wrapMode: TextEdit.Wrap
        placeholderText: Tr.t("widget.notesExampleHint")
        font.pixelSize: 15
        color: sheet.Theme.textPrimary
        background: Rectangle { radius: 12; color: sheet.Theme.inputFill }
        onTextChanged: if (text.length > 200) text = text.substring(0, 200)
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

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Nalvo

// The name edit: Save closes with the typed name when it is not blank;
// every other way of closing returns nothing.
MealSheetFrame {
    id: sheet
    property int routeId
    property string name
    readonly property bool canSave: field.text.trim().length > 0

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 56
        height: 56
        radius: 28
        color: sheet.Theme.surfaceRaised
        KitEmoji { anchors.centerIn: parent; emoji: "✏️"; size: 26 }
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: Tr.t("widget.editMealName")
        font.pixelSize: 20
        font.weight: Font.Bold
        color: sheet.Theme.textPrimary
    }
    TextArea {
        id: field
        objectName: "mealNameField"
        width: parent.width
        height: 2 * font.pixelSize * 1.4 + topPadding + bottomPadding
        text: sheet.name
        focus: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: TextEdit.Wrap
        placeholderText: Tr.t("widget.mealNameHint")
        font.pixelSize: 17
        color: sheet.Theme.textPrimary
        background: Rectangle { radius: 12; color: sheet.Theme.inputFill }
        onTextChanged: if (text.length > 40) text = text.substring(0, 40)
        Component.onCompleted: forceActiveFocus()
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        text: field.text.length + "/40"
        font.pixelSize: 12
        color: sheet.Theme.textSecondary
    }
    RowLayout {
        width: parent.width
        spacing: 12
        PrimaryButton {
            Layout.fillWidth: true
            label: Tr.t("common.cancel")
            pressAction: function () { Nav.close(sheet.routeId) }
        }
        PrimaryButton {
            objectName: "saveName"
            Layout.fillWidth: true
            label: Tr.t("common.save")
            pressAction: sheet.canSave ? function () { Nav.close(sheet.routeId, field.text) } : null
        }
    }
}

import QtQuick
import Nalvo

// Asks before a kept recipe is removed; answers true for Remove.
RecipeDialogFrame {
    id: dialog
    objectName: "removeRecipeDialog"
    property int routeId
    property string recipeName
    title: Tr.t("suggestions.removeRecipe")

    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 64
        height: 64
        radius: 32
        color: Qt.rgba(0.96, 0.26, 0.21, 0.15)
        KitEmoji { anchors.centerIn: parent; emoji: "🗑️"; size: 30 }
    }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Body
        wrapMode: Text.Wrap
        text: Tr.t("suggestions.removeRecipeConfirm", { name: dialog.recipeName })
    }
    Row {
        width: parent.width
        spacing: 12
        Repeater {
            model: [
                { name: "cancelRemove", labelKey: "common.cancel", answer: false },
                { name: "confirmRemove", labelKey: "suggestions.remove", answer: true }
            ]
            delegate: PressableScale {
                id: choice
                required property var modelData
                objectName: modelData.name
                width: (dialog.width - 48 - 12) / 2
                height: 48
                tapAction: function () { Nav.close(dialog.routeId, choice.modelData.answer) }
                Rectangle {
                    anchors.fill: parent
                    radius: 14
                    color: choice.modelData.answer ? "#F44336" : dialog.Theme.inputFill
                    AppText {
                        anchors.centerIn: parent
                        kind: Kit.Section
                        color: choice.modelData.answer ? "white" : dialog.Theme.textPrimary
                        text: Tr.t(choice.modelData.labelKey)
                    }
                }
            }
        }
    }
}

import QtQuick
import Nalvo

// How many servings to add: Next answers the count, any other way out nothing.
RecipeDialogFrame {
    id: dialog
    objectName: "recipeServingsDialog"
    property int routeId
    property int recipeServings: 1
    property int servings: 1
    title: Tr.t("suggestions.howManyServings")

    KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: "🍽️"; size: 36 }
    AppText {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        kind: Kit.Caption
        text: Tr.t("suggestions.recipeHasServings", { count: dialog.recipeServings })
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 20
        StepButton {
            objectName: "dialogMinus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "minus"
            color: dialog.Theme.textPrimary
            enabledFlag: dialog.servings > 1
            tapAction: function () { if (dialog.servings > 1) dialog.servings -= 1 }
        }
        AppText { objectName: "dialogServings"; anchors.verticalCenter: parent.verticalCenter; kind: Kit.Stat; text: dialog.servings }
        StepButton {
            objectName: "dialogPlus"
            anchors.verticalCenter: parent.verticalCenter
            icon: "plus"
            color: dialog.Theme.textPrimary
            tapAction: function () { dialog.servings += 1 }
        }
    }
    PrimaryButton {
        objectName: "dialogNext"
        width: parent.width
        label: Tr.t("common.next")
        pressAction: function () { Nav.close(dialog.routeId, dialog.servings) }
    }
}

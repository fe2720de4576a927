import QtQuick
import Nalvo

// The meal type to log as; the first tap answers, later taps are ignored.
RecipeDialogFrame {
    id: dialog
    objectName: "recipeMealTypeDialog"
    property int routeId
    property bool chosen: false
    title: Tr.t("suggestions.selectMealType")

    Grid {
        anchors.horizontalCenter: parent.horizontalCenter
        columns: 2
        spacing: 12
        Repeater {
            model: [
                { labelKey: "meals.breakfast", emoji: "☀️", mealType: "breakfast" },
                { labelKey: "meals.lunch", emoji: "🍽️", mealType: "lunch" },
                { labelKey: "meals.dinner", emoji: "🍱", mealType: "dinner" },
                { labelKey: "meals.snack", emoji: "🍪", mealType: "snack" }
            ]
            delegate: PressableScale {
                id: tile
                required property var modelData
                objectName: "mealType_" + modelData.mealType
                width: (dialog.width - 48 - 12) / 2
                height: 96
                tapAction: function () {
                    if (dialog.chosen) return
                    dialog.chosen = true
                    Nav.close(dialog.routeId, tile.modelData.mealType)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 18
                    color: dialog.Theme.surfaceRaised
                    border.width: 1
                    border.color: dialog.Theme.border
                    Column {
                        anchors.centerIn: parent
                        spacing: 6
                        KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: tile.modelData.emoji; size: 30 }
                        AppText { anchors.horizontalCenter: parent.horizontalCenter; kind: Kit.Section; text: Tr.t(tile.modelData.labelKey) }
                    }
                }
            }
        }
    }
}

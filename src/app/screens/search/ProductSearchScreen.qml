import QtQuick
import Nalvo

// Stands in for this road's screen until it is built: its title and the
// meal type it was opened for.
NalvoPageScaffold {
    id: page
    property string mealType
    title: Tr.t("utils.searchGrocery")
    scrollable: false

    Column {
        width: parent.width
        spacing: 12
        topPadding: 48
        KitEmoji {
            anchors.horizontalCenter: parent.horizontalCenter
            visible: page.mealType !== ""
            emoji: page.mealType === "breakfast" ? "\u2600\uFE0F" : page.mealType === "lunch" ? "🍽️"
                : page.mealType === "dinner" ? "🍱" : "🍪"
            size: 56
        }
        AppText {
            anchors.horizontalCenter: parent.horizontalCenter
            kind: Kit.Title
            text: page.mealType !== "" ? Tr.t("meals." + page.mealType) : ""
        }
    }
}

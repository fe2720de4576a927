import QtQuick
import Nalvo

// Screenshot routes "plans-tab", "plans-end", "plans-rest", "plans-edit",
// "plans-swap", "plans-future": the plans tab on its workout half, the
// header opened or the page scrolled, a card in one state.
MealSuggestionScreen {
    id: screen
    property int routeId
    // "", "end", "rest", "edit", "swap" or "future".
    property string show
    Timer {
        interval: 700
        running: true
        onTriggered: {
            const section = screen.findChild(screen, "planWorkoutSection")
            const header = screen.findChild(screen, "planHeaderCard")
            if (header && screen.show === "") header.expanded = true
            const card = screen.findChild(screen, screen.show === "rest" ? "planDay_2026-03-04" : "planDay_2026-03-05")
            if (screen.show === "end") screen.flickable.positionViewAtEnd()
            if (card && screen.show !== "" && screen.show !== "end") screen.flickable.contentY = Math.max(screen.flickable.originY, card.mapToItem(screen.flickable.contentItem, 0, 0).y - 80)
            if (card && screen.show === "edit") {
                card.editorState.enterEdit()
                card.editorState.remove(1)
            }
            if (screen.show === "swap" && section) section.sectionState.swapDay("2026-03-05")
            if (screen.show === "future" && section) Nav.showDialog("qrc:/Nalvo/screens/suggestions/ApplyFutureDialog.qml", { body: Tr.t("gym.apply_future_body", { day: Tr.t("days.thursday"), count: 3 }) })
        }
    }
    function findChild(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        const kids = item.children || []
        for (let i = 0; i < kids.length; ++i) {
            const found = findChild(kids[i], name)
            if (found) return found
        }
        if (item.contentItem && item.contentItem !== item) return findChild(item.contentItem, name)
        return null
    }
}

import QtQuick
import Nalvo

// Screenshot routes of the saved meals sheet: opens it over the home page in
// one state ("search", "selection", "name-group", "pick" or "groups"), then closes
// itself.
Item {
    id: launcher
    property int routeId
    property string mode
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        const state = MealInputHandler.showSavedMeals()
        Nav.close(routeId)
        switch (mode) {
        case "search":
            state.query = "أرز"
            break
        case "selection":
        case "name-group":
            state.enterSelectionMode()
            state.toggleSelected("rice-chicken")
            state.toggleSelected("lentil-soup")
            if (mode === "name-group") state.saveSelectionAsGroup()
            break
        case "pick":
            state.tapMeal("rice-chicken")
            break
        case "groups":
            state.showGroupsView(true)
            state.toggleExpanded("group-lunch")
            break
        }
    }
}

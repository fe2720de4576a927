import QtQuick
import QtQuick.Window
import NalvoPreview

// Screenshot routes "recipe-…": the recipe page of `recipeId`, with a dialog
// of the add flow or the full-screen picture when `mode` says so ("end":
// scrolled to the end of the page). The launcher hides itself under it.
Item {
    id: launcher
    property int routeId
    property string recipeId: "grilled_chicken_salad"
    property string mode
    RecipesPreview { id: preview }
    onRouteIdChanged: {
        if (routeId <= 0) return
        for (let host = parent; host; host = host.parent) {
            if (host.hasOwnProperty("routeId") && host !== launcher) {
                host.visible = false
                break
            }
        }
        preview.openDetails(recipeId, mode === "end" ? "" : mode)
        if (mode === "end") poll.start()
    }
    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }
    Timer {
        id: poll
        interval: 200
        repeat: true
        onTriggered: {
            const scroll = launcher.find(Window.window ? Window.window.contentItem : null, "recipeDetailsScroll")
            if (!scroll || scroll.contentHeight <= scroll.height) return
            scroll.contentY = scroll.contentHeight - scroll.height
            stop()
        }
    }
}

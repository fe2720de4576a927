import QtQuick
import Nalvo
import NalvoPreview

// Screenshot routes "recipe-…": the recipe page of `recipeId`, with a dialog
// of the add flow or the full-screen picture when `mode` says so ("end":
// scrolled to the end of the page). The launcher hides itself under it.
Item {
    id: launcher
    property int routeId
    property string recipeId: "grilled_chicken_salad"
    property string mode
    RecipesPreview { id: preview; recipes: RecipesController; feedback: NutriFeedbackController }
    onRouteIdChanged: {
        if (routeId <= 0) return
        for (let host = parent; host; host = host.parent) {
            if (host.hasOwnProperty("routeId") && host !== launcher) {
                host.visible = false
                break
            }
        }
        preview.openDetails(recipeId, mode)
    }
}

import QtQuick
import Nalvo
import NalvoPreview

// Screenshot routes "recipes-list-…", "collection-…" and "my-recipes-…": a
// recipe list pushed with `props`, its filters set from `setup`. The
// launcher hides itself under it.
Item {
    id: launcher
    property int routeId
    property string route: "recipes-list"
    property var props: ({})
    property var setup: ({})
    RecipesPreview { id: preview; recipes: RecipesController; feedback: NutriFeedbackController }
    onRouteIdChanged: {
        if (routeId <= 0) return
        for (let host = parent; host; host = host.parent) {
            if (host.hasOwnProperty("routeId") && host !== launcher) {
                host.visible = false
                break
            }
        }
        preview.openList(route, props, setup)
    }
}

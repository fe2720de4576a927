import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route "product-flow": a step of the missing-product flow set up
// by ProductsPreview.openFlowStep with the scenario's props. The launcher
// closes once it opened them.
Item {
    id: launcher
    property int routeId
    property string step
    property var props: ({})

    ProductsPreview {
        id: products
        user: UserController
        meals: MealsController
        settings: SettingsController
        theme: ThemeController
    }
    onRouteIdChanged: {
        if (routeId <= 0) return
        Nav.close(routeId)
        products.openFlowStep(step, props)
    }
}

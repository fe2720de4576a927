import QtQuick
import Nalvo
import NalvoPreview

// Screenshot routes "product-details*": the details of `productId`, in the
// custom-amount mode when `customAmount` is above 0, with the report sheet
// over them when `report` is set. The launcher closes once it opened them.
Item {
    id: launcher
    property int routeId
    property string productId: "laban-up-1l"
    property real customAmount: 0
    property bool report: false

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
        products.openDetails(productId, customAmount, report)
    }
}

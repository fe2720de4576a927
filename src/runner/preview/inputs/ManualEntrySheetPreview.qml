import QtQuick
import Nalvo
import NalvoPreview

// Screenshot route: opens manual entry with a calories text Save refuses over the home page, then closes itself.
Item {
    property int routeId
    onRouteIdChanged: if (routeId > 0) Qt.callLater(open) // qmllint disable type
    function open() {
        const sheet = MealInputHandler.showManualEntrySheet("lunch")
        sheet.selectEmoji(sheet.foodEmojis[0]) // qmllint disable type
        sheet.setField("name", Tr.t("widget.mealNameExample").replace(/^[^:]*:\s*/, ""))
        sheet.setField("calories", "12..5")
        sheet.setField("protein", "30")
        sheet.save()
        Nav.close(routeId)
    }
}

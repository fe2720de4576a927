import QtQuick
import QtQuick.Window
import Nalvo
import NalvoPreview

// Screenshot routes of the home screen. The route hides itself, waits for a
// view of the home page by its object name, acts on it once, then closes.
// "macro-dialog": opens the first macro card's dialog; "row-swiped": scrolls
// to the meals and slides the first meal row aside; "meals": scrolls to the
// end of the meals; "add-sheet", "delete-sheet", "failed-dialog" and
// "review" open those over the home page; "meal-details" opens the details
// of the meal named `mealName`; "day-summary" opens the day summary sheet,
// "day-summary-dark" also turns its card dark and shares it.
Item {
    id: launcher
    property int routeId
    property string mode
    property string mealName
    property int attempts: 0
    // The page's height at the last poll: scrolling waits until it holds.
    property real lastHeight: -1

    onRouteIdChanged: {
        if (routeId <= 0) return
        for (let host = parent; host; host = host.parent) {
            if (host.hasOwnProperty("routeId") && host !== launcher) {
                host.visible = false
                break
            }
        }
        poll.start()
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

    function findFailed(item) {
        if (!item) return null
        if (item.objectName === "mealListItem" && item.look === "failed") return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findFailed(item.children[i])
            if (found) return found
        }
        return null
    }

    function findNamed(item, mealName) {
        if (!item) return null
        if (item.objectName === "mealListItem" && item.rowState.name === mealName) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = findNamed(item.children[i], mealName)
            if (found) return found
        }
        return null
    }

    function act() {
        const root = Window.window ? Window.window.contentItem : null
        // The tab's screen is built behind the shell: act once it is complete.
        const tab = find(root, "tabScreen")
        if (tab && tab.status !== Loader.Ready) return false
        const page = find(root, "homeScroll")
        if (page && page.contentHeight !== lastHeight) {
            lastHeight = page.contentHeight
            return false
        }
        if (mode === "macro-dialog") {
            const card = find(root, "macroCard")
            if (!card) return false
            card.openDialog()
            return true
        }
        if (mode === "row-swiped") {
            const scroll = find(root, "homeScroll")
            const row = find(root, "mealListItem")
            if (!scroll || !row || row.width <= 0) return false
            const y = row.mapToItem(scroll.contentItem, 0, 0).y
            scroll.contentY = Math.max(0, Math.min(scroll.contentHeight - scroll.height, y - 240))
            row.slideOpen()
            return true
        }
        if (mode === "add-sheet") {
            const tab = find(root, "recordedMeals")
            if (!tab) return false
            tab.showFoodInputOptions("lunch")
            return true
        }
        if (mode === "delete-sheet" || mode === "failed-dialog") {
            const row = mode === "delete-sheet" ? find(root, "mealListItem") : findFailed(root)
            if (!row) return false
            if (mode === "delete-sheet") row.confirmDelete()
            else Nav.showDialog("qrc:/Nalvo/screens/home/MealErrorDialog.qml", { message: row.errorText })
            return true
        }
        if (mode === "review") {
            if (!find(root, "homeScreen")) return false
            Nav.showDialog("qrc:/Nalvo/screens/home/ReviewPreRatingDialog.qml", {}, false)
            return true
        }
        if (mode === "meal-details") {
            const row = findNamed(root, launcher.mealName)
            if (!row) return false
            row.rowState.openDetails()
            return true
        }
        if (mode === "day-summary" || mode === "day-summary-dark") {
            if (!find(root, "homeScreen")) return false
            if (!find(root, "daySummarySheet")) {
                Nav.showSheet("qrc:/Nalvo/widgets/DaySummaryPreviewSheet.qml")
                return false
            }
            const sheet = find(root, "daySummarySheet")
            if (mode === "day-summary-dark") {
                sheet.chooseDark(true)
                sheet.shareCard()
            }
            return true
        }
        if (mode === "meals") {
            const scroll = find(root, "homeScroll")
            if (!scroll || !find(root, "mealListItem")) return false
            scroll.contentY = Math.max(0, scroll.contentHeight - scroll.height)
            return true
        }
        return true
    }

    Timer {
        id: poll
        interval: 100
        repeat: true
        onTriggered: {
            if (launcher.act() || ++launcher.attempts > 100) {
                stop()
                Nav.close(launcher.routeId)
            }
        }
    }
}

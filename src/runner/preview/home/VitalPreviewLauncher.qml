import QtQuick
import QtQuick.Window
import Nalvo
import NalvoPreview

// Screenshot routes of the home vital-data tab. The route hides itself, shows
// the tab, scrolls to `scrollTo` (an object name) and opens what `mode`
// names: "tab", "water-sheet" (6 typed: "5.00" and the warning), "water-log" (the
// first row slid open), "water-delete" (an entry's deletion asked), "goal-dialog", "troubleshoot", "settings-dialog";
// then closes.
Item {
    id: launcher
    property int routeId
    property string mode: "tab"
    property string scrollTo: "vitalTab"
    property int tabIndex: 2
    property int attempts: 0
    property bool tabChosen: false
    property bool sheetOpened: false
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

    function act() {
        const root = Window.window ? Window.window.contentItem : null
        const tabs = find(root, "homeSubTabs")
        const vitalTab = find(root, "vitalTab")
        const scroll = find(root, "homeScroll")
        if (!tabs || !vitalTab || !scroll) return false
        if (!tabChosen) {
            tabs.changeAction(launcher.tabIndex)
            tabChosen = true
            return false
        }
        if (scroll.contentHeight !== lastHeight) {
            lastHeight = scroll.contentHeight
            return false
        }
        const target = find(root, launcher.scrollTo)
        if (target) {
            const y = target.mapToItem(scroll.contentItem, 0, 0).y
            scroll.contentY = Math.max(0, Math.min(scroll.contentHeight - scroll.height, y - 16))
        }
        const state = vitalTab.vitalState
        if (mode === "water-sheet") {
            const field = find(root, "waterAmount")
            if (!field) {
                if (!sheetOpened) state.openWaterSheet()
                sheetOpened = true
                return false
            }
            field.text = "6"
            field.textEdited()
            return true
        }
        if (mode === "water-log") {
            Nav.showSheet("qrc:/Nalvo/screens/home/WaterLogSheet.qml", { vital: state, previewSwipedRow: 0 })
            return true
        }
        if (mode === "water-delete") state.deleteWater("preview")
        else if (mode === "goal-dialog") state.openGoalDialog()
        else if (mode === "troubleshoot") state.openTroubleshooting()
        else if (mode === "settings-dialog") state.openSettings()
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

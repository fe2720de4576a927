import QtQuick
import QtQuick.Window
import Nalvo
import NalvoPreview

// Screenshot routes of the home training tab's item pages. The route hides
// itself, shows the tab, opens the item titled `itemTitle` (or the first
// lift of three sets or more when `lift`) as a tap would: an activity's sheet or a lift's detail
// page; presses Edit when `edit` (or the button named `press`), or sets an
// activity sheet to the share `fraction` of the screen as its handle does; then closes.
Item {
    id: launcher
    property int routeId
    property string itemTitle
    property bool edit: false
    property string press
    property bool lift: false
    property real fraction: 0
    property int attempts: 0
    property bool tabChosen: false
    property bool opened: false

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

    function find(item, test) {
        if (!item) return null
        if (test(item)) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], test)
            if (found) return found
        }
        return null
    }

    function act() {
        const root = Window.window ? Window.window.contentItem : null
        const tabs = find(root, i => i.objectName === "homeSubTabs")
        if (!tabs) return false
        if (!tabChosen) {
            tabs.changeAction(1)
            tabChosen = true
            return false
        }
        if (!opened) {
            const row = find(root, i => i.objectName === "trainingItem"
                                   && (launcher.lift ? i.isSession && i.setCount >= 3 : i.title === launcher.itemTitle))
            if (!row) return false
            row.openAction(row.key)
            opened = true
            return !launcher.edit && launcher.press === "" && launcher.fraction <= 0
        }
        if (launcher.fraction > 0) {
            const content = find(root, i => i.objectName === "activitySheet")
            let frame = content ? content.parent : null
            while (frame && frame.draggedFraction === undefined) frame = frame.parent
            if (!frame) return false
            frame.draggedFraction = launcher.fraction
            return true
        }
        const button = find(root, i => i.visible && (launcher.press !== "" ? i.objectName === launcher.press
                                                     : i.objectName === "editActivity" || i.objectName === "editSession"))
        if (!button) return false
        button.clicked()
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

import QtQuick
import QtQuick.Window
import Nalvo
import NalvoPreview

// Screenshot routes of the guide: "welcome" and "nalvo2" open the sheets,
// "tour" starts the tour at `step`, "scrolled" shows the guide page scrolled.
Item {
    id: launcher
    property int routeId
    property string mode
    property int step: 0

    function find(item, name) {
        if (!item) return null
        if (item.objectName === name) return item
        for (let i = 0; i < item.children.length; ++i) {
            const found = find(item.children[i], name)
            if (found) return found
        }
        return null
    }

    onRouteIdChanged: {
        if (routeId <= 0) return
        for (let host = parent; host; host = host.parent) {
            if (host.hasOwnProperty("routeId") && host !== launcher) {
                host.visible = false
                break
            }
        }
        if (mode === "welcome") GuidePreview.showWelcome(GuideController)
        else if (mode === "nalvo2") GuidePreview.showNalvo2(GuideController)
        else if (mode === "tour") GuidePreview.startTourAt(step)
        else if (mode === "scrolled") { Nav.push("guide"); scroll.start() }
    }
    Timer {
        id: scroll
        interval: 300
        onTriggered: {
            const page = launcher.find(launcher.Window.window ? launcher.Window.window.contentItem : null, "guideScreen")
            if (page) page.flickable.contentY = 1100
        }
    }
}

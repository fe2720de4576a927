import QtQuick
import QtQuick.Window
import Nalvo

// The kit's bottom sheet (opened by Kit.showNalvoSheet): a grab handle above
// the content, on the surface colour with rounded top corners. It takes the
// height its content needs, up to the whole screen (then the content scrolls).
// Content that declares `sheetOpenFraction` opens at that share of the
// screen's height instead; when it also declares `bodyHeight`, it is told the
// height it has below the handle. With `sheetMinFraction` and
// `sheetMaxFraction` as well, dragging the handle's band resizes it between
// those shares; it stays where it is let go.
Item {
    id: sheet
    property int routeId
    property string contentSource
    property var contentProps: ({})
    readonly property real chromeHeight: 12 + 4 + 16 + 16
    // The sheet may take the whole screen, not more.
    readonly property real maxHeight: Window.height > 0 ? Window.height : 844
    readonly property alias content: loader.item

    implicitWidth: 390
    readonly property real openFraction: loader.item && loader.item.sheetOpenFraction !== undefined // qmllint disable type
                                         ? loader.item.sheetOpenFraction : 0 // qmllint disable type
    readonly property real minFraction: loader.item && loader.item.sheetMinFraction !== undefined // qmllint disable type
                                        ? loader.item.sheetMinFraction : 0 // qmllint disable type
    readonly property real maxFraction: loader.item && loader.item.sheetMaxFraction !== undefined // qmllint disable type
                                        ? loader.item.sheetMaxFraction : 0 // qmllint disable type
    // The share a drag has set; until then the opening one.
    property real draggedFraction: 0
    readonly property real fraction: draggedFraction > 0 ? draggedFraction : openFraction
    implicitHeight: Math.min(chromeHeight + loader.height, maxHeight)
    // A sized sheet tells its content the height it has, so the content's
    // height follows the sheet's: the binding on the content would loop.
    Binding on implicitHeight {
        when: sheet.fraction > 0
        value: Math.round(sheet.maxHeight * sheet.fraction)
    }

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle { // square lower corners
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Rectangle {
        id: handle
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }

    MouseArea {
        // The top follows the finger; positions are taken on the scene since
        // the sheet moves under it.
        property real startY: 0
        property real startFraction: 0
        objectName: "sheetDrag"
        enabled: sheet.openFraction > 0 && sheet.maxFraction > 0
        width: parent.width
        height: flick.y
        onPressed: mouse => {
            startY = mapToItem(null, mouse.x, mouse.y).y
            startFraction = sheet.fraction
        }
        onPositionChanged: mouse => {
            const dy = mapToItem(null, mouse.x, mouse.y).y - startY
            sheet.draggedFraction = Math.max(sheet.minFraction,
                                             Math.min(sheet.maxFraction, startFraction - dy / sheet.maxHeight))
        }
    }

    Flickable {
        id: flick
        x: 16
        y: handle.y + handle.height + 16
        width: sheet.width - 32
        height: sheet.height - y - 16
        contentWidth: width
        contentHeight: loader.height
        interactive: contentHeight > height
        clip: interactive
        boundsBehavior: Flickable.StopAtBounds
        Loader {
            id: loader
            width: flick.width
            Component.onCompleted: setSource(sheet.contentSource, sheet.contentProps)
            onLoaded: {
                if (item.hasOwnProperty("routeId")) item.routeId = Qt.binding(() => sheet.routeId)
                if (item.hasOwnProperty("bodyHeight") && sheet.openFraction > 0) item.bodyHeight = Qt.binding(() => flick.height)
            }
        }
    }
}

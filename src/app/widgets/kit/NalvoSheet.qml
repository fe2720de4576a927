import QtQuick
import QtQuick.Window
import Nalvo

// The kit's bottom sheet (opened by Kit.showNalvoSheet): a grab handle above
// the content, on the surface colour with rounded top corners. It takes the
// height its content needs, up to the whole screen (then the content scrolls).
// Content that declares `sheetOpenFraction` opens at that share of the
// screen's height instead; when it also declares `bodyHeight`, it is told the
// height it has below the handle.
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
    implicitHeight: openFraction > 0 ? Math.round(maxHeight * openFraction) : Math.min(chromeHeight + loader.height, maxHeight)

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

import QtQuick
import NalvoWidgets

// One widget of the host's page. Its view is made when the card first comes
// on screen, so the first frame makes only the widgets it shows; once made it
// stays. A new card counts once its Flow has placed it (it stands at the
// corner until then).
Loader {
    id: card
    objectName: "hostCard"
    required property var modelData
    property WidgetHost host
    property real flowTop // where the card's Flow starts in the page
    property real viewTop // the part of the page on screen
    property real viewHeight
    readonly property bool onScreen: Positioner.index >= 0 && flowTop + y < viewTop + viewHeight
                                     && flowTop + y + height > viewTop
    width: modelData.width
    height: modelData.height
    active: false
    onOnScreenChanged: if (onScreen) active = true
    Component.onCompleted: setSource(modelData.view, {record: modelData.record, family: modelData.family})
    Connections {
        target: card.item as WidgetContainer
        function onOpen(link: string) { card.host.open(link) }
        function onLogWater(ml: int) { card.host.logWater(ml) }
    }
}

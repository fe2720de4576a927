import QtQuick
import NalvoWidgets

// The home screen and the lock screen of a phone, holding every widget in
// each of its families.
Rectangle {
    id: page
    required property WidgetHost host
    color: "#4a4d5c"

    // A card's view is made when the card first comes on screen, so the
    // first frame makes only the widgets it shows; once made it stays. A new
    // card counts once its Flow has placed it (it stands at the corner until then).
    component Card: Loader {
        id: card
        objectName: "hostCard"
        required property var modelData
        property real flowTop // where the card's Flow starts in the page
        readonly property bool onScreen: Positioner.index >= 0 && flowTop + y < flick.contentY + flick.height
                                         && flowTop + y + height > flick.contentY
        width: modelData.width
        height: modelData.height
        active: false
        onOnScreenChanged: if (onScreen) active = true
        Component.onCompleted: setSource(modelData.view, {record: modelData.record, family: modelData.family})
        Connections {
            target: card.item as WidgetContainer
            function onOpen(link: string) { page.host.open(link) }
            function onLogWater(ml: int) { page.host.logWater(ml) }
        }
    }

    Flickable {
        id: flick
        objectName: "hostScroll"
        anchors.fill: parent
        contentHeight: column.height + 24
        Column {
            id: column
            x: 13
            y: 12
            width: parent.width - 26
            spacing: 16
            Text { text: "Home screen"; color: "white"; font.pixelSize: 13; font.weight: Font.DemiBold }
            Flow {
                id: homeFlow
                width: parent.width
                spacing: 24
                Repeater {
                    model: page.host.homeCards
                    Card { flowTop: column.y + homeFlow.y }
                }
            }
            Rectangle {
                id: lockScreen
                width: parent.width
                height: lock.height + 24
                radius: 22
                color: "#1c2a48"
                Column {
                    id: lock
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 12
                    Text { text: "Lock screen"; color: "white"; font.pixelSize: 13; font.weight: Font.DemiBold }
                    Flow {
                        id: lockFlow
                        width: parent.width
                        spacing: 12
                        Repeater {
                            model: page.host.lockCards
                            Card { flowTop: column.y + lockScreen.y + lock.y + lockFlow.y }
                        }
                    }
                }
            }
        }
    }
}

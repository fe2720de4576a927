import QtQuick
import NalvoWidgets

// The home screen and the lock screen of a phone, holding every widget in
// each of its families.
Rectangle {
    id: page
    required property WidgetHost host
    color: "#4a4d5c"

    component Card: Loader {
        id: card
        required property var modelData
        width: modelData.width
        height: modelData.height
        Component.onCompleted: setSource(modelData.view, {record: modelData.record, family: modelData.family})
        Connections {
            target: card.item as WidgetContainer
            function onOpen(link: string) { page.host.open(link) }
            function onLogWater(ml: int) { page.host.logWater(ml) }
        }
    }

    Flickable {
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
                width: parent.width
                spacing: 24
                Repeater {
                    model: page.host.homeCards
                    Card {}
                }
            }
            Rectangle {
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
                        width: parent.width
                        spacing: 12
                        Repeater {
                            model: page.host.lockCards
                            Card {}
                        }
                    }
                }
            }
        }
    }
}

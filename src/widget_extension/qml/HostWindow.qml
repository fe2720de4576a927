import QtQuick
import NalvoWidgets

// The home screen and the lock screen of a phone, holding every widget in
// each of its families.
Rectangle {
    id: page
    required property WidgetHost host
    color: "#4a4d5c"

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
                    HostCard {
                        host: page.host
                        flowTop: column.y + homeFlow.y
                        viewTop: flick.contentY
                        viewHeight: flick.height
                    }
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
                            HostCard {
                                host: page.host
                                flowTop: column.y + lockScreen.y + lock.y + lockFlow.y
                                viewTop: flick.contentY
                                viewHeight: flick.height
                            }
                        }
                    }
                }
            }
        }
    }

    // A water tap that logged nothing says so here, over the page's foot.
    Rectangle {
        objectName: "hostNotice"
        visible: page.host.notice !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(parent.width - 32, noticeText.implicitWidth + 32)
        height: noticeText.implicitHeight + 20
        radius: height / 2
        color: "#e6000000"
        Text {
            id: noticeText
            anchors.centerIn: parent
            width: Math.min(implicitWidth, page.width - 64)
            text: page.host.notice
            color: "white"
            font.pixelSize: 14
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
    }
}

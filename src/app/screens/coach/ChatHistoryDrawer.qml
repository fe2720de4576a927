import QtQuick
import Nalvo

// The history drawer: a scrim and the panel sliding in from the start side.
Item {
    id: drawer
    property int routeId
    property color barrierColor: "transparent"
    readonly property bool rtl: LanguageController.isRTL
    readonly property real screenWidth: parent && parent.parent ? parent.parent.width : 390
    implicitWidth: screenWidth
    implicitHeight: parent && parent.parent ? parent.parent.height : 844

    ChatHistoryState {
        id: history
        chat: ChatController
    }

    Rectangle {
        id: scrim
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 140 / 255)
        opacity: 0
        Component.onCompleted: opacity = 1
        Behavior on opacity { NumberAnimation { duration: 240; easing.type: Easing.OutCubic } }
        MouseArea { anchors.fill: parent; onClicked: Nav.close(drawer.routeId) }
    }

    Item {
        id: panel
        objectName: "historyPanel"
        width: history.panelWidth(drawer.width)
        height: drawer.height
        // The slide runs from 1 (a full width off the start side) to 0 (at
        // rest); the place follows the drawer's size, which arrives only
        // after the panel is made.
        property real away: 1
        x: (drawer.rtl ? drawer.width - width : 0) + away * (drawer.rtl ? drawer.width : -drawer.width)
        Component.onCompleted: slideIn.start()
        NumberAnimation { id: slideIn; target: panel; property: "away"; to: 0; duration: 240; easing.type: Easing.OutCubic }
        MouseArea { anchors.fill: parent } // taps inside never reach the scrim

        KitShadow { anchors.fill: fill; radius: 24; blur: 28; color: Qt.rgba(0, 0, 0, 0.2) }
        Rectangle {
            id: fill
            anchors.fill: parent
            radius: 24
            color: panel.Theme.background
            // Square corners on the start side, against the screen's edge.
            Rectangle {
                width: 24
                height: parent.height
                x: drawer.rtl ? parent.width - width : 0
                color: parent.color
            }
        }

        Column {
            id: top
            x: 16
            y: 20
            width: panel.width - 32
            spacing: 14
            Item {
                width: parent.width
                height: 36
                Text {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: Tr.t("chat.home.your_chats")
                    font.pixelSize: 19
                    font.weight: Font.ExtraBold
                    color: panel.Theme.textPrimary
                }
                PressableScale {
                    objectName: "closeDrawer"
                    anchors.right: parent.right
                    width: 36
                    height: 36
                    tapAction: function () { Nav.close(drawer.routeId) }
                    Rectangle {
                        width: 36; height: 36; radius: 18
                        color: panel.Theme.surfaceRaised
                        KitIcon { anchors.centerIn: parent; name: "close"; size: 16; color: panel.Theme.textPrimary }
                    }
                }
            }
            PressableScale {
                objectName: "drawerNewChat"
                width: parent.width
                height: 50
                tapAction: function () { history.newChat() }
                Rectangle {
                    width: parent.width
                    height: 50
                    radius: 16
                    color: Qt.rgba(panel.Theme.accent.r, panel.Theme.accent.g, panel.Theme.accent.b, 0.1)
                    Row {
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10
                        KitIcon { anchors.verticalCenter: parent.verticalCenter; name: "plus"; size: 18; color: panel.Theme.accent }
                        Text {
                            text: Tr.t("chat.thread.new")
                            font.pixelSize: 15
                            font.weight: Font.Bold
                            color: panel.Theme.accent
                        }
                    }
                }
            }
            Rectangle { width: parent.width; height: 1; color: panel.Theme.divider }
        }

        Text {
            objectName: "emptyHistory"
            visible: history.isEmpty
            anchors.left: rows.left
            anchors.right: rows.right
            anchors.verticalCenter: rows.verticalCenter
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Tr.t("chat.home.no_threads")
            font.pixelSize: 14
            color: panel.Theme.textSecondary
        }

        ListView {
            id: rows
            objectName: "historyList"
            anchors.top: top.bottom
            anchors.topMargin: 8
            anchors.bottom: bottom.top
            x: 10
            width: panel.width - 20
            clip: true
            spacing: 4
            model: history.threads
            delegate: SwipeDeleteRow {
                id: threadRow
                required property string rowId
                required property string text
                required property string sub
                required property bool active
                width: rows.width
                height: 60
                onSwiped: history.askDelete(threadRow.rowId)
                Connections {
                    target: history
                    function onSettled(id: string, deleted: bool) { if (id === threadRow.rowId) threadRow.settle(deleted) }
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 16
                    color: threadRow.active ? Qt.rgba(panel.Theme.accent.r, panel.Theme.accent.g, panel.Theme.accent.b, 0.12) : panel.Theme.background
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: history.openThread(threadRow.rowId)
                }
                Text {
                    id: bubble
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    text: "💬"
                    font.pixelSize: 15
                }
                Column {
                    anchors.left: bubble.right
                    anchors.right: more.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: threadRow.text
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: panel.Theme.textPrimary
                    }
                    Text {
                        visible: threadRow.sub !== ""
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: threadRow.sub
                        font.pixelSize: 12
                        color: panel.Theme.textSecondary
                    }
                }
                PressableScale {
                    id: more
                    objectName: "threadMenu"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    tapAction: function () { menu.visible = !menu.visible }
                    Text { anchors.centerIn: parent; text: "⋯"; font.pixelSize: 20; color: panel.Theme.textSecondary }
                }
                // The menu's one entry.
                PressableScale {
                    id: menu
                    visible: false
                    z: 2
                    anchors.right: more.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: menuRow.implicitWidth + 24
                    height: 40
                    tapAction: function () { menu.visible = false; history.askDelete(threadRow.rowId) }
                    Rectangle {
                        anchors.fill: parent
                        radius: 12
                        color: panel.Theme.surface
                        border.width: 1
                        border.color: panel.Theme.border
                    }
                    Row {
                        id: menuRow
                        anchors.centerIn: parent
                        spacing: 6
                        Text { text: "🗑️"; font.pixelSize: 14 }
                        Text { text: Tr.t("chat.thread.delete"); font.pixelSize: 14; color: "#EF4444" }
                    }
                }
            }
        }

        Column {
            id: bottom
            x: 16
            width: panel.width - 32
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 20
            spacing: 8
            Rectangle { width: parent.width; height: 1; color: panel.Theme.divider }
            PressableScale {
                objectName: "memoriesRow"
                width: parent.width
                height: 48
                tapAction: function () { history.openMemories() }
                Text {
                    id: brain
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: "🧠"
                    font.pixelSize: 18
                }
                Text {
                    anchors.left: brain.right
                    anchors.right: memChevron.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("chat.memories.title")
                    font.pixelSize: 15
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    color: panel.Theme.textPrimary
                }
                KitIcon {
                    id: memChevron
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron"
                    size: 14
                    color: panel.Theme.textSecondary
                }
            }
        }
    }
}

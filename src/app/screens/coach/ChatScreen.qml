import QtQuick
import QtQuick.Layouts
import Nalvo

// The conversation with the coach: the open thread's messages, the reply
// streaming in, the status line under the bar, the usage banner and the
// composer. The conversation itself lives in ChatController.
Rectangle {
    id: page
    objectName: "chatScreen"
    property int routeId
    readonly property real barHeight: 58
    color: page.Theme.background

    ChatScreenState {
        id: chat
        chat: ChatController
        user: UserController
        assistants: AssistantController
        language: LanguageController
        onStickRequested: stickSoon.restart()
    }

    // Later work runs on timers the page owns, not Qt.callLater: a call queued
    // just before the page goes would run on a page already torn down.
    Timer { id: stickSoon; interval: 0; onTriggered: page.stick() }
    Timer { id: followSoon; interval: 0; onTriggered: page.follow() }
    Timer { id: keyboardSoon; interval: 0; onTriggered: page.followKeyboard() }

    MouseArea { anchors.fill: parent } // pages swallow touches meant for what lies below

    // The largest scroll position; a short conversation stays at the top.
    // It moves whenever rows are laid out or change height.
    readonly property real listEnd: Math.max(list.originY - list.topMargin,
                                             list.originY + list.contentHeight + list.bottomMargin - list.height)
    onListEndChanged: followSoon.restart()

    function stick() {
        if (list.visible) page.moveToEnd(chat.takeStick(page.listEnd, list.contentY))
    }
    function follow() {
        if (list.visible && !list.moving) page.moveToEnd(chat.keepFollowing(page.listEnd, list.contentY))
    }
    function moveToEnd(motion) {
        if (motion === ChatScreenState.Jump) {
            scrollAnimation.stop()
            // Makes the last rows first: the end of rows not yet made is a guess.
            if (page.listEnd > list.originY - list.topMargin) list.positionViewAtEnd()
            list.contentY = page.listEnd
        } else if (motion === ChatScreenState.Scroll) {
            scrollAnimation.to = page.listEnd
            scrollAnimation.restart()
        }
    }

    NumberAnimation {
        id: scrollAnimation
        target: list
        property: "contentY"
        duration: 220
        easing.type: Easing.OutCubic
    }

    // The keyboard: the list moves up with it while the user is at the end.
    property real lastInset: 0
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type
    onKeyboardInsetChanged: keyboardSoon.restart()
    function followKeyboard() {
        const growth = page.keyboardInset - page.lastInset
        page.lastInset = page.keyboardInset
        const to = chat.keyboardPosition(growth, page.listEnd, list.contentY)
        if (to >= 0) list.contentY = to
    }

    // The conversation.
    Item {
        id: layer
        anchors.fill: parent
        TapHandler { onTapped: layer.forceActiveFocus() }

        EmptyChat {
            anchors.fill: parent
            anchors.topMargin: page.barHeight
            anchors.bottomMargin: composer.height
            visible: chat.isEmpty
            coach: chat.coach
            coachName: chat.coachName
        }

        ListView {
            id: list
            objectName: "chatList"
            anchors.fill: parent
            visible: !chat.isEmpty
            topMargin: page.barHeight + banner.height + 8
            bottomMargin: composer.height + 8
            spacing: 14
            model: chat.items
            onMovementStarted: {
                scrollAnimation.stop()
                chat.userMoved(true, page.listEnd, list.contentY)
                layer.forceActiveFocus() // dragging hides the keyboard
            }
            onMovementEnded: chat.userMoved(false, page.listEnd, list.contentY)
            delegate: Item {
                id: row
                required property string kind
                required property string text
                required property var notes
                required property string threadId
                width: list.width
                height: content.height
                Column {
                    id: content
                    x: 16
                    width: row.width - 32
                    UserBubble {
                        width: parent.width
                        visible: row.kind === "user" || row.kind === "pendingUser"
                        maxWidth: list.width * 0.82
                        text: visible ? row.text : ""
                    }
                    AssistantBubble {
                        width: parent.width
                        visible: row.kind === "assistant"
                        text: visible ? row.text : ""
                        threadId: row.threadId
                        notes: visible ? row.notes : []
                    }
                    StreamingAssistantBubble {
                        width: parent.width
                        visible: row.kind === "streaming"
                        text: visible ? chat.streamText : ""
                        label: visible ? chat.streamLabel : ""
                        notes: visible ? chat.streamNotes : []
                        threadId: row.threadId
                    }
                    ChatDisclaimer {
                        width: parent.width
                        visible: row.kind === "disclaimer"
                    }
                }
            }
        }
    }

    // The bar.
    Rectangle {
        id: bar
        objectName: "chatBar"
        width: page.width
        height: page.barHeight
        color: Qt.rgba(page.Theme.surface.r, page.Theme.surface.g, page.Theme.surface.b, 0.94)
        radius: 18
        Rectangle { // square upper corners
            width: parent.width
            height: parent.radius
            color: parent.color
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: page.Theme.divider
            opacity: 0.5
        }
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 16
            spacing: 10
            CircleIconButton {
                objectName: "backButton"
                Layout.alignment: Qt.AlignVCenter
                tapAction: function () { Nav.close(page.routeId) }
            }
            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true
                RowLayout {
                    id: title
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(parent.width, implicitWidth)
                    spacing: 8
                    AssistantAvatar {
                        assistant: chat.coach
                        size: 32
                    }
                    Text {
                        Layout.fillWidth: true
                        Layout.maximumWidth: 170
                        horizontalAlignment: Text.AlignLeft
                        text: chat.coachName
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 17
                        font.weight: Font.Bold
                        color: page.Theme.textPrimary
                    }
                    Text {
                        text: "▾"
                        font.pixelSize: 14
                        color: page.Theme.textSecondary
                    }
                }
                TapHandler { onTapped: chat.openPicker() }
            }
            Text {
                Layout.alignment: Qt.AlignVCenter
                text: "نالفو"
                font.pixelSize: 18
                font.weight: Font.Bold
                color: page.Theme.textPrimary
            }
        }
    }

    LiveLine {
        y: page.barHeight
        width: page.width
        lineState: chat.lineState
    }

    QuotaBanner {
        id: banner
        y: page.barHeight + 2
        width: page.width
    }

    Composer {
        id: composer
        objectName: "composer"
        anchors.bottom: parent.bottom
        anchors.bottomMargin: page.keyboardInset
        width: page.width
    }
}

import QtQuick
import Nalvo

Item {
    id: toast
    required property int toastId
    required property string title
    required property string message
    required property color background
    required property bool hasBackground
    required property color textColor
    required property bool themeText
    required property string icon
    required property string buttonText
    required property bool atBottom
    required property var margins
    required property real radius
    required property bool hiding
    property real layerWidth
    property real layerHeight

    readonly property color fg: toast.themeText ? toast.Theme.textPrimary : toast.textColor
    readonly property real topInset: 8
    readonly property real bottomInset: 90

    width: Math.min(layerWidth - margins[0] - margins[2], 560)
    height: card.height
    x: (layerWidth - width) / 2
    readonly property real restY: atBottom ? layerHeight - bottomInset - margins[3] - height
                                         : topInset + margins[1]
    readonly property real offY: atBottom ? restY + height / 4 : restY - height / 4
    y: shown ? restY : offY
    opacity: shown ? 1 : 0
    property bool shown: false
    Component.onCompleted: shown = true
    onHidingChanged: if (hiding) shown = false

    Behavior on y { NumberAnimation { duration: toast.hiding ? 200 : 260; easing.type: Easing.OutCubic } }
    Behavior on opacity { NumberAnimation { duration: toast.hiding ? 200 : 260; easing.type: Easing.OutQuad } }

    Rectangle {
        id: shadow
        anchors.fill: card
        anchors.topMargin: 8
        radius: toast.radius
        color: "#24000000"
        opacity: 0.6
    }

    Rectangle {
        id: card
        width: parent.width
        height: content.implicitHeight + 28
        radius: toast.radius
        color: toast.hasBackground ? toast.background : "transparent"

        KitFrostedFill {
            anchors.fill: parent
            visible: !toast.hasBackground
            radius: toast.radius
            fill: Qt.rgba(toast.Theme.surface.r, toast.Theme.surface.g, toast.Theme.surface.b, 0.92)
            borderColor: Qt.rgba(toast.Theme.divider.r, toast.Theme.divider.g, toast.Theme.divider.b, 0.6)
        }

        // The emoji at the start, the texts, the button at the end (level
        // with the middle of the texts).
        Item {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.topMargin: 14
            implicitHeight: Math.max(emoji.visible ? emoji.height : 0, texts.height,
                                     action.visible ? action.height : 0)

            KitEmoji {
                id: emoji
                anchors.left: parent.left
                anchors.top: parent.top
                visible: toast.icon !== ""
                emoji: toast.icon
                size: 20
            }
            Column {
                id: texts
                anchors.left: emoji.visible ? emoji.right : parent.left
                anchors.leftMargin: emoji.visible ? 12 : 0
                anchors.right: action.visible ? action.left : parent.right
                anchors.rightMargin: action.visible ? 8 : 0
                anchors.top: parent.top
                spacing: toast.title !== "" && toast.message !== "" ? 2 : 0
                Text {
                    width: parent.width
                    visible: toast.title !== ""
                    text: toast.title
                    color: toast.fg
                    font.pixelSize: 15
                    font.weight: Font.Bold
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    visible: toast.message !== ""
                    text: toast.message
                    color: Qt.rgba(toast.fg.r, toast.fg.g, toast.fg.b, 0.92)
                    font.pointSize: 13.5 * 0.75 // 13.5 px
                    lineHeight: 1.35
                    wrapMode: Text.Wrap
                }
            }
            TapButton {
                id: action
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: toast.buttonText !== ""
                implicitWidth: actionLabel.implicitWidth
                implicitHeight: actionLabel.implicitHeight
                accessibleName: toast.buttonText
                Text { id: actionLabel; text: toast.buttonText; color: toast.fg; font.weight: Font.Bold }
                onClicked: Toast.pressButton(toast.toastId)
            }
        }

        TapHandler { onTapped: Toast.hide(toast.toastId) }
        DragHandler {
            target: null
            xAxis.enabled: false
            onActiveChanged: {
                if (!active) {
                    const dy = centroid.position.y - centroid.pressPosition.y
                    if ((!toast.atBottom && dy < -12) || (toast.atBottom && dy > 12)) Toast.hide(toast.toastId)
                }
            }
        }
    }
}

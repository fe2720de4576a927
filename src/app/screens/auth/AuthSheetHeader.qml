import QtQuick
import QtQuick.Controls
import Nalvo

// The header row of a sign-in sheet: a close button at the start, the
// title, and a text button (or an empty space) at the end.
Item {
    id: header
    property string title
    property string actionText
    property var action: null
    property var closeAction: null
    property bool compact: false

    width: parent ? parent.width : 300
    implicitHeight: 48

    AbstractButton {
        id: close
        objectName: "closeSheet"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        // As wide as the end's empty space, so that a lone title is centred.
        implicitWidth: 48
        implicitHeight: header.compact ? 32 : 40
        background: null
        contentItem: Item {
            AuthIcon { anchors.centerIn: parent; name: "close"; size: 24; color: "black" }
        }
        onClicked: if (header.closeAction) header.closeAction() // qmllint disable type
    }
    // Centred on the sheet when it fits between the two ends, else as close
    // to the centre as they allow.
    Text {
        readonly property bool rtl: header.LayoutMirroring.enabled
        readonly property real minX: (rtl ? end.width : close.width) + 8
        readonly property real maxRight: header.width - (rtl ? close.width : end.width) - 8
        width: Math.min(implicitWidth, maxRight - minX)
        x: Math.max(minX, Math.min((header.width - width) / 2, maxRight - width))
        anchors.verticalCenter: parent.verticalCenter
        text: header.title
        font.pixelSize: 20
        font.weight: Font.Bold
        color: "black"
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
    }
    Item {
        id: end
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: header.actionText !== "" ? Math.max(textButton.implicitWidth, close.width) : 48
        height: 40
        AuthTextButton {
            id: textButton
            anchors.centerIn: parent
            visible: header.actionText !== ""
            text: header.actionText
            onClicked: if (header.action) header.action() // qmllint disable type
        }
    }
}

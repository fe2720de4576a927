import QtQuick
import Nalvo

// A numbered step: the number in a small tinted circle, then its text.
Item {
    id: step
    property int number
    property string text

    implicitHeight: Math.max(badge.height, label.implicitHeight)

    Rectangle {
        id: badge
        anchors.left: parent.left
        anchors.top: parent.top
        width: 28
        height: 28
        radius: 14
        color: Qt.rgba(step.Theme.accent.r, step.Theme.accent.g, step.Theme.accent.b, 0.15)
        AppText {
            anchors.centerIn: parent
            kind: Kit.Body
            font.weight: Font.Bold
            color: step.Theme.accent
            text: step.number
        }
    }
    AppText {
        id: label
        anchors.left: badge.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: badge.verticalCenter
        kind: Kit.Body
        wrapMode: Text.Wrap
        text: step.text
    }
}

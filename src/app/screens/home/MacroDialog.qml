import QtQuick
import QtQuick.Layouts
import Nalvo

// A macro's figures at the moment it was opened: a bar of what was eaten
// against the goal, then eaten and remaining grams side by side.
Item {
    id: dialog
    objectName: "macroDialog"
    property int routeId
    property string emoji
    property string title
    property string tint: "#888888"
    property int eaten: 0
    property int remaining: 0
    property real bar: 0
    property bool over: false
    readonly property color tintColor: tint

    implicitWidth: 340
    implicitHeight: content.implicitHeight + 48

    MouseArea { anchors.fill: parent }
    KitShadow {
        anchors.fill: parent
        radius: 24
        blur: 20
        color: dialog.Theme.cardShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 24
        color: dialog.Theme.surface
    }

    ColumnLayout {
        id: content
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 20

        RowLayout {
            spacing: 10
            KitEmoji {
                emoji: dialog.emoji
                size: 24
            }
            Text {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignLeft
                text: dialog.title
                font.pixelSize: 18
                font.weight: Font.Bold
                color: dialog.Theme.textPrimary
            }
        }

        Rectangle {
            objectName: "macroBar"
            Layout.fillWidth: true
            height: 8
            radius: 4
            color: dialog.Theme.track
            Rectangle {
                // The bar fills from the start of the reading direction.
                x: dialog.LayoutMirroring.enabled ? parent.width - width : 0
                width: parent.width * Math.max(0, Math.min(1, dialog.bar))
                height: parent.height
                radius: 4
                color: dialog.over ? "#F44336" : dialog.tintColor
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            MacroStat {
                Layout.fillWidth: true
                value: dialog.eaten
                captionKey: "home.consumed"
                valueColor: dialog.tintColor
            }
            Rectangle {
                Layout.preferredWidth: 1
                Layout.preferredHeight: 44
                color: dialog.Theme.divider
            }
            MacroStat {
                Layout.fillWidth: true
                value: dialog.remaining
                captionKey: "home.remaining"
                valueColor: dialog.Theme.textSecondary
            }
        }
    }
}

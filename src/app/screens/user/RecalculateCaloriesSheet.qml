import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Nalvo

// Asks whether the daily targets should follow a new weight; closes with
// true on "Yes" and false on "No" (any other dismissal gives nothing).
Item {
    id: sheet
    property int routeId
    implicitWidth: 390
    implicitHeight: column.implicitHeight + 24 + 32

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        id: column
        x: 24
        y: 12
        width: parent.width - 48
        spacing: 0

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: Qt.rgba(sheet.Theme.textSecondary.r, sheet.Theme.textSecondary.g, sheet.Theme.textSecondary.b, 0.3)
        }
        Item { width: 1; height: 24 }
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 64
            height: 64
            radius: 32
            color: sheet.Theme.background
            // A renewal sign: an open circle with an arrow head.
            Shape {
                anchors.centerIn: parent
                width: 32
                height: 32
                ShapePath {
                    strokeColor: sheet.Theme.textPrimary
                    strokeWidth: 2.6
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    PathSvg { path: "M 26 16 A 10 10 0 1 1 23 8.9 M 23.5 3.5 L 23.5 9.5 L 17.5 9.5" }
                }
            }
        }
        Item { width: 1; height: 16 }
        Text {
            width: parent.width
            text: Tr.t("user.updateCaloriesTitle")
            font.pixelSize: 20
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 8 }
        Text {
            width: parent.width
            text: Tr.t("user.updateCaloriesBody")
            font.pixelSize: 15
            color: sheet.Theme.textSecondary
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
        Item { width: 1; height: 24 }
        Row {
            width: parent.width
            spacing: 12
            AbstractButton {
                width: (parent.width - 12) / 2
                implicitHeight: 52
                background: Rectangle { radius: 14; color: "transparent" }
                contentItem: Text {
                    text: Tr.t("common.no")
                    font.pixelSize: 16
                    color: sheet.Theme.textSecondary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: Nav.close(sheet.routeId, false)
            }
            AbstractButton {
                id: yesButton
                width: (parent.width - 12) / 2
                implicitHeight: 52
                background: Rectangle { radius: 14; color: sheet.Theme.textPrimary; opacity: yesButton.pressed ? 0.85 : 1 }
                contentItem: Text {
                    text: Tr.t("common.yes")
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: sheet.Theme.surface
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: Nav.close(sheet.routeId, true)
            }
        }
    }
}

import QtQuick
import QtQuick.Shapes
import Nalvo

GuideDemoStage {
    id: demo
    height: 116
    readonly property bool saved: t > 0.45
    Row {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.margins: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12
        Rectangle {
            width: 60
            height: 60
            radius: 12
            color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.14)
            Text { anchors.centerIn: parent; text: "🥗"; font.pixelSize: 28 }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 60 - 26 - 24
            spacing: 6
            Text { text: "Chicken bowl"; color: demo.Theme.textPrimary; font.pixelSize: 15; font.bold: true }
            Rectangle {
                width: savedText.implicitWidth + 14
                height: 22
                radius: 7
                color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.14)
                opacity: demo.saved ? 1 : 0
                Behavior on opacity { NumberAnimation { duration: 200 } }
                Text { id: savedText; anchors.centerIn: parent; text: "✓ " + Tr.t("guide.demo.saved"); color: demo.Theme.accent; font.pixelSize: 12 }
            }
        }
        Shape { // the bookmark
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26
            scale: demo.saved ? 1 + 0.3 * (1 - GuideDemoMath.seg(demo.t, 0.45, 0.6)) : 1
            ShapePath {
                strokeColor: demo.saved ? demo.Theme.accent : demo.Theme.textSecondary
                strokeWidth: 2
                fillColor: demo.saved ? demo.Theme.accent : "transparent"
                joinStyle: ShapePath.RoundJoin
                PathSvg { path: "M 6 3 L 20 3 L 20 23 L 13 18 L 6 23 Z" }
            }
        }
    }
}

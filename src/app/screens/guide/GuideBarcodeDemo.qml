import QtQuick
import Nalvo

GuideDemoStage {
    id: demo
    height: 132
    readonly property real found: GuideDemoMath.easeOut(GuideDemoMath.seg(t, 0.5, 0.72))
    Row {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14
        Item {
            width: 96
            height: 96
            anchors.verticalCenter: parent.verticalCenter
            Item { // the bars never change: built once
                id: code
                width: 96
                height: 60
                anchors.centerIn: parent
                Repeater {
                    model: GuideDemoMath.barcodeBars(code.width)
                    delegate: Rectangle {
                        required property var modelData
                        x: modelData.x
                        width: Math.min(modelData.w, code.width - modelData.x)
                        height: code.height
                        color: demo.Theme.textPrimary
                    }
                }
            }
            Rectangle {
                x: 4
                width: parent.width - 8
                y: GuideDemoMath.scanLineTop(demo.t)
                height: 2.4
                color: demo.Theme.accent
                visible: demo.t < 0.5
            }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            opacity: demo.found
            spacing: 8
            Row {
                spacing: 8
                Rectangle {
                    width: 26
                    height: 26
                    radius: 13
                    color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.15)
                    KitIcon { anchors.centerIn: parent; name: "check"; size: 16; color: demo.Theme.accent }
                }
                Text { anchors.verticalCenter: parent.verticalCenter; text: Tr.t("guide.demo.found"); color: demo.Theme.textPrimary; font.pixelSize: 15; font.bold: true }
            }
            Row {
                spacing: 6
                GuideMacroChip { emoji: "🔥"; value: "180" }
                GuideMacroChip { emoji: "🥩"; value: "12" }
            }
        }
    }
}

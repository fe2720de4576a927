import QtQuick
import Nalvo

GuideDemoStage {
    id: demo
    height: 132
    readonly property real p: GuideDemoMath.easeOut(GuideDemoMath.seg(t, 0.5, 0.78))
    Row {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14
        Rectangle {
            width: 84
            height: 84
            radius: 14
            anchors.verticalCenter: parent.verticalCenter
            clip: true
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop { position: 0; color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.30) }
                GradientStop { position: 1; color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.12) }
            }
            Text { anchors.centerIn: parent; text: "🍱"; font.pixelSize: 34 }
            Rectangle { // the shine sweeps across while analysing
                visible: demo.t < 0.5
                width: parent.width * 0.4
                height: parent.height
                x: (parent.width - width) * ((8 * demo.t - 1) + 1) / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: "#00FFFFFF" }
                    GradientStop { position: 0.5; color: "#80FFFFFF" }
                    GradientStop { position: 1; color: "#00FFFFFF" }
                }
            }
        }
        Item {
            width: parent.width - 98
            height: parent.height
            Row {
                visible: demo.t < 0.5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                KitSpinner { width: 14; height: 14; color: demo.Theme.accent; strokeWidth: 2; anchors.verticalCenter: parent.verticalCenter }
                Text { text: Tr.t("guide.demo.analyzing"); color: demo.Theme.textSecondary; font.pixelSize: 14 }
            }
            Column {
                visible: demo.t >= 0.5
                opacity: demo.p
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Row {
                    spacing: 4
                    Text { id: count; text: GuideDemoMath.photoCount(demo.t); color: demo.Theme.textPrimary; font.pixelSize: 28; font.bold: true }
                    Text { anchors.baseline: count.baseline; text: Tr.t("guide.demo.kcal"); color: demo.Theme.textSecondary; font.pixelSize: 14 }
                }
                Row {
                    spacing: 6
                    GuideMacroChip { emoji: "🥩"; value: "35" }
                    GuideMacroChip { emoji: "🍚"; value: "40" }
                    GuideMacroChip { emoji: "🧈"; value: "12" }
                }
            }
        }
    }
}

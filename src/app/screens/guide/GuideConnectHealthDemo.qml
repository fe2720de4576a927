import QtQuick
import QtQuick.Shapes
import Nalvo

GuideDemoStage {
    id: demo
    height: 132
    period: 4800
    readonly property real scene1: 1 - GuideDemoMath.seg(t, 0.30, 0.36)
    readonly property real scene2: Math.min(GuideDemoMath.seg(t, 0.32, 0.38), 1 - GuideDemoMath.seg(t, 0.62, 0.68))
    readonly property real scene3: GuideDemoMath.seg(t, 0.66, 0.73)
    readonly property real ripple: GuideDemoMath.seg(t, 0.08, 0.22)
    readonly property real p: GuideDemoMath.easeOut(GuideDemoMath.seg(t, 0.70, 0.96))

    Row { // scene 1: the home sub-tabs, Health tapped
        anchors.centerIn: parent
        spacing: 8
        visible: demo.scene1 > 0
        opacity: demo.scene1
        Repeater {
            model: ["home.tabMeals", "home.tabWorkouts", "home.tabHealth"]
            delegate: Item {
                id: chipBox
                required property string modelData
                required property int index
                readonly property bool isHealth: index === 2
                readonly property bool selected: isHealth && demo.t > 0.15
                width: chip.width
                height: chip.height
                Rectangle {
                    visible: chipBox.isHealth && demo.ripple > 0 && demo.ripple < 1
                    anchors.centerIn: parent
                    width: 44 + 36 * demo.ripple
                    height: width
                    radius: width / 2
                    color: demo.Theme.accent
                    opacity: (1 - demo.ripple) * 0.18
                }
                Rectangle {
                    id: chip
                    width: label.implicitWidth + 24
                    height: 32
                    radius: 16
                    scale: chipBox.isHealth ? 1 + 0.1 * Math.sin(Math.PI * GuideDemoMath.seg(demo.t, 0.12, 0.24)) : 1
                    color: chipBox.selected ? demo.Theme.accent : demo.Theme.surface
                    border.width: chipBox.selected ? 0 : 1
                    border.color: demo.Theme.border
                    Text {
                        id: label
                        anchors.centerIn: parent
                        text: Tr.t(chipBox.modelData)
                        color: chipBox.selected ? "white" : demo.Theme.textSecondary
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
    Row { // scene 2: the connect button pressed
        anchors.centerIn: parent
        spacing: 12
        visible: demo.scene2 > 0
        opacity: demo.scene2
        Rectangle {
            width: 52
            height: 52
            radius: 14
            color: Qt.rgba(demo.Theme.accent.r, demo.Theme.accent.g, demo.Theme.accent.b, 0.14)
            Text { anchors.centerIn: parent; text: "👟"; font.pixelSize: 24 }
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: connect.implicitWidth + 28
            height: 40
            radius: 12
            color: demo.Theme.textPrimary
            scale: 1 - 0.12 * Math.sin(Math.PI * GuideDemoMath.seg(demo.t, 0.46, 0.58))
            Text { id: connect; anchors.centerIn: parent; text: Tr.t("steps.connectAppleHealth"); color: demo.Theme.surface; font.pixelSize: 14; font.bold: true }
        }
    }
    Row { // scene 3: the steps come in
        anchors.centerIn: parent
        spacing: 14
        visible: demo.scene3 > 0
        opacity: demo.scene3
        Item {
            width: 58
            height: 58
            Shape {
                anchors.fill: parent
                ShapePath {
                    strokeColor: demo.Theme.border
                    strokeWidth: 5
                    fillColor: "transparent"
                    PathAngleArc { centerX: 29; centerY: 29; radiusX: 26.5; radiusY: 26.5; startAngle: 0; sweepAngle: 360 }
                }
                ShapePath {
                    strokeColor: demo.Theme.accent
                    strokeWidth: 5
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    PathAngleArc { centerX: 29; centerY: 29; radiusX: 26.5; radiusY: 26.5; startAngle: -90; sweepAngle: 360 * Math.min(0.82 * demo.p, 1) }
                }
            }
            Text { anchors.centerIn: parent; text: "👟"; font.pixelSize: 20 }
        }
        Column {
            anchors.verticalCenter: parent.verticalCenter
            Text { text: GuideDemoMath.stepsText(demo.t); color: demo.Theme.textPrimary; font.pixelSize: 26; font.bold: true }
            Text { text: Tr.t("steps.stepsToday"); color: demo.Theme.textSecondary; font.pixelSize: 13 }
        }
    }
}

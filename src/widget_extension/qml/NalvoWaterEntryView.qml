import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// Water of today against the goal, with buttons that log water at once.
WidgetContainer {
    id: root
    property waterData record
    isArabic: record.isArabic
    link: "nalvo://water"
    glow: WidgetPalette.withOpacity("white", 0.035)

    Loader {
        anchors.fill: parent
        sourceComponent: root.medium ? medium : small
    }

    Component {
        id: small
        ColumnLayout {
            spacing: 0
            WaterTopRow { title: root.record.headerText; Layout.fillWidth: true }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            WaterAmountLine { amount: root.record.amountText; goal: root.record.goalText }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 6 }
            Item {
                Layout.fillWidth: true
                implicitHeight: 6
                Rectangle { anchors.fill: parent; radius: 3; color: WidgetPalette.track }
                Rectangle {
                    objectName: "waterBar"
                    anchors.left: parent.left
                    height: parent.height
                    radius: 3
                    width: parent.width * root.record.progress
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: root.isArabic ? WidgetPalette.waterEnd : WidgetPalette.waterStart }
                        GradientStop { position: 1; color: root.isArabic ? WidgetPalette.waterStart : WidgetPalette.waterEnd }
                    }
                }
            }
            Item { Layout.fillHeight: true; Layout.minimumHeight: 8 }
            QuickAddButton { ml: 250; Layout.fillWidth: true; onTapped: ml => root.logWater(ml) }
        }
    }

    Component {
        id: medium
        ColumnLayout {
            spacing: 10
            WaterTopRow { title: root.record.headerText; Layout.fillWidth: true }
            RowLayout {
                spacing: 16
                Layout.fillWidth: true
                Item {
                    Layout.preferredWidth: 84
                    Layout.preferredHeight: 84
                    RingArc {
                        anchors.fill: parent
                        anchors.margins: -glowRadius
                        progress: root.record.progress
                        lineWidth: 10
                        startColor: WidgetPalette.waterStart
                        endColor: WidgetPalette.waterEnd
                        trackColor: WidgetPalette.track
                        glowColor: WidgetPalette.withOpacity(WidgetPalette.waterAccent, 0.45)
                        glowRadius: 5
                    }
                    Column {
                        anchors.centerIn: parent
                        spacing: 3
                        Symbol { name: "drop.fill"; size: 12; color: WidgetPalette.waterAccent; anchors.horizontalCenter: parent.horizontalCenter }
                        WidgetText { objectName: "waterPercent"; text: root.record.percentText; size: 15; weight: Font.Bold; anchors.horizontalCenter: parent.horizontalCenter }
                    }
                }
                ColumnLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    WaterAmountLine { amount: root.record.amountText; goal: root.record.goalText }
                    RowLayout {
                        spacing: 8
                        Layout.fillWidth: true
                        QuickAddButton { ml: 250; Layout.fillWidth: true; onTapped: ml => root.logWater(ml) }
                        QuickAddButton { ml: 500; Layout.fillWidth: true; onTapped: ml => root.logWater(ml) }
                        QuickAddButton { ml: 750; Layout.fillWidth: true; onTapped: ml => root.logWater(ml) }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }
}

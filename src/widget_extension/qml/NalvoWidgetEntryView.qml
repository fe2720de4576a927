import QtQuick
import QtQuick.Layouts
import NalvoWidgets

// The calories widget: kcal left or over on a ring, the macros, the streak;
// on the lock screen a gauge, a line with a bar, or one inline text.
WidgetContainer {
    id: root
    property nalvoData record
    isArabic: record.isArabic
    link: "nalvo://open"
    glow: WidgetPalette.withOpacity(record.over ? WidgetPalette.calorieRedEnd : WidgetPalette.calorieGreenEnd, 0.07)

    Loader {
        anchors.fill: parent
        sourceComponent: root.family === "medium" ? medium
                       : root.family === "accessoryCircular" ? circular
                       : root.family === "accessoryRectangular" ? rectangular
                       : root.family === "accessoryInline" ? inline : small
    }

    Component {
        id: small
        ColumnLayout {
            spacing: 0
            CalorieTopRow { streak: root.record.streak; Layout.fillWidth: true }
            Item { Layout.fillHeight: true }
            CalorieRingBlock {
                record: root.record
                Layout.preferredWidth: 100
                Layout.preferredHeight: 100
                Layout.alignment: Qt.AlignHCenter
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: medium
        ColumnLayout {
            spacing: 10
            CalorieTopRow { streak: root.record.streak; Layout.fillWidth: true }
            RowLayout {
                spacing: 16
                Layout.fillWidth: true
                CalorieRingBlock { record: root.record; Layout.preferredWidth: 90; Layout.preferredHeight: 90 }
                ColumnLayout {
                    spacing: 13
                    Layout.fillWidth: true
                    Repeater {
                        model: root.record.macros
                        MacroRow {
                            required property var modelData
                            Layout.fillWidth: true
                            label: modelData.label
                            value: modelData.value
                            rest: modelData.rest
                            fraction: modelData.fraction
                            color: modelData.key === "protein" ? WidgetPalette.protein
                                 : modelData.key === "carbs" ? WidgetPalette.carbs : WidgetPalette.fat
                            isArabic: root.record.isArabic
                        }
                    }
                }
            }
            Item { Layout.fillHeight: true }
        }
    }

    Component {
        id: circular
        Item {
            RingArc {
                anchors.fill: parent
                anchors.margins: 2
                progress: root.record.progress
                span: 0.75
                lineWidth: 6
                trackColor: WidgetPalette.withOpacity("white", 0.25)
                flatTrackEnds: false
            }
            WidgetText {
                objectName: "gaugeValue"
                anchors.centerIn: parent
                width: parent.width - 24
                horizontalAlignment: Text.AlignHCenter
                text: root.record.leftDigits
                size: 18
                weight: Font.DemiBold
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 9
            }
            Symbol {
                name: "flame.fill"
                size: 11
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
            }
        }
    }

    Component {
        id: rectangular
        ColumnLayout {
            spacing: 3
            RowLayout {
                spacing: 4
                Symbol { name: "flame.fill"; size: 12; Layout.alignment: Qt.AlignVCenter }
                WidgetText { text: root.record.differenceText; size: 16; weight: Font.Bold; Layout.alignment: Qt.AlignBaseline }
                WidgetText { text: root.record.statusText; size: 12; color: WidgetPalette.secondaryText; Layout.alignment: Qt.AlignBaseline }
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: 4
                Rectangle { anchors.fill: parent; radius: 2; color: WidgetPalette.withOpacity("white", 0.25) }
                Rectangle { anchors.left: parent.left; height: parent.height; radius: 2; color: "white"; width: parent.width * root.record.progress }
            }
            WidgetText {
                Layout.fillWidth: true
                objectName: "macroLine"
                text: root.record.macroLine
                size: 11
                color: WidgetPalette.secondaryText
                // Three-figure grams fill the line: it shrinks rather than
                // losing the fat figure.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 8
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignLeft
            }
        }
    }

    Component {
        id: inline
        Row {
            spacing: 4
            Symbol { name: "flame.fill"; size: 12; anchors.verticalCenter: parent.verticalCenter }
            WidgetText { text: root.record.inlineText; size: 13; anchors.verticalCenter: parent.verticalCenter }
        }
    }
}

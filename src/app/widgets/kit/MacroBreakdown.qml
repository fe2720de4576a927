import QtQuick
import QtQuick.Layouts
import Nalvo

// Protein, carbohydrates and fat as one bar split in proportion, and a
// legend of the three below it.
Item {
    id: root
    property int protein: 0
    property int carbs: 0
    property int fat: 0
    property string proteinLabel
    property string carbsLabel
    property string fatLabel
    property string unit: "g"
    readonly property var shares: Kit.macroShares(protein, carbs, fat)
    readonly property var macroColors: ["#FF6B6B", "#4ECDC4", "#FFBE0B"]
    // The first and last segments that take room round the bar's ends.
    readonly property int firstShown: shares[0] > 0 ? 0 : shares[1] > 0 ? 1 : 2
    readonly property int lastShown: shares[2] > 0 ? 2 : shares[1] > 0 ? 1 : 0

    implicitWidth: parent ? parent.width : 300
    implicitHeight: 10 + 12 + legendRow.implicitHeight

    Rectangle {
        id: bar
        width: parent.width
        height: 10
        radius: 6
        color: root.Theme.track

        Row {
            anchors.fill: parent
            Repeater {
                model: 3
                Item {
                    required property int index
                    width: bar.width * root.shares[index]
                    height: bar.height
                    visible: width > 0
                    Rectangle { // the segment, rounded at the bar's ends only
                        anchors.fill: parent
                        radius: 6
                        color: root.macroColors[index]
                    }
                    Rectangle {
                        visible: index !== root.firstShown
                        anchors.left: parent.left
                        width: Math.min(6, parent.width)
                        height: parent.height
                        color: root.macroColors[index]
                    }
                    Rectangle {
                        visible: index !== root.lastShown
                        anchors.right: parent.right
                        width: Math.min(6, parent.width)
                        height: parent.height
                        color: root.macroColors[index]
                    }
                }
            }
        }
    }

    RowLayout {
        id: legendRow
        anchors.top: bar.bottom
        anchors.topMargin: 12
        width: parent.width
        spacing: 8
        MacroLegend {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            color: root.macroColors[0]
            value: root.protein + root.unit
            label: root.proteinLabel
        }
        MacroLegend {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            color: root.macroColors[1]
            value: root.carbs + root.unit
            label: root.carbsLabel
        }
        MacroLegend {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            color: root.macroColors[2]
            value: root.fat + root.unit
            label: root.fatLabel
        }
    }
}

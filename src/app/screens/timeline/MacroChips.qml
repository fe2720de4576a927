import QtQuick
import QtQuick.Layouts
import Nalvo

// Protein, carbohydrates and fat of a card, three chips of equal width.
RowLayout {
    id: chips
    property var card
    spacing: 8
    Repeater {
        model: [
            { label: "timeline.protein", value: chips.card.protein, color: "#FF6B6B", tint: "#1FFF6B6B" },
            { label: "timeline.carb", value: chips.card.carbs, color: "#4ECDC4", tint: "#1F4ECDC4" },
            { label: "timeline.fat", value: chips.card.fat, color: "#FFBE0B", tint: "#1FFFBE0B" }
        ]
        delegate: Rectangle {
            id: chip
            required property var modelData
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            implicitHeight: chipColumn.implicitHeight + 16
            radius: 12
            color: modelData.tint // the colour at 12 %
            Column {
                id: chipColumn
                anchors.centerIn: parent
                width: parent.width - 12
                spacing: 2
                AppText {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    font.weight: Font.Bold
                    text: chip.modelData.value + "g"
                }
                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, parent.width)
                    spacing: 4
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 6
                        height: 6
                        radius: 3
                        color: chip.modelData.color
                    }
                    AppText {
                        width: Math.min(implicitWidth, chipColumn.width - 10)
                        kind: Kit.Caption
                        text: Tr.t(chip.modelData.label)
                        maximumLineCount: 1
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}

import QtQuick
import Nalvo

// The black card of the product review: per serving, then the whole package.
Rectangle {
    id: card
    property var perServing: []
    property var totals: []
    width: parent ? parent.width : 300
    height: column.implicitHeight + 32
    radius: 20
    color: "#111111"

    Column {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 14
        Row {
            width: parent.width
            spacing: 10
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(1, 1, 1, 0.12)
                KitEmoji { anchors.centerIn: parent; emoji: "🔥"; size: 20 }
            }
            Column {
                width: parent.width - 40 - 2 * parent.spacing - macros.width
                Text {
                    objectName: "caloriesPerServing"
                    width: parent.width
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignLeft
                    text: (card.perServing[0] ?? "") + " " + Tr.t("camera.calorie")
                    color: "white"
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("camera.perServing")
                    color: Qt.rgba(1, 1, 1, 0.6)
                    font.pixelSize: 12
                }
            }
            Row {
                id: macros
                spacing: 14
                NutritionFigure { value: card.perServing[1] ?? ""; label: Tr.t("camera.protein") }
                NutritionFigure { value: card.perServing[2] ?? ""; label: Tr.t("camera.carbs") }
                NutritionFigure { value: card.perServing[3] ?? ""; label: Tr.t("camera.fat") }
            }
        }
        Rectangle {
            width: parent.width
            height: totalsColumn.implicitHeight + 24
            radius: 14
            color: Qt.rgba(1, 1, 1, 0.08)
            Column {
                id: totalsColumn
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 10
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("camera.nutritionForFullPackage")
                    color: Qt.rgba(1, 1, 1, 0.8)
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                }
                Row {
                    id: totalsRow
                    width: parent.width
                    Repeater {
                        model: ["camera.calorie", "camera.protein", "camera.carbs", "camera.fat"]
                        delegate: Item {
                            id: total
                            required property int index
                            required property string modelData
                            width: totalsRow.width / 4
                            height: totalFigure.implicitHeight
                            NutritionFigure {
                                id: totalFigure
                                objectName: "packageTotal" + total.index
                                anchors.horizontalCenter: parent.horizontalCenter
                                value: String(card.totals[total.index] ?? "")
                                label: Tr.t(total.modelData)
                            }
                        }
                    }
                }
            }
        }
    }
}

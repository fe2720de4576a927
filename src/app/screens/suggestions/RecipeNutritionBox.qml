import QtQuick
import QtQuick.Layouts
import Nalvo

// A recipe card's nutrition: the calories pill over protein, carbs and fat.
Rectangle {
    id: box
    property var recipe: ({})
    property string proteinKey
    property string carbKey
    property string fatKey
    implicitHeight: content.implicitHeight + 20
    radius: 14
    color: box.Theme.surfaceRaised

    Column {
        id: content
        x: 10
        y: 10
        width: parent.width - 20
        spacing: 8
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: kcal.implicitWidth + 20
            height: 26
            radius: 13
            color: Qt.rgba(1, 0.55, 0.1, 0.15)
            AppText {
                id: kcal
                objectName: "calorieText"
                anchors.centerIn: parent
                kind: Kit.Caption
                color: box.Theme.textPrimary
                text: "🔥 " + Math.round(box.recipe.calories || 0) + " " + Tr.t("analytics.calorieUnit")
            }
        }
        RowLayout {
            width: parent.width
            spacing: 0
            Repeater {
                model: [
                    { value: box.recipe.protein, labelKey: box.proteinKey, color: "#E91E63" },
                    { value: box.recipe.carbs, labelKey: box.carbKey, color: "#2196F3" },
                    { value: box.recipe.fat, labelKey: box.fatKey, color: "#4CAF50" }
                ]
                delegate: Item {
                    id: cell
                    required property var modelData
                    required property int index
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: cellColumn.implicitHeight
                    Rectangle {
                        visible: cell.index > 0
                        anchors.left: parent.left // the start edge: mirrored in right-to-left
                        width: 1
                        height: parent.height
                        color: box.Theme.border
                    }
                    Column {
                        id: cellColumn
                        anchors.horizontalCenter: parent.horizontalCenter
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            kind: Kit.Section
                            color: cell.modelData.color
                            text: (cell.modelData.value || 0) + Tr.t("common.gramUnit")
                        }
                        AppText {
                            anchors.horizontalCenter: parent.horizontalCenter
                            kind: Kit.Caption
                            text: Tr.t(cell.modelData.labelKey)
                        }
                    }
                }
            }
        }
    }
}

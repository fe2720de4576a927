import QtQuick
import QtQuick.Layouts
import Nalvo

// The look of an analysed meal. Its bindings read the row's state by a
// typed property, so they run as compiled code, not as script, when
// another day's meal takes the row over.
ColumnLayout {
    id: normal
    required property MealListItemState row
    spacing: 10
    RowLayout {
        spacing: 12
        Item {
            Layout.preferredWidth: 50
            Layout.preferredHeight: 50
            Rectangle {
                visible: normal.row.imageUrl === ""
                anchors.fill: parent
                radius: 8
                color: normal.Theme.inputFill
                KitEmoji {
                    anchors.centerIn: parent
                    emoji: normal.row.emoji
                    size: 24
                }
            }
            Loader {
                active: normal.row.imageUrl !== ""
                anchors.fill: parent
                sourceComponent: Rectangle {
                    radius: 8
                    clip: true
                    color: normal.Theme.inputFill
                    MealImage {
                        anchors.fill: parent
                        imageUrl: normal.row.imageUrl
                        imageWidth: 50
                        imageHeight: 50
                        placeholder: Component { Item { KitSpinner { anchors.centerIn: parent; width: 16; height: 16; color: normal.Theme.textSecondary } } }
                        errorView: Component { Item { KitEmoji { anchors.centerIn: parent; emoji: "🍽️"; size: 24 } } }
                    }
                }
            }
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: normal.row.name
            font.pixelSize: 14
            font.weight: Font.Medium
            color: normal.Theme.textPrimary
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            text: normal.row.caloriesText(normal.row.calories, I18n.lang)
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: normal.Theme.textPrimary
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        Item { Layout.fillWidth: true }
        MealMacroChip { emoji: "🥚"; value: normal.row.protein; tint: "#EC407A" }
        Item { Layout.fillWidth: true }
        MealMacroChip { emoji: "🌾"; value: normal.row.carbs; tint: "#FFA726" }
        Item { Layout.fillWidth: true }
        MealMacroChip { emoji: "🧈"; value: normal.row.fat; tint: "#42A5F5" }
        Item { Layout.fillWidth: true }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// One saved group: its symbol, name, meal count and totals; unfolds to list
// its meals. A tap logs the group, a long press opens its menu.
Rectangle {
    id: card
    required property string groupId
    required property string name
    required property string symbol
    required property int count
    required property var calories
    required property var protein
    required property var carbs
    required property var fat
    required property bool expanded
    required property var meals
    signal tapped()
    signal longPressed()
    signal expandTapped()

    implicitHeight: column.implicitHeight + 24
    radius: 16
    color: card.Theme.surface
    border.width: 1
    border.color: card.Theme.border

    MouseArea {
        anchors.fill: parent
        onClicked: card.tapped()
        onPressAndHold: card.longPressed()
    }

    ColumnLayout {
        id: column
        x: 12
        y: 12
        width: parent.width - 24
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Rectangle {
                Layout.preferredWidth: 56
                Layout.preferredHeight: 56
                radius: 12
                color: card.Theme.surfaceRaised
                KitEmoji { anchors.centerIn: parent; emoji: card.symbol; size: 24 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: card.name
                    font.pixelSize: 16
                    font.weight: Font.Bold
                    color: card.Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("widget.groupItemCount", { count: card.count })
                    font.pixelSize: 13
                    color: card.Theme.textSecondary
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 4
                    SavedMealBadge { emoji: "🔥"; value: String(card.calories) }
                    SavedMealBadge { emoji: "🥩"; value: String(card.protein) }
                    SavedMealBadge { emoji: "🍚"; value: String(card.carbs) }
                    SavedMealBadge { emoji: "🧈"; value: String(card.fat) }
                }
            }
            Item {
                objectName: "expandGroup"
                Layout.preferredWidth: 36
                Layout.preferredHeight: 36
                KitIcon {
                    anchors.centerIn: parent
                    LayoutMirroring.enabled: false
                    name: "chevron"
                    size: 20
                    rotation: card.expanded ? -90 : 90
                    color: card.Theme.textSecondary
                }
                MouseArea { anchors.fill: parent; onClicked: card.expandTapped() }
            }
        }
        Rectangle {
            visible: card.expanded
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: card.Theme.divider
        }
        Text {
            visible: card.expanded && card.count === 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("widget.emptyGroup")
            font.pixelSize: 14
            color: card.Theme.textSecondary
        }
        Repeater {
            model: card.expanded ? card.meals : []
            delegate: RowLayout {
                id: mealRow
                required property var modelData
                Layout.fillWidth: true
                spacing: 8
                KitEmoji { emoji: mealRow.modelData.emoji; size: 16 }
                Text {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    text: mealRow.modelData.name
                    font.pixelSize: 14
                    color: card.Theme.textPrimary
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
                Text {
                    text: mealRow.modelData.calories
                    font.pixelSize: 13
                    color: card.Theme.textSecondary
                }
            }
        }
    }
}

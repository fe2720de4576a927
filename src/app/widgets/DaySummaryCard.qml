import QtQuick
import QtQuick.Layouts
import Nalvo

// The day summary as a 360 x 720 portrait card; it draws only from `data`
// (DaySummaryPreviewState.card) and `colors` (a colour set).
Rectangle {
    id: card
    objectName: "daySummaryCard"
    property var summaryData: ({})
    property var colors
    readonly property var groups: card.summaryData.groups || []
    width: 360
    height: 720
    radius: 24
    color: card.colors.background
    LayoutMirroring.enabled: card.summaryData.isRtl === true
    LayoutMirroring.childrenInherit: true

    ColumnLayout {
        x: 20
        y: 20
        width: card.width - 40
        height: card.height - 20 - 12
        spacing: 0

        // Hero.
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: hero.implicitHeight + 28
            radius: 16
            color: card.colors.surface
            border.width: 1
            border.color: card.colors.cardShadow
            ColumnLayout {
                id: hero
                x: 16
                y: 14
                width: parent.width - 32
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: card.summaryData.dateLabel || ""
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: card.colors.textPrimary
                        elide: Text.ElideRight
                    }
                    Rectangle {
                        implicitWidth: brandRow.implicitWidth + 12
                        implicitHeight: 20
                        radius: 8
                        color: card.colors.surfaceRaised
                        Row {
                            id: brandRow
                            anchors.centerIn: parent
                            spacing: 3
                            Text { text: card.summaryData.brand || ""; font.pixelSize: 10; font.weight: Font.DemiBold; color: card.colors.textSecondary }
                            Text { text: "·"; font.pixelSize: 10; color: card.colors.textSecondary }
                            Text { text: "nelvo.app"; font.pixelSize: 10; font.weight: Font.DemiBold; color: card.colors.accent }
                        }
                    }
                }
                Row {
                    Layout.alignment: Qt.AlignHCenter
                    spacing: 6
                    Text {
                        id: calories
                        text: card.summaryData.calories !== undefined ? card.summaryData.calories : ""
                        font.pixelSize: 34
                        font.weight: Font.Bold
                        lineHeight: 1.0
                        color: card.colors.textPrimary
                    }
                    Text {
                        anchors.baseline: calories.baseline
                        text: card.summaryData.calUnit || ""
                        font.pixelSize: 14
                        font.weight: Font.Medium
                        color: card.colors.textSecondary
                    }
                }
            }
        }

        // Macro chips.
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            spacing: 6
            Repeater {
                model: card.summaryData.chips || []
                Rectangle {
                    id: chip
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    implicitHeight: 50
                    radius: 10
                    color: card.colors.surface
                    Column {
                        anchors.centerIn: parent
                        spacing: 2
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: chip.modelData.label; font.pixelSize: 11; font.weight: Font.Medium; color: card.colors.textSecondary }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: chip.modelData.value; font.pixelSize: 14; font.weight: Font.Bold; color: chip.modelData.color }
                    }
                }
            }
        }

        // Meals, at most 12, never scrolling.
        Column {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 14
            spacing: 3
            clip: true
            Repeater {
                model: card.groups
                Column {
                    id: group
                    required property var modelData
                    width: parent.width
                    spacing: 3
                    RowLayout {
                        width: parent.width
                        height: 22
                        spacing: 4
                        KitEmoji { emoji: group.modelData.emoji; size: 13 }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: group.modelData.label
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: card.colors.textSecondary
                        }
                        Text {
                            text: group.modelData.calories + " " + card.summaryData.calUnit
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            color: card.colors.textSecondary
                        }
                    }
                    Repeater {
                        model: group.modelData.meals
                        Rectangle {
                            id: mealRow
                            required property var modelData
                            width: group.width
                            height: 54
                            radius: 12
                            color: card.colors.surface
                            RowLayout {
                                x: 8
                                y: 8
                                width: parent.width - 16
                                height: 38
                                spacing: 10
                                Rectangle {
                                    Layout.preferredWidth: 38
                                    Layout.preferredHeight: 38
                                    radius: 10
                                    color: card.colors.surfaceRaised
                                    clip: true
                                    MealImage {
                                        anchors.fill: parent
                                        visible: mealRow.modelData.imageUrl !== ""
                                        imageUrl: mealRow.modelData.imageUrl
                                        placeholder: Component { Item { KitEmoji { anchors.centerIn: parent; emoji: mealRow.modelData.emoji; size: 18 } } }
                                        errorView: Component { Item { KitEmoji { anchors.centerIn: parent; emoji: mealRow.modelData.emoji; size: 18 } } }
                                    }
                                    KitEmoji {
                                        anchors.centerIn: parent
                                        visible: mealRow.modelData.imageUrl === ""
                                        emoji: mealRow.modelData.emoji
                                        size: 18
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignLeft
                                    text: mealRow.modelData.name
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                    color: card.colors.textPrimary
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                }
                                Rectangle {
                                    implicitWidth: pillText.implicitWidth + 12
                                    implicitHeight: 22
                                    radius: 8
                                    color: card.colors.surfaceRaised
                                    Text {
                                        id: pillText
                                        anchors.centerIn: parent
                                        text: mealRow.modelData.calories + " " + card.summaryData.calUnit
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                        color: card.colors.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "moreItems"
                visible: (card.summaryData.moreItemsLabel || "") !== ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: moreText.implicitWidth + 24
                height: moreText.implicitHeight + 8
                radius: 10
                color: card.colors.surfaceRaised
                Text {
                    id: moreText
                    anchors.centerIn: parent
                    text: card.summaryData.moreItemsLabel || ""
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: card.colors.textSecondary
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// One of the user's own photo meals: photo (or a plain header), macros,
// name and the reactions with their counts; a tap opens the meal.
AppCard {
    id: card
    property var card
    property var openAction: null
    property var detailsAction: null
    readonly property bool hasImage: card.card.imageUrl !== ""
    objectName: "mealCard-" + card.card.id
    padding: 0
    tapAction: function () { if (card.openAction) card.openAction(card.card.id) }
    implicitWidth: parent ? parent.width : 358

    Column {
        width: card.width

        // The photo with its overlays, made only for a photo meal.
        Loader {
            active: card.hasImage
            visible: active
            width: parent.width
            sourceComponent: Item {
                height: 240
                clip: true
                TimelinePhoto {
                    anchors.fill: parent
                    imageUrl: card.card.imageUrl
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        GradientStop { position: 0.5; color: "transparent" }
                        GradientStop { position: 1.0; color: "#99000000" }
                    }
                }
                DarkPill {
                    objectName: "caloriesPill"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 12
                    text: Tr.t("timeline.caloriesCount", { count: card.card.calories })
                }
                DarkPill {
                    objectName: "healthPill"
                    visible: card.card.healthScore > 0
                    anchors.left: parent.left
                    anchors.top: parent.top
                    anchors.margins: 12
                    hasDot: true
                    dot: card.card.healthTone === "success" ? card.Theme.success
                       : card.card.healthTone === "warning" ? card.Theme.warning : card.Theme.danger
                    text: card.card.healthScore
                }
                Row {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.margins: 14
                    spacing: 6
                    KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: card.card.typeEmoji; size: 16 }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: Tr.t(card.card.typeLabelKey) + " · " + card.card.time
                        color: "white"
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        // No photo: the meal type in a circle, the time and the calories.
        Loader {
            active: !card.hasImage
            visible: active
            x: 14
            width: parent.width - 28
            sourceComponent: RowLayout {
                height: 64
                spacing: 10
                Rectangle {
                    Layout.preferredWidth: 40
                    Layout.preferredHeight: 40
                    radius: 20
                    color: card.Theme.surfaceRaised
                    KitEmoji { anchors.centerIn: parent; emoji: card.card.typeEmoji; size: 20 }
                }
                Column {
                    Layout.fillWidth: true
                    AppText { width: parent.width; kind: Kit.Section; text: Tr.t(card.card.typeLabelKey); elide: Text.ElideRight }
                    AppText { width: parent.width; kind: Kit.Caption; text: card.card.time }
                }
                Rectangle {
                    Layout.preferredWidth: plainCalories.implicitWidth + 20
                    Layout.preferredHeight: 28
                    radius: 14
                    color: card.Theme.textPrimary
                    AppText {
                        id: plainCalories
                        anchors.centerIn: parent
                        text: Tr.t("timeline.caloriesCount", { count: card.card.calories })
                        color: card.Theme.surface
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Column {
            x: 14
            width: parent.width - 28
            topPadding: 12
            bottomPadding: 14
            spacing: 10
            MacroChips { width: parent.width; card: card.card }
            AppText {
                width: parent.width
                visible: card.card.name !== ""
                kind: Kit.Section
                text: card.card.name
                wrapMode: Text.Wrap
            }
            Item {
                visible: card.card.reactions.length > 0
                width: parent.width
                height: visible ? ownPill.height : 0
                ReactionsPill {
                    id: ownPill
                    objectName: "reactionsPill"
                    anchors.right: parent.right
                    reactions: card.card.reactions
                    showCounts: true
                    tapAction: function () { if (card.detailsAction) card.detailsAction(card.card.id) }
                }
            }
        }
    }
}

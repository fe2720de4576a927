import QtQuick
import Nalvo

// Logs a coach recipe on the day the home dashboard shows: servings in half
// steps, then a tap on a meal type.
Item {
    id: sheet
    property int routeId
    property var recipe
    implicitWidth: 390
    implicitHeight: column.implicitHeight + 48

    AddRecipeToMealSheetState {
        id: st
        meals: MealsController
        user: UserController
        recipe: sheet.recipe
        routeId: sheet.routeId
    }

    MouseArea { anchors.fill: parent }

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Column {
        id: column
        x: 20
        y: 12
        width: sheet.width - 40
        spacing: 16

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 40
            height: 4
            radius: 2
            color: sheet.Theme.divider
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: st.title
            maximumLineCount: 2
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            font.pixelSize: 18
            font.bold: true
            color: sheet.Theme.textPrimary
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18
            Rectangle {
                width: 40
                height: 40
                radius: 20
                opacity: st.canDecrease ? 1 : 0.35
                color: sheet.Theme.surfaceRaised
                KitIcon { anchors.centerIn: parent; name: "minus"; size: 18; color: sheet.Theme.textPrimary }
                MouseArea {
                    anchors.fill: parent
                    enabled: st.canDecrease
                    onClicked: st.changeServings(-1)
                }
            }
            Column {
                anchors.verticalCenter: parent.verticalCenter
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: st.servingsText
                    font.pixelSize: 22
                    font.bold: true
                    color: sheet.Theme.textPrimary
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Tr.t("chat.card.recipe.servings_label")
                    font.pixelSize: 12
                    color: sheet.Theme.textSecondary
                }
            }
            Rectangle {
                width: 40
                height: 40
                radius: 20
                color: sheet.Theme.surfaceRaised
                KitIcon { anchors.centerIn: parent; name: "plus"; size: 18; color: sheet.Theme.textPrimary }
                MouseArea {
                    anchors.fill: parent
                    onClicked: st.changeServings(1)
                }
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("suggestions.selectMealType")
            font.pixelSize: 15
            font.bold: true
            color: sheet.Theme.textPrimary
        }
        Item {
            width: parent.width
            height: 84
            KitSpinner {
                anchors.centerIn: parent
                visible: st.busy
                width: 28
                height: 28
                color: sheet.Theme.accent
            }
            Row {
                visible: !st.busy
                width: parent.width
                spacing: 8
                Repeater {
                    model: [
                        { type: "breakfast", emoji: "☀️", key: "meals.breakfast" },
                        { type: "lunch", emoji: "🍽️", key: "meals.lunch" },
                        { type: "dinner", emoji: "🍱", key: "meals.dinner" },
                        { type: "snack", emoji: "🍪", key: "meals.snack" }
                    ]
                    Rectangle {
                        id: tile
                        required property var modelData
                        objectName: "mealTypeTile_" + modelData.type
                        width: (parent.width - 24) / 4
                        height: 84
                        radius: 14
                        color: sheet.Theme.surfaceRaised
                        Column {
                            anchors.centerIn: parent
                            spacing: 6
                            KitEmoji { anchors.horizontalCenter: parent.horizontalCenter; emoji: tile.modelData.emoji; size: 26 }
                            Text {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: Tr.t(tile.modelData.key)
                                font.pixelSize: 13
                                color: sheet.Theme.textPrimary
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: st.logMeal(tile.modelData.type)
                        }
                    }
                }
            }
        }
    }
}

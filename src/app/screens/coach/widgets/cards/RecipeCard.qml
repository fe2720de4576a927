import QtQuick
import Nalvo

// A recipe from a coach reply: laid out in the recipe's own direction,
// whatever the app's language.
CardFrame {
    id: card
    property var recipe
    property string threadId
    readonly property var d: rs.display
    // While a reply streams in, the card's sections below the title are made
    // one a frame, so that no frame holds up for the whole card; the reply
    // shows the card once it is `complete`. Otherwise all at once.
    property bool incremental: false
    property int parts: card.incremental ? 0 : 4
    readonly property bool complete: card.parts >= 4

    Connections {
        target: card.incremental && !card.complete ? card.Window.window : null
        function onFrameSwapped() {
            card.parts += 1
            if (!card.complete) card.Window.window.update()
        }
    }
    Component.onCompleted: if (card.incremental && card.Window.window) card.Window.window.update()

    LayoutMirroring.enabled: card.d.rtl === true
    LayoutMirroring.childrenInherit: true

    RecipeCardState {
        id: rs
        recipes: RecipesController
        recipe: card.recipe
        threadId: card.threadId
    }

    Column {
        width: parent.width
        spacing: 12

        Row {
            width: parent.width
            spacing: 8
            KitEmoji {
                visible: card.d.emoji !== ""
                emoji: card.d.emoji
                size: 22
            }
            Text {
                objectName: "recipeTitle"
                width: parent.width - (card.d.emoji !== "" ? 30 : 0)
                horizontalAlignment: Text.AlignLeft
                text: card.d.title
                wrapMode: Text.Wrap
                font.pixelSize: 17
                font.bold: true
                color: card.Theme.textPrimary
            }
        }

        Flow {
            width: parent.width
            visible: card.d.meta.length > 0
            spacing: 12
            Repeater {
                model: card.d.meta
                Text {
                    required property string modelData
                    text: modelData
                    font.pixelSize: 13
                    color: card.Theme.textSecondary
                }
            }
        }

        Loader {
            width: parent.width
            active: card.parts > 0
            sourceComponent: Component {
                Rectangle {
                    width: parent.width
                    height: macros.implicitHeight + 20
                    radius: 12
                    color: card.Theme.surfaceRaised
                    Column {
                        id: macros
                        x: 10
                        y: 10
                        width: parent.width - 20
                        spacing: 10
                        Rectangle {
                            anchors.horizontalCenter: parent.horizontalCenter
                            width: pill.implicitWidth + 24
                            height: 30
                            radius: 15
                            color: "#FFF3E0"
                            Text {
                                id: pill
                                anchors.centerIn: parent
                                text: "🔥 " + card.d.calories + " " + Tr.t("analytics.calorieUnit")
                                font.pixelSize: 14
                                font.bold: true
                                color: "#E65100"
                            }
                        }
                        Row {
                            width: parent.width
                            Repeater {
                                model: [
                                    { value: card.d.protein, label: Tr.t("analytics.proteinLabel") },
                                    { value: card.d.carbs, label: Tr.t("analytics.carbLabel") },
                                    { value: card.d.fat, label: Tr.t("analytics.fatLabel") }
                                ]
                                Column {
                                    required property var modelData
                                    width: macros.width / 3
                                    Text {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: modelData.value
                                        font.pixelSize: 15
                                        font.bold: true
                                        color: card.Theme.textPrimary
                                    }
                                    Text {
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: modelData.label
                                        font.pixelSize: 12
                                        color: card.Theme.textSecondary
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Loader {
            width: parent.width
            visible: card.d.ingredients.length > 0
            active: card.parts > 1
            sourceComponent: Component {
                Column {
                    width: parent.width
                    spacing: 4
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("chat.card.recipe.ingredients").toUpperCase()
                        font.pixelSize: 12
                        font.bold: true
                        color: card.Theme.textSecondary
                    }
                    Repeater {
                        model: card.d.ingredients
                        Text {
                            required property string modelData
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            text: "• " + modelData
                            wrapMode: Text.Wrap
                            font.pixelSize: 14
                            color: card.Theme.textPrimary
                        }
                    }
                }
            }
        }

        Loader {
            width: parent.width
            visible: card.d.stepCount > 0
            active: card.parts > 2
            sourceComponent: Component {
                Column {
                    width: parent.width
                    spacing: 6
                    Text {
                        width: parent.width
                        horizontalAlignment: Text.AlignLeft
                        text: Tr.t("chat.card.recipe.instructions").toUpperCase()
                        font.pixelSize: 12
                        font.bold: true
                        color: card.Theme.textSecondary
                    }
                    Repeater {
                        model: rs.shownSteps
                        Row {
                            id: step
                            required property string modelData
                            required property int index
                            width: parent.width
                            spacing: 8
                            Rectangle {
                                width: 22
                                height: 22
                                radius: 11
                                color: card.Theme.accent
                                Text {
                                    anchors.centerIn: parent
                                    text: step.index + 1
                                    font.pixelSize: 12
                                    font.bold: true
                                    color: "white"
                                }
                            }
                            Text {
                                width: step.width - 30
                                horizontalAlignment: Text.AlignLeft
                                text: step.modelData
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                                color: card.Theme.textPrimary
                            }
                        }
                    }
                    Text {
                        visible: rs.foldText !== ""
                        text: rs.foldText
                        font.pixelSize: 13
                        font.bold: true
                        color: card.Theme.accent
                        MouseArea {
                            anchors.fill: parent
                            anchors.margins: -6
                            onClicked: rs.toggleFold()
                        }
                    }
                }
            }
        }

        Loader {
            width: parent.width
            active: card.parts > 3
            sourceComponent: Component {
                Row {
                    width: parent.width
                    spacing: 8
                    CardButton {
                        objectName: "recipeAddToMeal"
                        width: (parent.width - 8) / 2
                        icon: "+"
                        label: Tr.t("chat.card.recipe.add_to_meal")
                        onClicked: rs.addToMeal()
                    }
                    CardButton {
                        objectName: "recipeSave"
                        width: (parent.width - 8) / 2
                        icon: rs.saved ? "🔖" : "🏷️"
                        filled: rs.saved
                        label: rs.saved ? Tr.t("chat.card.recipe.saved") : Tr.t("chat.card.recipe.save")
                        onClicked: rs.toggleSave()
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// The plans tab: the header, the half selector and the selected half.
Rectangle {
    id: page
    objectName: "mealSuggestionScreen"
    readonly property alias screenState: suggestions
    readonly property alias flickable: flick
    color: page.Theme.background

    MealSuggestionScreenState {
        id: suggestions
        user: UserController
        meals: MealsController
        recipes: RecipesController
        feedback: NutriFeedbackController
        language: LanguageController
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: content.height + 140
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: content
            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16
            NumberAnimation on opacity { from: 0; to: 1; duration: 600; easing.type: Easing.OutCubic }

            RowLayout {
                width: parent.width
                spacing: 12
                AppText {
                    Layout.fillWidth: true
                    kind: Kit.ScreenTitle
                    text: Tr.t("suggestions.nalvo")
                    maximumLineCount: 1
                    elide: Text.ElideRight
                }
                ProfileAvatarButton {}
            }

            // The half selector: the chosen half filled with the accent.
            Row {
                objectName: "halfSelector"
                width: parent.width
                spacing: 8
                Repeater {
                    model: [
                        { value: 0, labelKey: "suggestions.fitness", emoji: "🏋️" },
                        { value: 1, labelKey: "suggestions.nutrition", emoji: "🍽️" }
                    ]
                    delegate: PressableScale {
                        id: halfItem
                        required property var modelData
                        readonly property bool chosen: suggestions.selectedHalf === modelData.value
                        width: (parent.width - 8) / 2
                        height: 46
                        tapAction: function () { suggestions.selectedHalf = halfItem.modelData.value }
                        Rectangle {
                            anchors.fill: parent
                            radius: 14
                            color: halfItem.chosen ? page.Theme.accent : page.Theme.surfaceRaised
                            border.width: halfItem.chosen ? 0 : 1
                            border.color: page.Theme.border
                            Behavior on color { ColorAnimation { duration: 250 } }
                            Row {
                                anchors.centerIn: parent
                                spacing: 6
                                KitEmoji { anchors.verticalCenter: parent.verticalCenter; emoji: halfItem.modelData.emoji; size: 16 }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    font.pixelSize: 15
                                    font.weight: Font.DemiBold
                                    color: halfItem.chosen ? "white" : page.Theme.textPrimary
                                    text: Tr.t(halfItem.modelData.labelKey)
                                }
                            }
                        }
                    }
                }
            }

            Loader {
                width: parent.width
                active: suggestions.selectedHalf === 0
                visible: active
                sourceComponent: PlanWorkoutSection {}
            }

            NutritionHalf {
                width: parent.width
                visible: suggestions.selectedHalf === 1
                suggestions: page.screenState
            }
        }
    }
}

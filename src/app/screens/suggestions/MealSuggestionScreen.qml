import QtQuick
import QtQuick.Layouts
import Nalvo

// The plans tab: the header, the half selector and the selected half.
Rectangle {
    id: page
    objectName: "mealSuggestionScreen"
    readonly property alias screenState: suggestions
    readonly property alias flickable: list
    color: page.Theme.background

    MealSuggestionScreenState {
        id: suggestions
        user: UserController
        meals: MealsController
        recipes: RecipesController
        feedback: NutriFeedbackController
        language: LanguageController
    }

    // One scrolling page made only as far as it is seen: the header, the
    // half selector and the top of the chosen half are the list's header,
    // a plan's day cards its rows (each made while in view).
    ListView {
        id: list
        anchors.fill: parent
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        spacing: 14
        // The workout half's state, while that half is shown.
        property PlanWorkoutSectionState plans: null
        // Rows only once the header is made: its section names the plans
        // while the header is still being made, and a model given then has
        // the list make its header a second time, inside the first.
        model: headerItem && suggestions.selectedHalf === 0 && plans && plans.layout === "plan" ? plans.days : null
        NumberAnimation on opacity { from: 0; to: 1; duration: 600; easing.type: Easing.OutCubic }

        header: Column {
            id: top
            // The list keeps its rows still when the header changes height;
            // the page keeps its top still instead, as one column would. The
            // list may already have moved itself back inside its bounds when
            // the header shrank, so the move starts from where the page was
            // while the header had its former height.
            property real laidOutHeight: 0
            property real laidOutContentY: 0
            onHeightChanged: {
                list.contentY = top.laidOutContentY - (top.height - top.laidOutHeight)
                top.laidOutHeight = top.height
                top.laidOutContentY = list.contentY
            }
            Connections {
                target: list
                function onContentYChanged() {
                    if (top.height === top.laidOutHeight) top.laidOutContentY = list.contentY
                }
            }
            x: 16
            width: list.width - 32
            topPadding: 16
            // The workout half's cards and its end keep 14 from what is above them.
            bottomPadding: suggestions.selectedHalf === 0 ? 14 : 0
            spacing: 16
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
                sourceComponent: PlanWorkoutSection {
                    id: workoutSection
                    Component.onCompleted: list.plans = workoutSection.sectionState
                }
            }

            // Made when chosen, as the half is built each time it is shown.
            Loader {
                width: parent.width
                active: suggestions.selectedHalf === 1
                visible: active
                sourceComponent: NutritionHalf { suggestions: page.screenState }
            }
        }

        delegate: PlanDayCard {
            required property var row
            x: 16
            width: list.width - 32
            day: row
            section: list.plans
        }

        // The workout half ends 196 below its last element; the page leaves 124 more.
        footer: Item {
            width: 1
            height: suggestions.selectedHalf === 0 ? (list.count > 0 ? 14 : 0) + 196 + 124 : 124
        }
    }
}

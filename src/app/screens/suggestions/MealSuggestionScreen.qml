import QtQuick
import QtQuick.Layouts
import Nalvo

// The plans tab: the header, the half selector and the selected half. The
// workout half shows its placeholder until the workout plans land.
Rectangle {
    id: page
    objectName: "mealSuggestionScreen"
    readonly property alias screenState: suggestions
    readonly property alias flickable: flick
    color: page.Theme.background

    MealSuggestionScreenState {
        id: suggestions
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

            NalvoSegmentedControl {
                objectName: "halfSelector"
                width: parent.width
                options: [
                    { value: 0, label: Tr.t("suggestions.fitness"), emoji: "🏋️" },
                    { value: 1, label: Tr.t("suggestions.nutrition"), emoji: "🍽️" }
                ]
                selected: suggestions.selectedHalf
                changeAction: function (value) { suggestions.selectedHalf = value }
            }

            Loader {
                width: parent.width
                active: suggestions.selectedHalf === 0
                visible: active
                sourceComponent: AppCard {
                    width: parent ? parent.width : 0
                    AppText {
                        width: parent.width
                        horizontalAlignment: Text.AlignHCenter
                        kind: Kit.Caption
                        wrapMode: Text.Wrap
                        text: Tr.t("shell.coming_soon")
                    }
                }
            }

            NutritionHalf {
                width: parent.width
                visible: suggestions.selectedHalf === 1
                suggestions: page.screenState
            }
        }
    }
}

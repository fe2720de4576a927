import QtQuick
import Nalvo

OnbScaffold {
    id: page

    RecipeShowcaseState {
        id: showcase
        routeId: page.routeId
        Component.onCompleted: load()
    }

    progress: 0.92
    eyebrow: Tr.t("onboarding.recipes_eyebrow")
    title: Tr.t("onboarding.recipes_title")
    subtitle: Tr.t("onboarding.recipes_subtitle")
    buttonLabel: Tr.t("onboarding.recipes_cta")
    buttonEnabled: !showcase.loading
    buttonAction: function () { Onb.onbTo("PledgeScreenSoulful") }

    Column {
        visible: showcase.loading
        width: page.bodyWidth
        topPadding: 64
        spacing: 16
        KitSpinner {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 32
            height: 32
            color: page.Theme.accent
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Tr.t("onboarding.recipes_loading")
            color: page.Theme.textSecondary
            font.pixelSize: 15
        }
    }
    Item { width: 1; height: 16 }
    Column {
        width: page.bodyWidth
        spacing: 14
        Repeater {
            model: showcase.cards
            OnbReveal {
                required property var row
                required property int index
                width: page.bodyWidth
                height: 150
                delay: index * 80
                Rectangle {
                    id: card
                    anchors.fill: parent
                    radius: 20
                    color: page.Theme.surfaceRaised
                    clip: true
                    // The catalogue names its pictures by storage path.
                    MealImage {
                        objectName: "showcaseImage"
                        anchors.fill: parent
                        imageUrl: row.image
                        imageWidth: card.width
                        imageHeight: card.height
                        placeholder: Component { Item {} }
                        errorView: Component { Item {} }
                    }
                    Rectangle {
                        anchors.fill: parent
                        gradient: Gradient {
                            GradientStop { position: 0; color: "transparent" }
                            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.78) }
                        }
                    }
                    Column {
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        anchors.margins: 14
                        spacing: 6
                        Rectangle {
                            anchors.left: parent.left
                            visible: row.calories !== undefined
                            width: kcal.implicitWidth + 20
                            height: kcal.implicitHeight + 8
                            radius: height / 2
                            color: Qt.rgba(1, 1, 1, 0.22)
                            Text {
                                id: kcal
                                anchors.centerIn: parent
                                text: Tr.t("onboarding.recipe_kcal", { cal: row.calories })
                                color: "white"
                                font.pixelSize: 13
                                font.weight: Font.Bold
                            }
                        }
                        Text {
                            width: parent.width
                            horizontalAlignment: Text.AlignLeft
                            elide: Text.ElideRight
                            text: row.name
                            color: "white"
                            font.pixelSize: 17
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }
}

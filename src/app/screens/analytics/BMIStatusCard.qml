import QtQuick
import QtQuick.Layouts
import Nalvo

// The body mass index of the profile: the value with its category pill and
// a gauge through the nine categories; the help button explains them. The
// gauge runs from the left in both languages.
AppCard {
    id: card
    implicitHeight: column.implicitHeight + 2 * verticalPadding

    BMIStatusCardState {
        id: bmi
        user: UserController
    }

    Column {
        id: column
        width: card.width - 2 * card.horizontalPadding
        spacing: 16

        RowLayout {
            width: parent.width
            AppText {
                Layout.fillWidth: true
                kind: Kit.Section
                text: Tr.t("analytics.bmiShortTitle")
                elide: Text.ElideRight
            }
            PressableScale {
                objectName: "bmiHelp"
                visible: bmi.hasBmi
                tapAction: function () { bmi.showExplanation() }
                Rectangle {
                    width: 20
                    height: 20
                    radius: 10
                    color: "transparent"
                    border.width: 1.5
                    border.color: card.Theme.textSecondary
                    Text {
                        anchors.centerIn: parent
                        text: "?"
                        font.pixelSize: 13
                        font.weight: Font.Bold
                        color: card.Theme.textSecondary
                    }
                }
            }
        }

        Row {
            visible: bmi.hasBmi
            spacing: 12
            AppText {
                id: value
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: 40
                font.weight: Font.Bold
                lineHeightMode: Text.FixedHeight
                lineHeight: 40
                text: bmi.valueText
            }
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                width: pillText.implicitWidth + 24
                height: pillText.implicitHeight + 10
                radius: height / 2
                color: bmi.categoryColor
                AppText {
                    id: pillText
                    anchors.centerIn: parent
                    kind: Kit.Caption
                    font.weight: Font.Bold
                    color: "white"
                    text: bmi.categoryName
                }
            }
        }

        Item {
            id: gauge
            objectName: "bmiGauge"
            visible: bmi.hasBmi
            width: parent.width
            height: 16
            LayoutMirroring.enabled: false
            LayoutMirroring.childrenInherit: true
            Rectangle {
                y: 4
                width: parent.width
                height: 8
                radius: 4
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0 / 8; color: bmi.gaugeColors[0] }
                    GradientStop { position: 1 / 8; color: bmi.gaugeColors[1] }
                    GradientStop { position: 2 / 8; color: bmi.gaugeColors[2] }
                    GradientStop { position: 3 / 8; color: bmi.gaugeColors[3] }
                    GradientStop { position: 4 / 8; color: bmi.gaugeColors[4] }
                    GradientStop { position: 5 / 8; color: bmi.gaugeColors[5] }
                    GradientStop { position: 6 / 8; color: bmi.gaugeColors[6] }
                    GradientStop { position: 7 / 8; color: bmi.gaugeColors[7] }
                    GradientStop { position: 8 / 8; color: bmi.gaugeColors[8] }
                }
            }
            Rectangle {
                objectName: "bmiMarker"
                x: gauge.width * bmi.gaugePosition - 4
                width: 8
                height: 16
                radius: 4
                color: card.Theme.surface
                border.width: 2
                border.color: card.Theme.textPrimary
            }
        }

        Row {
            visible: !bmi.hasBmi
            width: parent.width
            spacing: 10
            KitEmoji {
                anchors.verticalCenter: parent.verticalCenter
                emoji: "📏"
                size: 22
            }
            AppText {
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - 32
                kind: Kit.Body
                color: card.Theme.textSecondary
                text: Tr.t("analytics.bmiNoData")
                wrapMode: Text.Wrap
            }
        }
    }
}

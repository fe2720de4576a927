import QtQuick
import Nalvo

// The nine BMI categories with their ranges and advice, under the user's
// BMI of the moment the dialog opened.
Item {
    id: dialog
    objectName: "bmiDialog"
    property int routeId
    property string valueText
    property var categories: []

    implicitWidth: 340
    implicitHeight: Math.min(640, content.implicitHeight + 40)

    MouseArea { anchors.fill: parent }
    KitShadow {
        anchors.fill: parent
        radius: 20
        blur: 20
        color: dialog.Theme.cardShadow
    }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: dialog.Theme.surface
    }

    Flickable {
        anchors.fill: parent
        anchors.margins: 20
        contentHeight: content.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: parent.width
            spacing: 12
            AppText {
                width: parent.width
                font.pixelSize: 20
                font.weight: Font.Bold
                text: Tr.t("analytics.bmiTitle")
                wrapMode: Text.Wrap
            }
            AppText {
                width: parent.width
                font.pixelSize: 16
                text: dialog.valueText
                wrapMode: Text.Wrap
            }
            Repeater {
                model: dialog.categories
                delegate: Rectangle {
                    id: block
                    required property var modelData
                    width: content.width
                    height: blockColumn.implicitHeight + 24
                    radius: 12
                    color: Qt.rgba(block.modelData.color.r, block.modelData.color.g, block.modelData.color.b, 0.1)
                    Column {
                        id: blockColumn
                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 4
                        Row {
                            width: parent.width
                            spacing: 6
                            KitEmoji {
                                anchors.verticalCenter: parent.verticalCenter
                                emoji: block.modelData.emoji
                                size: 14
                            }
                            AppText {
                                anchors.verticalCenter: parent.verticalCenter
                                font.pixelSize: 16
                                font.weight: Font.Bold
                                // The darker blues stay readable on the dark surface.
                                color: dialog.Theme.dark ? Qt.lighter(block.modelData.color, 1.8) : block.modelData.color
                                text: block.modelData.name
                            }
                        }
                        AppText {
                            width: parent.width
                            font.pixelSize: 14
                            color: dialog.Theme.textSecondary
                            text: block.modelData.range
                        }
                        AppText {
                            width: parent.width
                            font.pixelSize: 14
                            text: block.modelData.description
                            wrapMode: Text.Wrap
                        }
                    }
                }
            }
            AppText {
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 4
                bottomPadding: 4
                font.pixelSize: 16
                font.weight: Font.Bold
                color: dialog.Theme.accent
                text: Tr.t("analytics.bmiBack")
                MouseArea {
                    objectName: "bmiBack"
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: Nav.close(dialog.routeId)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// How do you want to add your food? One tile per road; a tile closes the
// sheet with its index, and the meals tab starts that road.
Item {
    id: sheet
    property int routeId
    property var options: []

    implicitHeight: column.implicitHeight + 8

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 13
        Text {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("meals.howToAddTitle")
            font.pixelSize: 24
            font.weight: Font.Bold
            color: sheet.Theme.textPrimary
            wrapMode: Text.Wrap
        }
        Repeater {
            model: sheet.options
            delegate: Rectangle {
                id: tile
                required property var modelData
                required property int index
                objectName: "foodInputOption"
                Layout.fillWidth: true
                implicitHeight: tileRow.implicitHeight + 24
                radius: 12
                color: tap.pressed ? sheet.Theme.inputFill : "transparent"
                border.width: 1
                border.color: sheet.Theme.border
                RowLayout {
                    id: tileRow
                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 12
                    Item {
                        Layout.preferredWidth: 48
                        Layout.preferredHeight: 48
                        Rectangle {
                            anchors.fill: parent
                            radius: 12
                            color: sheet.Theme.inputFill
                        }
                        KitEmoji {
                            anchors.centerIn: parent
                            emoji: tile.modelData.emoji
                            size: 24
                        }
                        // Sticks out over the box's top right corner in either direction.
                        Rectangle {
                            visible: tile.modelData.betaBadge
                            x: parent.width - width / 2 - 4
                            y: -6
                            LayoutMirroring.enabled: false
                            width: beta.implicitWidth + 8
                            height: beta.implicitHeight + 2
                            radius: height / 2
                            color: "#FFF8E1"
                            border.width: 1
                            border.color: "#FFB300"
                            Text {
                                id: beta
                                anchors.centerIn: parent
                                text: Tr.t("common.beta")
                                // Arabic letters need a size of their own to stay legible.
                                font.pixelSize: LanguageController.isRTL ? 11 : 8
                                color: "#8D6E00"
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(tile.modelData.titleKey)
                            font.pixelSize: 16
                            font.weight: Font.DemiBold
                            color: sheet.Theme.textPrimary
                            wrapMode: Text.Wrap
                        }
                        Text {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignLeft
                            text: Tr.t(tile.modelData.subtitleKey)
                            font.pixelSize: 14
                            color: sheet.Theme.textSecondary
                            wrapMode: Text.Wrap
                        }
                    }
                    KitIcon {
                        name: "chevron"
                        size: 16
                        color: sheet.Theme.textSecondary
                    }
                }
                MouseArea {
                    id: tap
                    anchors.fill: parent
                    onClicked: Nav.close(sheet.routeId, tile.index)
                }
            }
        }
    }
}

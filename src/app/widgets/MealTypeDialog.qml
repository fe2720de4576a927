import QtQuick
import QtQuick.Window
import Nalvo

// The meal-type dialog: four tiles; a tap closes the dialog with the tile's
// stored meal type (Ramadan changes only what the tiles show).
Item {
    id: dialog
    property int routeId
    property var tiles: []
    readonly property real tileWidth: 124
    readonly property real spacing: 16
    readonly property real maxWidth: Math.min(Window.width > 0 ? Window.width - 48 : 342, 420)
    readonly property int perRow: Math.max(1, Math.floor((maxWidth - 48 + spacing) / (tileWidth + spacing)))

    implicitWidth: maxWidth
    implicitHeight: column.implicitHeight + 48

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: dialog.Theme.surface
        border.width: 1
        border.color: dialog.Theme.border
    }

    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 20

        AppText {
            width: parent.width
            kind: Kit.Title
            text: Tr.t("meals.chooseMealType")
            horizontalAlignment: Text.AlignHCenter
        }

        Flow {
            id: flow
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(dialog.tiles.length, dialog.perRow) * (dialog.tileWidth + dialog.spacing) - dialog.spacing
            spacing: dialog.spacing

            Repeater {
                model: dialog.tiles
                delegate: PressableScale {
                    id: tile
                    required property var modelData
                    width: dialog.tileWidth
                    height: 112
                    tapAction: function () { Nav.close(dialog.routeId, tile.modelData.mealType) }

                    Rectangle {
                        width: tile.width
                        height: tile.height
                        radius: 18
                        color: dialog.Theme.surfaceRaised
                        border.width: 1
                        border.color: dialog.Theme.border

                        Column {
                            anchors.centerIn: parent
                            spacing: 8
                            KitEmoji {
                                anchors.horizontalCenter: parent.horizontalCenter
                                emoji: tile.modelData.emoji
                                size: 40
                            }
                            AppText {
                                anchors.horizontalCenter: parent.horizontalCenter
                                kind: Kit.Section
                                color: dialog.Theme.textPrimary
                                text: Tr.t(tile.modelData.labelKey)
                            }
                        }
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

// Stat tiles in rows of `columns`, in list order: equal widths, 12 apart,
// every tile of a row as tall as the tallest; a short last row keeps its
// empty cells. tiles: [{emoji, value, label, valueColor}].
Column {
    id: grid
    property var tiles: []
    property int columns: 2
    readonly property real cellWidth: columns > 0 ? (width - 12 * (columns - 1)) / columns : width

    spacing: 12

    Repeater {
        model: Kit.gridRows(grid.tiles.length, grid.columns)
        delegate: RowLayout {
            id: gridRow
            required property var modelData
            width: grid.width
            spacing: 12
            Repeater {
                model: gridRow.modelData
                delegate: Item {
                    id: cell
                    required property int modelData
                    readonly property var tile: modelData >= 0 ? grid.tiles[modelData] : null
                    Layout.preferredWidth: grid.cellWidth
                    Layout.fillHeight: true
                    implicitHeight: tile ? statTile.implicitHeight : 0
                    StatTile {
                        id: statTile
                        anchors.fill: parent
                        visible: cell.tile !== null
                        emoji: cell.tile ? cell.tile.emoji : ""
                        value: cell.tile ? cell.tile.value : ""
                        label: cell.tile ? cell.tile.label : ""
                        valueColor: cell.tile && cell.tile.valueColor ? cell.tile.valueColor : "transparent"
                    }
                }
            }
        }
    }
}

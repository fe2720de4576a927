import QtQuick
import Nalvo

// A column of single-choice tiles, revealed one after another.
Column {
    id: list
    property var options: [] // {value, label (key), emoji, glyph or icon (a KitIcon name), subtitle}
    property string selected: ""
    property int step: 120
    property var choose: null
    spacing: 12

    Repeater {
        model: list.options
        OnbReveal {
            required property var modelData
            required property int index
            width: list.width
            height: tile.height
            delay: index * list.step
            OnbChoiceTile {
                id: tile
                label: Tr.t(modelData.label)
                emoji: modelData.emoji || ""
                glyph: modelData.glyph || ""
                icon: modelData.icon || ""
                subtitle: modelData.subtitle || ""
                selected: list.selected === modelData.value
                action: function () { list.choose(modelData.value) }
            }
        }
    }
}

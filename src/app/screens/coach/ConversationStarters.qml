import QtQuick
import Nalvo

// The three starters: the first across the width, the other two below it.
Column {
    id: starters
    property var starters: []
    property var pickAction: null
    spacing: 12
    readonly property var glyphs: ({ breakfast: "🍳", restaurant: "🍽️", fitness: "💪", chart: "📊" })
    function glyphFor(i) { return starters.starters.length > i ? starters.glyphs[starters.starters[i].icon] || "" : "" }

    StarterTile {
        objectName: "starter0"
        width: starters.width
        height: 96
        starter: starters.starters.length > 0 ? starters.starters[0] : ({})
        position: 0
        glyph: starters.glyphFor(0)
        pick: starters.pickAction
    }
    Row {
        width: starters.width
        spacing: 12
        StarterTile {
            objectName: "starter1"
            width: (starters.width - 12) / 2
            height: 132
            starter: starters.starters.length > 1 ? starters.starters[1] : ({})
            position: 1
            glyph: starters.glyphFor(1)
            pick: starters.pickAction
        }
        StarterTile {
            objectName: "starter2"
            width: (starters.width - 12) / 2
            height: 132
            starter: starters.starters.length > 2 ? starters.starters[2] : ({})
            position: 2
            glyph: starters.glyphFor(2)
            pick: starters.pickAction
        }
    }
}

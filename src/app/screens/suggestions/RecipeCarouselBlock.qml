import QtQuick
import Nalvo

// A heading (emoji, title, optional line) over a sideways list of recipe cards.
Column {
    id: block
    property string emoji
    property string title
    property string subtitle
    // Card rows (a keyed model: a row that stays keeps its card).
    property KeyedMapModel recipes: null
    property var openAction: null
    spacing: 8

    Row {
        width: block.width
        spacing: 8
        KitEmoji { emoji: block.emoji; size: 20; anchors.verticalCenter: parent.verticalCenter }
        AppText { kind: Kit.Title; text: block.title; anchors.verticalCenter: parent.verticalCenter }
    }
    AppText {
        width: block.width
        visible: block.subtitle !== ""
        kind: Kit.Caption
        wrapMode: Text.Wrap
        text: block.subtitle
    }
    ListView {
        width: block.width
        height: 190
        orientation: ListView.Horizontal
        spacing: 12
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        model: block.recipes
        delegate: RecipeCarouselCard {
            required property var row
            recipe: row
            tapAction: function () { if (block.openAction) block.openAction(row.id) }
        }
    }
}

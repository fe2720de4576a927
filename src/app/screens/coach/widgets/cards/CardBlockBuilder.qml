import QtQuick
import Nalvo

// The one hook every fenced or indented block of a reply goes through:
// `info` is the block's info string, `payload` its text. A card block with a
// usable payload becomes its card; anything else shows as code on a
// surface-coloured panel.
Item {
    id: block
    property string info
    property string payload
    property string threadId
    // While a reply streams in, a recipe card is made a section a frame (it
    // is the largest card, and made at once it held up the frame its block
    // closed in); the block keeps showing what it showed, at its height,
    // until the card is complete.
    property bool incremental: false
    readonly property bool cardLater: block.incremental && cb.kind === "recipe"
    readonly property bool cardReady: later.status === Loader.Ready && (later.item as RecipeCard).complete
    implicitWidth: parent ? parent.width : 300
    implicitHeight: block.cardReady ? later.implicitHeight : loader.implicitHeight

    CardBlockBuilderState {
        id: cb
        info: block.info
        payload: block.payload
    }

    Loader {
        id: loader
        width: block.width
        active: !block.cardReady
        visible: active
        sourceComponent: cb.kind === "recipe" && !block.cardLater ? recipeCard
                        : cb.kind === "meal" ? mealCard
                        : cb.kind === "plan" ? planCard : codePanel
    }
    Loader {
        id: later
        width: block.width
        active: block.cardLater
        visible: block.cardReady
        sourceComponent: Component {
            RecipeCard { recipe: cb.recipe; threadId: block.threadId; incremental: true }
        }
    }

    Component {
        id: recipeCard
        RecipeCard { recipe: cb.recipe; threadId: block.threadId }
    }
    Component {
        id: mealCard
        MealCard { mealId: cb.mealId }
    }
    Component {
        id: planCard
        PlanCard { planId: cb.planId; date: cb.date }
    }
    Component {
        id: codePanel
        Rectangle {
            id: panel
            implicitHeight: code.implicitHeight + 24
            radius: 10
            color: panel.Theme.surfaceRaised

            Text {
                id: code
                x: 12
                y: 12
                width: panel.width - 24
                // Code reads left to right in either language.
                LayoutMirroring.enabled: false
                horizontalAlignment: Text.AlignLeft
                textFormat: Text.PlainText
                text: block.payload
                wrapMode: Text.WrapAnywhere
                font.family: "monospace"
                font.pointSize: Kit.pointSize(13.5)
                color: panel.Theme.textPrimary
            }
        }
    }
}

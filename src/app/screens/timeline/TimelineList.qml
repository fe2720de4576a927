import QtQuick
import Nalvo

// The day sections of one view, built as they scroll into view; 120 below
// the last card so that it clears the floating navigation bar.
ListView {
    id: list
    property bool friendCards: false
    property var openAction: null
    property var detailsAction: null
    property var reactAction: null
    // Set once the first day's row is made.
    property bool firstRowMade: false

    // The first card of the list, and the first with reactions (screenshots).
    function firstCard() {
        const item = itemAtIndex(0)
        return item && item.cards.count > 0 ? item.cards.cardAt(0) : null // qmllint disable type
    }
    function firstReactedCard() {
        for (let i = 0; i < count; ++i) {
            const item = itemAtIndex(i)
            if (!item) continue
            const cards = item.cards // qmllint disable type
            for (let j = 0; j < cards.count; ++j) { // qmllint disable type
                const card = cards.cardAt(j) // qmllint disable type
                if (card.reactions.length > 0) return card
            }
        }
        return null
    }

    // Days come in runs after the first screenful. Until the user moves
    // the list it stays at its top: a list not yet laid out when a run
    // arrives would otherwise land on that run's first day, months down.
    property bool movedByUser: false
    onMovementStarted: movedByUser = true
    onCountChanged: keepTop()
    onContentYChanged: keepTop()
    // Placed again only when it has left its top: laying the list out anew
    // on every run of days cost a frame.
    function keepTop() {
        if (!movedByUser && !moving && !atYBeginning) positionViewAtBeginning()
    }

    clip: true
    spacing: 8
    footer: Item { width: 1; height: 120 }
    delegate: Column {
        id: section
        required property string labelKey
        required property string dateText
        required property int mealCount
        required property int calories
        required property TimelineCardsModel cards
        required property int index
        x: 16
        width: list.width - 32
        spacing: 12
        topPadding: 8
        bottomPadding: 8
        Component.onCompleted: if (index === 0) list.firstRowMade = true

        TimelineDateHeader {
            width: parent.width
            label: section.labelKey !== "" ? Tr.t(section.labelKey) : section.dateText
            summary: list.friendCards ? Tr.t("timeline.postsCount", { count: section.mealCount })
                                      : Tr.t("timeline.daySummary", { count: section.mealCount, cals: section.calories })
        }
        Repeater {
            model: section.cards
            delegate: Loader {
                id: cardLoader
                required property var card
                width: section.width
                sourceComponent: list.friendCards ? friendCard : ownCard
                Component {
                    id: ownCard
                    TimelineMealCard {
                        card: cardLoader.card
                        openAction: list.openAction
                        detailsAction: list.detailsAction
                    }
                }
                Component {
                    id: friendCard
                    TimelineFriendCard {
                        card: cardLoader.card
                        reactAction: list.reactAction
                    }
                }
            }
        }
    }
}

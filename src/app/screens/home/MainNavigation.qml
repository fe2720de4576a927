import QtQuick
import QtQuick.Window
import Nalvo

// The home of a signed-in, onboarded user: the current tab's screen over the
// whole page, and over its lower edge the floating tab bar with the add
// button beside it. A screen hides both through ChromeController.navHidden.
Rectangle {
    id: main
    color: main.Theme.background
    // Until its first tab's page is on it, the gate keeps what it showed.
    readonly property bool pageWhole: screen.item !== null
    onPageWholeChanged: if (pageWhole) App.gatePageMaking = false
    Component.onCompleted: if (!pageWhole) App.gatePageMaking = true

    MainNavigationState {
        id: navState
        navigation: NavigationController
        user: UserController
        assistants: AssistantController
        input: MealInputHandler
    }

    // A tab's screen is built anew every time the current tab changes, most
    // a little between frames, so that no frame waits for a whole page (a
    // long log's Moments is several frames' work). The screen shown stays
    // until the next one is complete: a tab change never shows an empty page.
    Item {
        id: screen
        objectName: "tabScreen"
        anchors.fill: parent
        // Which of the two loaders is on screen; the other builds the next.
        property bool firstShown: false
        readonly property Loader shown: firstShown ? first : second
        readonly property Loader coming: firstShown ? second : first
        readonly property QtObject item: shown.item
        readonly property url source: shown.source
        readonly property int status: shown.status

        // What the coming loader is to hold next ("" for nothing), placed
        // once no page is being made: a page taken down while its rows are
        // still being made leaves their makers without a page.
        property url next
        property bool nextAside: false
        property bool nextPending: false
        property int quietWaits: 0

        function build(url, aside) {
            // The page left by the last swap is replaced here; left to the
            // timer, a quick second tap's page would be emptied instead.
            leaving.stop()
            want(url, aside)
        }
        function want(url, aside) {
            screen.next = url
            screen.nextAside = aside
            screen.nextPending = true
            screen.quietWaits = 0
            place()
        }
        function place() {
            if (!screen.nextPending) return
            const making = screen.coming.status === Loader.Loading
                || (screen.coming.status === Loader.Ready && navState.viewsBuilding())
            // A second at most: a page that never stops making rows is not waited for.
            if (making && screen.quietWaits++ < 60) {
                poll.restart()
                return
            }
            screen.nextPending = false
            if (screen.next == "" || (screen.next === screen.shown.source && screen.shown.status === Loader.Ready)) {
                screen.coming.source = "" // nothing to show, or what is asked for is on screen
                return
            }
            // The tab just left, asked for again before it went: built anew,
            // as the same source would not load again.
            if (screen.coming.source === screen.next) screen.coming.source = ""
            screen.coming.asynchronous = screen.nextAside
            screen.coming.setSource(screen.next)
        }
        function arrived(loader) {
            if (loader !== screen.coming || loader.status !== Loader.Ready) return
            // Another tab was asked for meanwhile: this page is not shown.
            if (screen.nextPending) {
                place()
                return
            }
            // Shown with its rows: a list's first rows are made after its page.
            if (navState.viewsBuilding()) {
                poll.restart()
                return
            }
            screen.firstShown = !screen.firstShown
            leaving.restart() // the page left goes after the frame that shows the new one
        }

        Loader {
            id: first
            anchors.fill: parent
            visible: screen.firstShown
            onLoaded: screen.arrived(first)
        }
        Loader {
            id: second
            anchors.fill: parent
            visible: !screen.firstShown
            onLoaded: screen.arrived(second)
        }
        // Looks again a frame later while a page is being made: at the next
        // page to place, or at the coming one to show.
        Timer {
            id: poll
            interval: 16
            onTriggered: screen.nextPending ? screen.place() : screen.arrived(screen.coming)
        }
        Timer {
            id: leaving
            interval: 0
            onTriggered: screen.want("", false)
        }
        // The first page is built behind the shell's first frame.
        Component.onCompleted: build(navState.currentScreen, true)
    }
    Connections {
        target: navState.navigation
        function onCurrentIndexChanged() { screen.build(navState.currentScreen, navState.buildsAside(navState.currentScreen)) }
    }
    // Once the first tab is on screen with the recent days of the food log,
    // the rest of the log's history is read.
    property bool historyAsked: false
    Connections {
        target: main.Window.window
        enabled: !main.historyAsked && screen.status === Loader.Ready
        function onFrameSwapped() { main.historyAsked = MealsController.loadHistory() }
    }

    // Left and right here are the physical sides: the add button stays at
    // the right in right-to-left layouts too.
    Item {
        id: strip
        objectName: "navStrip"
        readonly property bool hidden: ChromeController.navHidden
        x: 16
        width: parent.width - 32
        height: 66
        y: parent.height - 10 - height + (hidden ? height * 1.4 : 0)
        opacity: hidden ? 0 : 1
        enabled: !hidden
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }
        Behavior on opacity { NumberAnimation { duration: 220; easing.type: Easing.OutQuad } }

        FloatingNavBar {
            x: 0
            y: 0
            width: strip.width - 68
            height: strip.height
            currentIndex: navState.navigation.currentIndex
            items: navState.items
            keys: navState.navigation.tabKeys
            backdrop: screen
            tapAction: index => navState.navigation.changePage(index)
        }
        GlobalAddFab {
            id: addFab
            x: strip.width - width
            y: strip.height - height - 5
            key: navState.navigation.addButtonKey
            openPanel: done => navState.openQuickActionPanel(addFab, done)
        }
    }
}

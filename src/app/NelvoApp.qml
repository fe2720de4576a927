import QtQuick
import Nalvo

// The root view: the entry gate as the home page, the navigator's routes
// above it, and the single toast above everything.
Window {
    id: root
    width: 390
    height: 844
    visible: true
    title: App.title
    color: ThemeController.theme.pageBackground

    LayoutMirroring.enabled: LanguageController.isRTL
    LayoutMirroring.childrenInherit: true

    // The gate's page. The next page is made behind the one shown and takes
    // its place at once, unless it says it is still being made
    // (App.gatePageMaking: the main navigation makes its first tab a little
    // between frames); then the page before it stays on screen until it is whole.
    Item {
        id: home
        anchors.fill: parent
        property bool firstShown: true
        readonly property Loader shown: firstShown ? first : second
        readonly property Loader coming: firstShown ? second : first

        function build(url) {
            App.gatePageMaking = false
            // Back to the page shown (or a new error text on it): nothing to make.
            if (String(url) === String(home.shown.source)) {
                home.coming.source = ""
                return
            }
            home.coming.source = url
            home.arrived()
        }
        function arrived() {
            if (!home.coming.item || App.gatePageMaking) return
            home.firstShown = !home.firstShown
            home.coming.source = ""
        }

        Loader {
            id: first
            anchors.fill: parent
            visible: home.firstShown
            Component.onCompleted: source = App.gatePage
        }
        Loader {
            id: second
            anchors.fill: parent
            visible: !home.firstShown
        }
        Connections {
            target: App
            function onGateChanged() { home.build(App.gatePage) }
            function onGatePageMakingChanged() { home.arrived() }
        }
    }

    Repeater {
        model: Nav
        delegate: RouteHost {
            width: root.contentItem.width
            height: root.contentItem.height
        }
    }

    // Overlay entries (the guide tour): above routes and sheets, below the toast.
    Repeater {
        model: Nav.overlays
        delegate: Loader {
            required property url source
            required property var props
            width: root.contentItem.width
            height: root.contentItem.height
            z: 900
            Component.onCompleted: setSource(source, props)
        }
    }

    ToastLayer {
        anchors.fill: parent
        z: 1000
    }

    Component.onCompleted: {
        Nav.mounted = true
        Toast.hasOverlay = true
    }
}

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

    Item {
        id: home
        anchors.fill: parent

        Loader {
            id: gate
            anchors.fill: parent
            source: App.gatePage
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

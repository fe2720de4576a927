import QtQuick
import QtQuick.Window
import Nalvo

// A meal photo from its reference (a storage path, a storage link or an
// outside address). Shows `placeholder` until the first picture arrives,
// keeps the previous picture while a new reference loads, and shows
// `errorView` (by default the plate emoji) when there is no picture.
Item {
    id: root
    property string imageUrl
    property int fillMode: Image.PreserveAspectCrop
    // The width the photo is shown at; NaN: unknown (decoded at full size).
    property real imageWidth: NaN
    property real imageHeight: NaN
    // A fixed decode width in pixels, whatever the screen; NaN: from imageWidth.
    property real decodePixels: NaN
    property Component placeholder: null
    property Component errorView: null
    readonly property var resolved: isFinite(decodePixels) ? MealImages.source(imageUrl, decodePixels, 1)
                                                            : MealImages.source(imageUrl, imageWidth, Screen.devicePixelRatio)
    // "none", "loading", "ready" or "error", for callers and tests.
    readonly property string loadState: resolved.source.toString() === "" ? "error"
                                     : current.status === Image.Ready ? "ready"
                                     : current.status === Image.Error ? "error" : "loading"
    property url lastReady: ""
    property int lastReadyWidth: 0

    implicitWidth: isFinite(imageWidth) ? imageWidth : 0
    implicitHeight: isFinite(imageHeight) ? imageHeight : 0

    Image {
        id: previous
        anchors.fill: parent
        source: root.lastReady
        sourceSize.width: root.lastReadyWidth
        fillMode: root.fillMode
        visible: current.status !== Image.Ready && root.loadState !== "error" && String(root.lastReady) !== ""
        asynchronous: true
        cache: true
    }
    Image {
        id: current
        anchors.fill: parent
        source: root.resolved.source
        sourceSize.width: root.resolved.decodeWidth
        fillMode: root.fillMode
        asynchronous: true
        cache: true
        visible: status === Image.Ready
        onStatusChanged: {
            if (status !== Image.Ready) return
            root.lastReadyWidth = root.resolved.decodeWidth
            root.lastReady = source
        }
    }
    Loader {
        objectName: "placeholderView"
        anchors.fill: parent
        active: root.loadState === "loading" && !previous.visible
        sourceComponent: root.placeholder ? root.placeholder : defaultPlaceholder
    }
    Loader {
        objectName: "errorView"
        anchors.fill: parent
        active: root.loadState === "error"
        sourceComponent: root.errorView ? root.errorView : defaultError
    }

    Component {
        id: defaultPlaceholder
        Rectangle { color: root.Theme.inputFill }
    }
    Component {
        id: defaultError
        Item {
            KitEmoji {
                anchors.centerIn: parent
                emoji: "🍽️"
                size: 24
            }
        }
    }
}

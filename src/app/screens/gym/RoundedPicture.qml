import QtQuick
import QtQuick.Window

// A picture that covers a rounded rectangle. It is read, scaled and cut by
// the image loader's thread (RoundedPictures), once per picture and size,
// so that a list's rows show their pictures without drawing them. `ready`
// once shown, `failed` when it cannot be loaded.
Item {
    id: root
    property url source
    property real radius: 12
    readonly property bool failed: picture.status === Image.Error
    readonly property bool ready: picture.status === Image.Ready

    Image {
        id: picture
        readonly property real pixelRatio: root.Screen.devicePixelRatio > 0 ? root.Screen.devicePixelRatio : 1
        anchors.fill: parent
        asynchronous: true
        sourceSize.width: Math.ceil(root.width * pixelRatio)
        sourceSize.height: Math.ceil(root.height * pixelRatio)
        source: String(root.source) !== "" && root.width > 0 && root.height > 0
                ? "image://roundedpicture/" + root.radius * pixelRatio + "/" + encodeURIComponent(String(root.source)) : ""
    }
}

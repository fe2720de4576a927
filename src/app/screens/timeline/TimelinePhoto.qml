import QtQuick
import Nalvo

// A meal photo 240 high, cropped to fill: the surface colour while it
// loads, a broken-image mark when it cannot be shown.
MealImage {
    id: photo
    height: 240
    imageHeight: 240
    imageWidth: width
    placeholder: Component { Rectangle { color: photo.Theme.surfaceRaised } }
    errorView: Component {
        Rectangle {
            color: photo.Theme.surfaceRaised
            KitEmoji { anchors.centerIn: parent; emoji: "🖼️"; size: 32; opacity: 0.5 }
        }
    }
}

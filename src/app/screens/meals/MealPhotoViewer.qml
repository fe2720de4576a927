import QtQuick
import QtQuick.Window
import Nalvo

// The meal photo fitted inside the screen, pinch-zoomed from 0.5 to 4 times.
Item {
    id: viewer
    property int routeId
    property string imageUrl
    property string emoji
    property bool emojiMissing: false

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Window.height > 0 ? Window.height : 844

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: Math.max(width, photo.width * photo.scale)
        contentHeight: Math.max(height, photo.height * photo.scale)
        clip: true
        PinchArea {
            width: flick.contentWidth
            height: flick.contentHeight
            pinch.target: photo
            pinch.minimumScale: 0.5
            pinch.maximumScale: 4
            MealImage {
                id: photo
                width: flick.width
                height: flick.height
                imageUrl: viewer.imageUrl
                fillMode: Image.PreserveAspectFit
                placeholder: Component { KitSpinner { width: 32; height: 32; color: "grey" } }
                errorView: Component {
                    Item {
                        KitEmoji {
                            anchors.centerIn: parent
                            emoji: viewer.emojiMissing ? "🍽️" : viewer.emoji
                            opacity: viewer.emojiMissing ? 0.5 : 1
                            size: 120
                        }
                    }
                }
            }
        }
    }
    Rectangle {
        objectName: "closeViewer"
        anchors.right: parent.right
        anchors.rightMargin: 20
        y: 40
        width: 30
        height: 30
        radius: 15
        color: "white"
        KitIcon { anchors.centerIn: parent; name: "close"; size: 16; color: "black" }
        MouseArea { anchors.fill: parent; onClicked: Nav.close(viewer.routeId) }
    }
}

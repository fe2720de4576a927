import QtQuick
import QtQuick.Window
import Nalvo

// The cover picture over the whole screen: pinch or scroll to zoom, drag to
// pan; the close button or a tap on the backdrop closes it.
Item {
    id: viewer
    objectName: "recipeImageViewer"
    property int routeId
    property string imageUrl
    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Window.height > 0 ? Window.height : 844

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.8)
        MouseArea { anchors.fill: parent; onClicked: Nav.close(viewer.routeId) }
    }

    Flickable {
        id: zoom
        anchors.fill: parent
        contentWidth: Math.max(width, picture.width * picture.scale)
        contentHeight: Math.max(height, picture.height * picture.scale)
        interactive: picture.scale > 1
        clip: true
        PinchArea {
            width: zoom.contentWidth
            height: zoom.contentHeight
            pinch.target: picture
            pinch.minimumScale: 1
            pinch.maximumScale: 4
            MealImage {
                id: picture
                objectName: "fullscreenImage"
                anchors.centerIn: parent
                width: zoom.width
                height: zoom.height
                imageUrl: viewer.imageUrl
                imageWidth: zoom.width
                imageHeight: zoom.height
                fillMode: Image.PreserveAspectFit
                placeholder: Component { Item { KitSpinner { anchors.centerIn: parent } } }
                errorView: Component {
                    Column {
                        spacing: 8
                        Item { width: 1; height: (parent ? parent.height : 0) / 2 - 30 }
                        Text { anchors.horizontalCenter: parent.horizontalCenter; text: "⚠️"; font.pixelSize: 32; color: "white" }
                        Text {
                            anchors.horizontalCenter: parent.horizontalCenter
                            color: "white"
                            text: Tr.t("suggestions.cannotLoadImage")
                        }
                    }
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: Nav.close(viewer.routeId)
                onWheel: wheel => picture.scale = Math.max(1, Math.min(4, picture.scale * (wheel.angleDelta.y > 0 ? 1.1 : 0.9)))
            }
        }
    }

    CircleIconButton {
        objectName: "closeViewer"
        anchors.right: parent.right
        anchors.rightMargin: 16
        y: 20 + 12
        icon: "close"
        tapAction: function () { Nav.close(viewer.routeId) }
    }
}

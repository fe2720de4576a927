import QtQuick
import Nalvo

// The small floating up-arrow of the long recipe lists: scrolls `flickable`
// to the top in 500 ms.
PressableScale {
    id: button
    objectName: "backToTop"
    property Flickable flickable: null
    width: 44
    height: 44
    tapAction: function () {
        toTop.from = button.flickable.contentY
        toTop.restart()
    }
    NumberAnimation {
        id: toTop
        target: button.flickable
        property: "contentY"
        // A ListView with a header starts above 0.
        to: button.flickable ? button.flickable.originY : 0
        duration: 500
        easing.type: Easing.InOutQuad
    }
    Rectangle {
        anchors.fill: parent
        radius: 22
        color: button.Theme.accent
        KitIcon { anchors.centerIn: parent; name: "chevron"; size: 18; color: "white"; rotation: -90 }
    }
}

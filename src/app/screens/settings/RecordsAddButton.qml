import QtQuick
import Nalvo

// The records pages' round add button, held at the bottom start corner:
// give it the page's inner width as a floating action button.
Item {
    id: holder
    property var pressAction: null
    implicitHeight: 56

    PressableScale {
        objectName: "recordsAddButton"
        anchors.left: parent.left
        width: 56
        height: 56
        tapAction: holder.pressAction
        Rectangle {
            width: 56
            height: 56
            radius: 28
            color: holder.Theme.textPrimary
            KitIcon {
                anchors.centerIn: parent
                name: "plus"
                size: 24
                color: holder.Theme.surface
            }
        }
    }
}

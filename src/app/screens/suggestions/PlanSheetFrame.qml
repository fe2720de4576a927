import QtQuick
import QtQuick.Window
import Nalvo

// The frame of the plans tab's bottom sheets: surface, handle bar, a title
// and the content below it, as tall as the content up to the screen.
Item {
    id: frame
    property int routeId
    property string title
    default property alias content: column.data
    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Math.min(column.implicitHeight + 32 + 32, Window.height > 0 ? Window.height : 844)

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: frame.Theme.surface
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 20; color: parent.color }
    }
    Rectangle {
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: frame.Theme.border
    }
    Column {
        id: column
        x: 20
        y: 32
        width: parent.width - 40
        spacing: 14
        AppText {
            width: parent.width
            kind: Kit.Title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: frame.title
        }
    }
}

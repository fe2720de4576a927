import QtQuick
import QtQuick.Window
import Nalvo

// The frame of the add flow's dialogs: a rounded card with a title.
Item {
    id: frame
    property string title
    default property alias content: column.data
    implicitWidth: Math.min(Window.width > 0 ? Window.width - 48 : 342, 420)
    implicitHeight: column.implicitHeight + 48

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: frame.Theme.surface
        border.width: 1
        border.color: frame.Theme.border
    }
    Column {
        id: column
        x: 24
        y: 24
        width: parent.width - 48
        spacing: 18
        AppText {
            width: parent.width
            kind: Kit.Title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: frame.title
        }
    }
}

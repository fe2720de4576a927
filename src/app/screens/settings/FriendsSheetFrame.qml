import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Nalvo

// A bottom sheet of a fixed share of the screen: a text button at the start
// of the header (it closes the sheet), the title in the middle, then the
// content filling the rest.
Item {
    id: frame
    property int routeId
    property real heightShare: 0.5
    property string closeKey: "common.close"
    property string title
    default property alias content: body.data
    readonly property real keyboardInset: Qt.inputMethod.visible ? Qt.inputMethod.keyboardRectangle.height : 0 // qmllint disable type

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: (Window.height > 0 ? Window.height : 844) * heightShare + keyboardInset

    MouseArea { anchors.fill: parent } // taps on the sheet do not dismiss it

    Rectangle {
        anchors.fill: parent
        radius: 24
        color: frame.Theme.surface
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    Item {
        id: header
        width: parent.width
        height: 56
        AbstractButton {
            objectName: "sheetClose"
            anchors.left: parent.left
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            height: 44
            width: contentItem.implicitWidth + 24
            onClicked: Nav.close(frame.routeId)
            contentItem: Text {
                text: Tr.t(frame.closeKey)
                font.pixelSize: 16
                color: frame.Theme.textSecondary
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: null
        }
        AppText {
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width - 200)
            kind: Kit.Title
            text: frame.title
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: frame.Theme.divider
        }
    }

    Item {
        id: body
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: frame.keyboardInset
    }
}

import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Nalvo

// The primary-muscle filter: all muscles ("" as value), then each muscle of
// the catalogue; a tap chooses it ({value: key}) and closes the sheet.
Item {
    id: sheet
    property int routeId
    property var options: []
    property string selected
    readonly property real maxHeight: (Window.height > 0 ? Window.height : 844) * 0.6

    implicitWidth: Window.width > 0 ? Window.width : 390
    implicitHeight: Math.min(maxHeight, list.contentHeight + 12 + 4 + 16 + 16)

    MouseArea { anchors.fill: parent }
    Rectangle {
        anchors.fill: parent
        radius: 20
        color: sheet.Theme.surface
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 20; color: parent.color }
    }
    Rectangle {
        id: handle
        y: 12
        anchors.horizontalCenter: parent.horizontalCenter
        width: 40
        height: 4
        radius: 2
        color: sheet.Theme.border
    }
    ListView {
        id: list
        anchors.top: handle.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: parent.width
        clip: true
        model: sheet.options
        delegate: Item {
            id: option
            required property var modelData
            width: ListView.view.width
            height: 48
            readonly property bool current: option.modelData.value === sheet.selected
            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 20
                anchors.rightMargin: 20
                AppText {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignLeft
                    font.weight: option.current ? Font.Bold : Font.Normal
                    text: option.modelData.label
                }
                KitIcon { visible: option.current; name: "check"; size: 20; color: sheet.Theme.accent }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: Nav.close(sheet.routeId, { value: option.modelData.value })
            }
        }
    }
}

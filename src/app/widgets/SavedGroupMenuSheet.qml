import QtQuick
import QtQuick.Layouts
import Nalvo

// A group's menu: rename or delete; closes with "rename" or "delete".
Item {
    id: menu
    property int routeId

    implicitHeight: column.implicitHeight + 8

    ColumnLayout {
        id: column
        width: parent.width
        spacing: 4
        Repeater {
            model: [
                { action: "rename", emoji: "✏️", label: Tr.t("widget.renameGroup"), danger: false },
                { action: "delete", emoji: "🗑", label: Tr.t("widget.deleteGroup"), danger: true }
            ]
            delegate: Item {
                id: entry
                required property var modelData
                Layout.fillWidth: true
                Layout.preferredHeight: 52
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    spacing: 14
                    KitEmoji { emoji: entry.modelData.emoji; size: 20 }
                    Text {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignLeft
                        text: entry.modelData.label
                        font.pixelSize: 16
                        color: entry.modelData.danger ? "#E53935" : menu.Theme.textPrimary
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: Nav.close(menu.routeId, entry.modelData.action)
                }
            }
        }
    }
}

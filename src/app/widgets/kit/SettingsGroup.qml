import QtQuick
import Nalvo

// Settings rows one below the other on a card, with a divider under every
// row but the last; the divider starts under the row's text.
Item {
    id: group
    default property alias rows: column.data
    // The rows that take room, in order.
    readonly property var shownRows: {
        const list = []
        for (let i = 0; i < column.children.length; ++i) {
            const c = column.children[i]
            if (c.visible && c.height > 0) list.push(c)
        }
        return list
    }

    implicitWidth: parent ? parent.width : 300
    implicitHeight: column.implicitHeight

    AppCard {
        anchors.fill: parent
        padding: 0
        radius: 20

        Column {
            id: column
            width: group.width
            spacing: 1
            onChildrenChanged: { for (let i = 0; i < children.length; ++i) children[i].width = Qt.binding(() => column.width) }
        }
        Repeater {
            model: Math.max(0, group.shownRows.length - 1)
            Rectangle {
                required property int index
                readonly property Item row: group.shownRows[index]
                anchors.left: parent.left
                anchors.leftMargin: 60
                anchors.right: parent.right
                y: row ? row.y + row.height : 0
                height: 1
                color: group.Theme.border
            }
        }
    }
}

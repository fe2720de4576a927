import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Nalvo

// "Sort by:" and the drop-down of the six orders.
RowLayout {
    id: row
    property var labelKeys: []
    property int current: 0
    property var chooseAction: null
    spacing: 12

    AppText { kind: Kit.Section; text: Tr.t("suggestions.sortBy") }
    Basic.ComboBox {
        id: menu
        objectName: "sortMenu"
        Layout.fillWidth: true
        model: row.labelKeys.map(function (key) { return Tr.t(key) })
        currentIndex: row.current
        onActivated: function (index) { if (index >= 0 && row.chooseAction) row.chooseAction(index) }
        contentItem: AppText {
            leftPadding: 12
            rightPadding: 30
            verticalAlignment: Text.AlignVCenter
            horizontalAlignment: Text.AlignLeft
            kind: Kit.Body
            text: menu.displayText
        }
        background: Rectangle {
            implicitHeight: 40
            radius: 12
            color: row.Theme.surfaceRaised
            border.width: 1
            border.color: row.Theme.border
        }
    }
}

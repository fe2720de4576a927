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
        // The theme's colours: the style's own would draw the highlighted row
        // (the current choice, as the menu opens) white on white.
        delegate: Basic.ItemDelegate {
            id: option
            required property int index
            required property string modelData
            readonly property bool current: menu.currentIndex === option.index
            objectName: "sortOption" + index
            width: ListView.view ? ListView.view.width : menu.width
            highlighted: menu.highlightedIndex === option.index
            contentItem: RowLayout {
                spacing: 8
                AppText {
                    objectName: "sortOptionLabel"
                    Layout.fillWidth: true
                    kind: Kit.Body
                    font.weight: option.current ? Font.DemiBold : Font.Normal
                    elide: Text.ElideRight
                    text: option.modelData
                }
                KitIcon {
                    objectName: "sortOptionMark"
                    visible: option.current
                    name: "check"
                    size: 18
                    color: row.Theme.accent
                }
            }
            background: Rectangle {
                implicitHeight: 40
                color: option.down || option.highlighted ? row.Theme.inputFill : row.Theme.surface
            }
        }
        popup: Basic.Popup {
            y: menu.height + 4
            width: menu.width
            height: Math.min(contentItem.implicitHeight + topPadding + bottomPadding, menu.Window.height - topMargin - bottomMargin)
            topMargin: 6
            bottomMargin: 6
            padding: 4
            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: menu.delegateModel // qmllint disable type
                currentIndex: menu.highlightedIndex
                highlightMoveDuration: 0
            }
            background: Rectangle {
                radius: 12
                color: row.Theme.surface
                border.width: 1
                border.color: row.Theme.border
            }
        }
    }
}

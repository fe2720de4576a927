import QtQuick
import QtQuick.Layouts
import Nalvo

// A tappable settings row: icon tile, title and optional subtitle, then a
// trailing view, or a chevron, or nothing. Destructive rows are tinted with
// the danger colour.
PressableScale {
    id: row
    property string icon
    property string title
    property string subtitle: ""
    property Item trailing: null
    property bool destructive: false
    property bool chevron: true
    readonly property color tint: destructive ? row.Theme.danger : row.Theme.textPrimary

    pressedScale: 0.985
    implicitWidth: 300
    implicitHeight: content.implicitHeight + 24
    onTrailingChanged: if (trailing) trailing.parent = trailingHolder

    RowLayout {
        id: content
        width: row.width - 24
        x: 12
        y: 12
        height: row.height - 24
        spacing: 0
        SettingsIconTile {
            icon: row.icon
            tint: row.tint
        }
        Item { implicitWidth: 12 }
        Column {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2
            AppText {
                width: parent.width
                kind: Kit.Body
                font.weight: 600
                color: row.tint
                text: row.title
                maximumLineCount: 1
                elide: Text.ElideRight
            }
            AppText {
                width: parent.width
                visible: row.subtitle !== ""
                kind: Kit.Caption
                text: row.subtitle
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Item {
            visible: row.trailing !== null
            implicitWidth: 8
        }
        Item {
            id: trailingHolder
            visible: row.trailing !== null
            Layout.alignment: Qt.AlignVCenter
            implicitWidth: row.trailing ? row.trailing.implicitWidth : 0
            implicitHeight: row.trailing ? row.trailing.implicitHeight : 0
        }
        KitIcon {
            visible: row.trailing === null && row.chevron
            Layout.alignment: Qt.AlignVCenter
            name: "chevron"
            size: 22
            color: row.Theme.textSecondary
        }
    }
}

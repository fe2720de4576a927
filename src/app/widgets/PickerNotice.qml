import QtQuick
import QtQuick.Layouts
import Nalvo

// The picture picker's note when there is nothing to show.
ColumnLayout {
    id: notice
    property string emoji
    property string heading
    property string hint
    anchors.centerIn: parent
    width: parent.width - 32
    spacing: 8
    KitEmoji { Layout.alignment: Qt.AlignHCenter; emoji: notice.emoji; size: 40 }
    AppText {
        Layout.fillWidth: true
        kind: Kit.Title
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: notice.heading
    }
    AppText {
        Layout.fillWidth: true
        color: notice.Theme.textSecondary
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: notice.hint
    }
}

import QtQuick
import Nalvo

// A conversation with nothing in it yet: the coach introduces itself.
Flickable {
    id: empty
    property var coach: null
    property string coachName
    contentHeight: Math.max(height - 48, column.implicitHeight + 48)
    clip: true

    Column {
        id: column
        x: 24
        width: empty.width - 48
        y: Math.max(24, (empty.contentHeight - implicitHeight) / 2)
        spacing: 12
        AssistantAvatar {
            anchors.horizontalCenter: parent.horizontalCenter
            assistant: empty.coach
            size: 72
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("coach.empty_intro", { name: empty.coachName })
            font.pixelSize: 20
            font.weight: Font.Bold
            wrapMode: Text.Wrap
            color: empty.Theme.textPrimary
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Tr.t("coach.empty_hint")
            font.pointSize: Kit.pointSize(14.5)
            wrapMode: Text.Wrap
            color: empty.Theme.textSecondary
        }
    }
}

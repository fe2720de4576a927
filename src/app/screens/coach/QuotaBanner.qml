import QtQuick
import QtQuick.Layouts
import Nalvo

// Today's usage: a warning from 80 %, and once the cap is reached the
// countdown to the reset. Nothing (zero height) otherwise.
Item {
    id: banner
    QuotaBannerState { id: quota; chat: ChatController }
    readonly property bool shown: quota.kind !== QuotaBannerState.None
    readonly property bool capped: quota.kind === QuotaBannerState.Capped
    readonly property color tint: capped ? "#E53935" : "#FB8C00"
    implicitHeight: shown ? shell.height + 8 : 0
    visible: shown

    Rectangle {
        id: shell
        x: 12
        y: 4
        width: banner.width - 24
        height: row.implicitHeight + 20
        radius: 14
        color: Qt.rgba(banner.tint.r, banner.tint.g, banner.tint.b, banner.Theme.dark ? 0.22 : 0.12)
        border.width: 1
        border.color: Qt.rgba(banner.tint.r, banner.tint.g, banner.tint.b, 0.35)

        RowLayout {
            id: row
            x: 12
            y: 10
            width: shell.width - 24
            spacing: 10
            Text {
                Layout.alignment: Qt.AlignTop
                text: banner.capped ? "🔒" : "⚡"
                font.pixelSize: 18
            }
            Column {
                Layout.fillWidth: true
                spacing: 4
                Text {
                    width: parent.width
                    visible: banner.capped
                    horizontalAlignment: Text.AlignLeft
                    text: Tr.t("chat.quota.capped_title")
                    font.pointSize: Kit.pointSize(14.5)
                    font.weight: Font.Bold
                    color: banner.Theme.textPrimary
                    wrapMode: Text.Wrap
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: banner.capped ? Tr.t("chat.quota.capped_body") : Tr.t("chat.quota.low", { percent: quota.percent })
                    font.pixelSize: 13
                    color: banner.Theme.textPrimary
                    wrapMode: Text.Wrap
                }
                Rectangle {
                    visible: banner.capped
                    width: chip.implicitWidth + 20
                    height: chip.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(banner.Theme.textPrimary.r, banner.Theme.textPrimary.g, banner.Theme.textPrimary.b, 0.08)
                    Text {
                        id: chip
                        anchors.centerIn: parent
                        text: "⏱ " + Tr.t("chat.quota.resets_in", { time: quota.remaining })
                        font.pointSize: Kit.pointSize(12.5)
                        font.weight: Font.Medium
                        color: banner.Theme.textPrimary
                    }
                }
            }
        }
    }
}

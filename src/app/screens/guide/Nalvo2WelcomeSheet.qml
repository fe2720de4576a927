import QtQuick
import Nalvo

// The version-2 welcome: what is new, and a way to the guide.
GuideSheetFrame {
    id: sheet
    GuideSheetState { id: guide; user: UserController; language: LanguageController; assistants: AssistantController }

    AssistantAvatar {
        anchors.horizontalCenter: parent.horizontalCenter
        assistant: guide.coach
        size: 72
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.t("nalvo2.greeting")
        color: sheet.Theme.textPrimary
        font.pixelSize: 22
        font.bold: true
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: Tr.t("nalvo2.body")
        color: sheet.Theme.textSecondary
        font.pixelSize: 15
    }
    Repeater {
        model: guide.features
        delegate: Rectangle {
            id: row
            required property var modelData
            width: parent.width
            height: Math.max(64, texts.implicitHeight + 24)
            radius: 16
            color: "transparent"
            border.width: 1
            border.color: sheet.Theme.border
            Rectangle {
                id: badge
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 40
                radius: 20
                color: Qt.rgba(sheet.Theme.accent.r, sheet.Theme.accent.g, sheet.Theme.accent.b, 0.10)
                CircleImage {
                    id: picture
                    anchors.fill: parent
                    source: row.modelData.image ? Onb.asset(row.modelData.image) : ""
                    visible: ready
                }
                Text {
                    anchors.centerIn: parent
                    visible: !picture.ready
                    text: row.modelData.icon
                    font.pixelSize: 20
                }
            }
            Column {
                id: texts
                anchors.left: badge.right
                anchors.leftMargin: 12
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 2
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: row.modelData.title
                    color: sheet.Theme.textPrimary
                    font.pixelSize: 15
                    font.bold: true
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    wrapMode: Text.Wrap
                    text: row.modelData.subtitle
                    color: sheet.Theme.textSecondary
                    font.pixelSize: 13
                }
            }
        }
    }
    Item { width: 1; height: 2 }
    PrimaryButton {
        width: parent.width
        label: Tr.t("nalvo2.cta")
        pressAction: () => sheet.dismiss(null)
    }
    GuideTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Tr.t("nalvo2.open_guide")
        onClicked: sheet.dismiss(() => guide.openGuide())
    }
}

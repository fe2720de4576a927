import QtQuick
import Nalvo

// The guide welcome: the coach greets the user and offers the tour.
GuideSheetFrame {
    id: sheet
    GuideSheetState { id: guide; user: UserController; language: LanguageController; assistants: AssistantController }

    AssistantAvatar {
        anchors.horizontalCenter: parent.horizontalCenter
        assistant: guide.coach
        size: 84
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: guide.greeting
        color: sheet.Theme.textPrimary
        font.pixelSize: 22
        font.bold: true
    }
    Text {
        width: parent.width
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: guide.body
        color: sheet.Theme.textSecondary
        font.pixelSize: 15
        lineHeight: 1.3
    }
    Item { width: 1; height: 4 }
    PrimaryButton {
        objectName: "startTour"
        width: parent.width
        label: "✨  " + Tr.t("guide.welcome.cta")
        pressAction: () => sheet.dismiss(() => guide.startTour())
    }
    GuideTextButton {
        anchors.horizontalCenter: parent.horizontalCenter
        text: Tr.t("guide.welcome.dismiss")
        onClicked: sheet.dismiss(null)
    }
}

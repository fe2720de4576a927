import QtQuick
import Nalvo

// The app guide: every topic by category, each with its looping demo.
NalvoPageScaffold {
    id: page
    objectName: "guideScreen"
    title: Tr.t("guide.title")
    GuideScreenState { id: guide; assistants: AssistantController }

    Column {
        width: parent.width
        spacing: 12
        Text {
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: Tr.t("guide.subtitle")
            color: page.Theme.textSecondary
            font.pixelSize: 15
        }
        Repeater {
            model: guide.categories
            delegate: Column {
                id: category
                required property var modelData
                width: parent.width
                spacing: 12
                topPadding: 8
                bottomPadding: 8
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignLeft
                    text: category.modelData.title
                    color: page.Theme.textSecondary
                    font.pixelSize: 13
                    font.bold: true
                    font.letterSpacing: 1
                }
                Repeater {
                    model: category.modelData.topics
                    delegate: GlassCard {
                        id: card
                        required property var modelData
                        width: category.width
                        Column {
                            width: card.width - 2 * card.padding
                            spacing: 12
                            Loader {
                                width: parent.width
                                active: card.modelData.demo !== ""
                                visible: active
                                source: active ? "qrc:/Nalvo/screens/guide/" + card.modelData.demo + ".qml" : ""
                            }
                            Row {
                                width: parent.width
                                spacing: 10
                                Rectangle {
                                    width: 34
                                    height: 34
                                    radius: 10
                                    color: Qt.rgba(page.Theme.accent.r, page.Theme.accent.g, page.Theme.accent.b, 0.12)
                                    Text { anchors.centerIn: parent; text: card.modelData.icon; color: page.Theme.accent; font.pixelSize: 18 }
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: parent.width - 44
                                    horizontalAlignment: Text.AlignLeft
                                    wrapMode: Text.Wrap
                                    text: card.modelData.title
                                    color: page.Theme.textPrimary
                                    font.pixelSize: 16
                                    font.bold: true
                                }
                            }
                            Text {
                                width: parent.width
                                horizontalAlignment: Text.AlignLeft
                                wrapMode: Text.Wrap
                                text: card.modelData.body
                                color: page.Theme.textSecondary
                                font.pixelSize: 14
                                lineHeight: 1.3
                            }
                        }
                    }
                }
            }
        }
    }
}

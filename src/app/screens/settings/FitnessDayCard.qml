import QtQuick
import QtQuick.Layouts
import Nalvo 1.0
import "../../widgets/kit"

// One day: date, burned calories, delete-day, and a row per activity.
AppCard {
    id: card
    property var day: ({})
    property var deleteDayAction: null
    property var deleteActivityAction: null

    Column {
        width: card.width - 32
        spacing: 10
        RowLayout {
            width: parent.width
            spacing: 8
            AppText {
                Layout.fillWidth: true
                kind: Kit.Section
                text: card.day.dateText
                elide: Text.ElideRight
            }
            AppText {
                text: card.day.caloriesText
                color: card.colors.warning
                font.pixelSize: 14
            }
            AppText {
                text: "🗑"
                color: card.colors.danger
                font.pixelSize: 18
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: if (card.deleteDayAction) card.deleteDayAction()
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: card.colors.divider
        }
        Repeater {
            model: card.day.activities
            delegate: RowLayout {
                required property var modelData
                width: parent.width
                spacing: 10
                Rectangle {
                    Layout.preferredWidth: 42
                    Layout.preferredHeight: 42
                    radius: 21
                    color: Qt.rgba(card.colors.accent.r, card.colors.accent.g, card.colors.accent.b, 0.12)
                    Text {
                        anchors.centerIn: parent
                        text: modelData.emoji
                        font.family: "Noto Color Emoji"
                        font.pixelSize: 22
                    }
                }
                Column {
                    Layout.fillWidth: true
                    AppText {
                        width: parent.width
                        text: modelData.name + (modelData.imported ? " ⌚️" : "")
                        font.weight: Font.DemiBold
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                    }
                    AppText {
                        width: parent.width
                        visible: text !== ""
                        kind: Kit.Caption
                        text: modelData.subtitle
                    }
                }
                AppText {
                    text: modelData.caloriesText
                    color: card.colors.warning
                    font.pixelSize: 14
                }
                Rectangle {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    radius: 14
                    color: Qt.rgba(card.colors.danger.r, card.colors.danger.g, card.colors.danger.b, 0.1)
                    KitIcon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 14
                        color: card.colors.danger
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: if (card.deleteActivityAction) card.deleteActivityAction(modelData.id)
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Nalvo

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
                color: card.Theme.warning
                font.pixelSize: 14
            }
            KitEmoji {
                emoji: "🗑"
                size: 18
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: if (card.deleteDayAction) card.deleteDayAction() // qmllint disable type
                }
            }
        }
        Rectangle {
            width: parent.width
            height: 1
            color: card.Theme.divider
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
                    color: Qt.rgba(card.Theme.accent.r, card.Theme.accent.g, card.Theme.accent.b, 0.12)
                    KitEmoji {
                        anchors.centerIn: parent
                        emoji: modelData.emoji
                        size: 22
                    }
                }
                Column {
                    Layout.fillWidth: true
                    Row {
                        width: parent.width
                        spacing: 4
                        AppText {
                            width: Math.min(implicitWidth, parent.width - (watch.visible ? watch.width + parent.spacing : 0))
                            text: modelData.name
                            font.weight: Font.DemiBold
                            maximumLineCount: 2
                            wrapMode: Text.Wrap
                            elide: Text.ElideRight
                        }
                        KitEmoji {
                            id: watch
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.imported
                            emoji: "⌚️"
                            size: 14
                        }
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
                    color: card.Theme.warning
                    font.pixelSize: 14
                }
                Rectangle {
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    radius: 14
                    color: Qt.rgba(card.Theme.danger.r, card.Theme.danger.g, card.Theme.danger.b, 0.1)
                    KitIcon {
                        anchors.centerIn: parent
                        name: "close"
                        size: 14
                        color: card.Theme.danger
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
